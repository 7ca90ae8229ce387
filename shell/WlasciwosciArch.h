#pragma once

#include "platform/gui/FormBase.h"

#include <QDateTime>
#include <QStringList>
#include <QWidget>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

// The interval radio item for a stored ArchTime (any value but 0, 30 and 120 reads as weekly)
// and the ArchTime an item writes (days; a quarter is 120).
int archTimeIndex(int archTime);
int archTimeValue(int index);

// The folder with one trailing "/", so archive names can be appended; empty stays empty.
QString withTrailingSeparator(const QString& folder);

// Whether an archive folder is a data set's folder (the main data or the clipboard set) or lies
// under one, where a restore or an import that replaces the set would remove it with the archives.
bool archiveFolderInsideData(const QString& folder);
// The box that refuses such a folder.
void refuseArchiveFolder(const QString& folder, QWidget* parent);

// Deletes the archives that the archive window lists in folder (Generic.zip, other files and
// hidden ones stay) last written at or before threshold. Answers how many went; the names of
// those that could not be deleted go to failed.
int deleteOldArchives(const QString& folder, const QDateTime& threshold, QStringList* failed);

// The controls the archive settings and the options' archive page share: the interval, the
// folder with its browse button and the deletion of old archives.
class ArchiveControls : public QWidget {
    Q_OBJECT
public:
    explicit ArchiveControls(QWidget* parent);

    int itemIndex() const;
    void setItemIndex(int index);
    // Months of the age choice: 12 for the first item down to 1 for the last.
    int months() const;

    QGroupBox* RArchwizacja = nullptr;
    QButtonGroup* Items = nullptr;
    QLineEdit* EPath = nullptr;
    QPushButton* Button1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QPushButton* Button2 = nullptr;

    // "Przeglądaj...": the chosen folder into EPath.
    void Button1Click();
    // "Usuń": deletes the old archives of the saved archive folder after asking.
    void Button2Click();

signals:
    void changed();
};

// "Właściwości archiwizacji": the archive folder, the automatic interval and old archives.
class TViewWlasciwosciArch : public FormBase {
    Q_OBJECT
public:
    explicit TViewWlasciwosciArch(QWidget* owner);

    ArchiveControls* Controls = nullptr;
    QPushButton* BAnuluj = nullptr;
    QPushButton* BClose = nullptr;

    void LoadSettings();
    // "Zapisz i zamknij": saves when the folder is given and the settings key exists; closes.
    void BCloseClick();
    void BAnulujClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildUi();
};

// Tells a window that is not the main window the archive folder its settings dialog closed with.
void sendArchiveFolder(QWidget* owner, const QString& folder);
