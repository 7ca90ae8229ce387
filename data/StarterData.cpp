#include "data/StarterData.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace StarterData {

namespace {

// Copies the files of from into to that to lacks, sub-folders included.
bool copyMissing(const QString& from, const QString& to, QString* error)
{
    QDirIterator files(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        const QString target = to + "/" + QDir(from).relativeFilePath(source);
        if (QFileInfo::exists(target))
            continue;
        QDir().mkpath(QFileInfo(target).path());
        if (!QFile::copy(source, target)) {
            if (error)
                *error = "Nie można skopiować " + source + " do " + target;
            return false;
        }
    }
    return true;
}

// The whole folder or nothing: a copy beside the target, renamed into place. Another copy of the
// program that got there first wins, and ours is dropped.
bool copyFolderWhole(const QString& from, const QString& to, QString* error)
{
    const QString partial = to + ".part";
    QDir(partial).removeRecursively();
    if (!copyMissing(from, partial, error)) {
        QDir(partial).removeRecursively();
        return false;
    }
    if (!QDir().rename(partial, to)) {
        QDir(partial).removeRecursively();
        if (!QFileInfo(to).isDir()) {
            if (error)
                *error = "Nie można utworzyć folderu " + to;
            return false;
        }
    }
    return true;
}

} // namespace

bool IsFresh(const QString& programDir)
{
    // A swap's staging and set-aside folders and its marker file stand for a data set too.
    static const QRegularExpression dataFolder(QStringLiteral("^data(_[0-9]+)?(\\.new|\\.old)?$"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression swapMarker(QStringLiteral("^data(_[0-9]+)?\\.swap$"),
                                               QRegularExpression::CaseInsensitiveOption);
    const QFileInfoList entries =
        QDir(programDir).entryInfoList(QDir::Dirs | QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    return std::none_of(entries.cbegin(), entries.cend(), [](const QFileInfo& entry) {
        return (entry.isDir() ? dataFolder : swapMarker).match(entry.fileName()).hasMatch();
    });
}

bool Seed(const QString& programDir, const QString& dataDir, const QString& shippedDir, QString* error)
{
    const QString starter = shippedDir + "/" + FolderName;
    const QString data = starter + "/" + QFileInfo(dataDir).fileName();
    if (!QFileInfo(data).isDir() || !IsFresh(programDir))
        return true;
    if (!copyFolderWhole(data, dataDir, error) || !copyMissing(starter + "/Links", programDir + "/Links", error))
        return false;
    if (QDir(programDir).canonicalPath() == QDir(shippedDir).canonicalPath())
        return true;
    const QString reference = QFileInfo(dataDir).fileName() + "_org";
    return copyMissing(shippedDir + "/Akty", programDir + "/Akty", error)
        && copyMissing(shippedDir + "/" + reference, programDir + "/" + reference, error);
}

} // namespace StarterData
