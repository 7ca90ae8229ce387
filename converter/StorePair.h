#pragma once

#include <QString>

// Points the store's current folder and alias at one data set while it lives, so that the
// sessions made meanwhile open their tables there; the previous pair comes back at its end.
class StorePair {
public:
    StorePair(const QString& alias, const QString& folder);
    ~StorePair();
    StorePair(const StorePair&) = delete;
    StorePair& operator=(const StorePair&) = delete;

private:
    QString m_alias;
    QString m_folder;
};
