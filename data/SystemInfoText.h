#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

class TRiskStore;

// What the system information text is made of, read from the running system; kept apart
// from the wording so the text can be checked on fixed facts.
struct SystemFacts {
    struct Drive {
        QString label;
        QString root;
        double size = 0;
        double free = 0;
        QString typeText;
        QString fileSystem;
    };
    struct Processor {
        QString identifier;
        QString vendor;
    };

    QString systemName;
    QString kernelVersion;
    int programNumber = 0;
    QString programFolder;
    bool hasOptions = false;
    QString archivePath;
    QList<int> otherEditions;
    QString userName;
    QString dataFolderInfo;
    QString programFolderInfo;
    QList<Drive> drives;
    double memoryTotal = -1;
    int memoryLoadPercent = 0;
    QList<Processor> processors;
    int frequencyMHz = -1;
    QSize screen;
    QStringList printers;
    QString defaultPrinter;
};

SystemFacts gatherSystemFacts(TRiskStore& store);
QString composeSystemInfo(TRiskStore& store, const SystemFacts& facts);
