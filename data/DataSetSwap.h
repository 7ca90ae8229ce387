#pragma once

#include <QString>

// Replaces a whole data set folder by a new one without ever leaving it half replaced.
// The new files are made in a fresh empty staging folder beside the target ("data_61.new");
// once they are complete and checked, commit() renames the target aside ("data_61.old"),
// renames the staging folder into its place and removes the old one (or keeps it under a
// name given). A marker file ("data_61.swap") is written before the first rename and
// removed after the last, so a swap cut short by a crash is finished (marker present) or
// undone (no marker) by recover() at the next start. Nothing here knows what a data set holds; the caller checks the
// files.
class DataSetSwap {
public:
    // Makes the staging folder for target, emptying one left behind. Check ready() after.
    explicit DataSetSwap(const QString& target);
    // Removes the staging folder unless the swap was committed.
    ~DataSetSwap();
    DataSetSwap(const DataSetSwap&) = delete;
    DataSetSwap& operator=(const DataSetSwap&) = delete;

    // False with the reason when the staging folder could not be made empty.
    bool ready(QString* reason = nullptr) const;
    QString stagingFolder() const { return m_staging; }
    QString target() const { return m_target; }

    // Puts the staging folder in the target's place. False with the reason, the target
    // untouched, when it could not be done. With keepAs the previous set is renamed there
    // instead of removed, by the commit or by the recovery that finishes it.
    bool commit(QString* reason = nullptr, const QString& keepAs = QString());

    // Finishes or undoes a swap of target that a crash cut short; nothing when none was.
    static void recover(const QString& target);

    static QString stagingFolderOf(const QString& target);
    static QString setAsideFolderOf(const QString& target);
    static QString markerOf(const QString& target);

private:
    QString m_target;
    QString m_staging;
    QString m_error;
    bool m_committed = false;
};
