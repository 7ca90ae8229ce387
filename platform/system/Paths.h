#pragma once

#include <QString>

// The program folder: RISK_HOME when set, else the executable's folder when writable,
// else the user's data folder (~/.local/share/Dududu, or under XDG_DATA_HOME). Created when missing.
QString programFolder();

// The existing entry of folder whose name equals name ignoring letter case; the exact name wins
// when both exist. Empty when there is none, and for a name holding a folder separator or
// naming "." or "..".
QString findFileIgnoringCase(const QString& folder, const QString& name);

// folder + "/" + name, where name may be written with "\" separators.
QString joinPath(const QString& folder, const QString& name);

// A path written with "\" separators, as stored texts carry them, with "/" instead.
QString toNativeSeparators(const QString& path);
