#pragma once

#include <QString>

// Copies a table file (or NDS.txt) over target: written beside it under a temporary name and
// renamed into place, so target is either the old file or the whole copy. False on failure.
bool copyTableFile(const QString& source, const QString& target);
