#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

// Starting programs and opening documents, in place of the shell's execute service.

// Starts program with arguments, found in folder, without waiting for it. False with the
// reason in error (when given) when it is missing or does not start.
// The started process's id goes to processId when given.
bool startProgram(const QString& folder, const QString& program, const QStringList& arguments, QString* error = nullptr,
                  qint64* processId = nullptr);
// As startProgram, for our own second program installed beside the running one.
bool startProgramBeside(const QString& program, const QStringList& arguments, QString* error = nullptr,
                        qint64* processId = nullptr);
// Whether the process of that id (one that startProgram started) still runs.
bool processRuns(qint64 processId);

// Opens a document, text file or folder with the user's desktop application for it.
// False with the reason when the path does not exist or no application takes it (the desktop's
// opener says so within a few seconds; one still busy by then has started a program).
bool openDocument(const QString& path, QString* error = nullptr);
// Opens an address (a web page, a local page with an anchor) with the desktop.
bool openUrl(const QUrl& url, QString* error = nullptr);

// Replaces the desktop for tests (records what would open, answers success or failure);
// an empty function restores the desktop.
using UrlOpener = std::function<bool(const QUrl&)>;
void installUrlOpener(UrlOpener opener);
