#pragma once

#include <QString>
#include <QStringList>

// Copies a table file (or NDS.txt) over target: written beside it under a temporary name and
// renamed into place, so target is either the old file or the whole copy. False on failure.
bool copyTableFile(const QString& source, const QString& target);

// The table files of company firmId with the shared catalogues, the fixed tables and the limit
// values, in their fixed order: what an exchange may carry and what the clipboard takes.
QStringList companyTableFiles(int firmId);
