#pragma once

#include "platform/system/SystemInfo.h"

#include <QList>
#include <QString>

#include <optional>

class TRiskStore;

// What the system information text is made of; kept apart from the wording so the text can be
// checked on fixed facts.
struct SystemFacts {
    OperatingSystemInfo system;
    int programNumber = 0;
    QString programFolder;
    bool hasOptions = false;
    QString archivePath;
    QList<int> otherEditions;
    QString userName;
    QString dataFolderInfo;
    QString programFolderInfo;
    QList<VolumeInfo> volumes;
    std::optional<MemoryInfo> memory;
    QList<ProcessorInfo> processors;
    QSize screen;
    QList<PrinterInfo> printers;
};

SystemFacts gatherSystemFacts(TRiskStore& store);
QString composeSystemInfo(TRiskStore& store, const SystemFacts& facts);

// GetFileInfoText from the facts of one path; the host name stands for the account's domain.
QString fileInfoText(const PathInfo& info, const QString& hostName);
