#pragma once

#include "platform/gui/FormBase.h"

#include <QDateTime>
#include <QList>
#include <QString>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TDrawGridEx;

// One archive as the archive window lists it.
struct ArchiveListEntry {
    QString text; // the kind, or the creation time of a user's archive
    QString name; // the file name
    QDateTime stamp;
};

// The kind text of an archive file name ("Kopia zapasowa sprawdzenie integralności",
// "Automatyczna archiwizacja", "Sugestie" or the user archive's creation time); user tells which.
QString archiveKindText(const QString& name, bool* user);
// The archives of folder, newest first: filter 0 all, 1 the user's, 2 the others. Names count
// letter case; files without ".zip", "Generic" files, hidden files and folders are left out.
QList<ArchiveListEntry> listArchives(const QString& folder, int filter);
// The newest archive of folder, or empty.
QString newestArchive(const QString& folder);

// "Odtworzenie danych": restores, loads into the clipboard, deletes and mails the archives.
class TView_RiskArchiwizacja : public FormBase {
    Q_OBJECT
public:
    explicit TView_RiskArchiwizacja(QWidget* owner);

    QString ArchiveFolder;
    bool Restored = false;

    void FillArchiveList(int filter);
    void RBAllClick();
    void BUnArchClick();
    void BViewClick();
    void BThrowClick();
    void Button1Click();
    void Button2Click();
    void BCloseClick();

    // The file name of the selected row, empty when none.
    QString selectedName() const;

    QRadioButton* RBAll = nullptr;
    QRadioButton* RBAuto = nullptr;
    QRadioButton* RBUser = nullptr;
    TDrawGridEx* StringGrid1 = nullptr;
    QLabel* Data = nullptr;
    QLabel* Plik = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* BThrow = nullptr;
    QPushButton* BView = nullptr;
    QPushButton* BUnArch = nullptr;
    QPushButton* BClose = nullptr;

protected:
    int Perform(int message, int code, void* pointer) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void buildUi();
    int filter() const;
    void setColumnWidths();
    // Restores into mode (2 main data, 1 the clipboard set); the texts of that command.
    void restore(int mode);
    void setRestoreButtons(bool enabled);
    void readLastRestore();
    void writeLastRestore();
    QString selectedPath() const;
    bool m_backupMade = false;
};
