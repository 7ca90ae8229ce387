#pragma once

#include <QString>
#include <QtGlobal>

// What a file or folder was at one moment: its identity, size and modification time (a folder's
// time changes with its entries). Taken within the times' resolution of the last change, or of a
// relative or missing path, it proves nothing: it is not trusted.
struct FileStamp {
    qint64 inode = -1, size = -1, seconds = -1, nanoseconds = -1;
    bool trusted() const { return seconds >= 0; }
    bool operator==(const FileStamp&) const = default;
};
FileStamp fileStamp(const QString& path);
