#pragma once

#include <QString>

// The program folder: RISK_HOME when set; else, installed, the user's data folder
// (~/.local/share/Dududu, or under XDG_DATA_HOME); else the executable's folder when writable,
// and the user's data folder when not. Created when missing.
QString programFolder();

// The folder of what the programs ship (help, the starter set, the reference folder, Akty):
// share/dududu of the installation, else the executable's folder.
QString shippedFolder();
// The same for a program in exeFolder.
QString shippedFolderBeside(const QString& exeFolder);
// The path of the shipped folder from the programs' bin/ folder when installed.
QString shippedFolderFromBin();

// True when the program runs installed: its shipped folder lies beside bin/ under share/.
bool runsInstalled();

// The kind of network file system that holds path ("NFS", "CIFS", "SMB"), empty for a local one.
QString networkFileSystem(const QString& path);
// The same for a file system type number as statfs reports it.
QString networkFileSystemOfType(long type);

// The existing entry of folder whose name equals name ignoring letter case; the exact name wins
// when both exist. Empty when there is none, and for a name holding a folder separator or
// naming "." or "..".
QString findFileIgnoringCase(const QString& folder, const QString& name);

// folder + "/" + name, where name may be written with "\" separators.
QString joinPath(const QString& folder, const QString& name);

// A path written with "\" separators, as stored texts carry them, with "/" instead.
QString toNativeSeparators(const QString& path);

// Makes the file or folder at path durable (fsync); false with the reason, which names path.
bool syncToDisk(const QString& path, QString* reason = nullptr);
