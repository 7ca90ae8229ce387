#pragma once

#include "data/DataSetLoad.h"
#include "platform/gui/FormBase.h"

#include <QString>
#include <QStringList>

class QPushButton;
class QWidget;
class TDrawGridEx;

// The record behind one company row of the choice: its id, method and acceptance threshold.
struct TFirmParams {
    int Id_firm = -1;
    int Branza = 0;
    double Poziom = 0;
};

// The name of a copy of the company named selected: "Kopia (n) " + its base name, with the
// first n that no row carries (an earlier copy's "Kopia (k) " does not pile up).
QString duplicateName(const QString& selected, const QStringList& rowNames);

// The company choice: picks the company every work window works on; adds, changes, deletes,
// duplicates and copies companies into the clipboard data set.
class TViewWyborFirmy : public FormBase {
    Q_OBJECT
public:
    explicit TViewWyborFirmy(QWidget* owner);
    ~TViewWyborFirmy() override;

    bool SampleData = false;

    void LoadFirmList();
    // The data folder the list was read from (empty before the first read).
    QString LoadedFrom() const { return m_loaded.folder; }
    // The list came from the load of the set in use (a restore keeps the folder, not the load).
    bool ReadFromLoadInUse() const;
    // True, after a box saying so, when the data set in use is not the load the list came from:
    // its ids would name other companies there.
    bool RefuseStaleSet();
    // WindowMessage::CompanySaved: the company of that id was saved or imported.
    void UpdateFirmRow(int code, int firmId);

    void BOKClick();
    void BAnulujClick();
    void BDodajClick();
    void BEditClick();
    void BUsunClick();
    void BCopyClick();
    void BCopyClipBoardClick();
    void BDrukujClick();
    void BExportClick();
    void BImportClick();
    void HiddenExportDblClick();

    TDrawGridEx* DrawFirma = nullptr;
    QPushButton* BOK = nullptr;
    QPushButton* BAnuluj = nullptr;
    QPushButton* BDrukuj = nullptr;
    QWidget* HiddenExport = nullptr;
    QPushButton* BDodaj = nullptr;
    QPushButton* BEdit = nullptr;
    QPushButton* BUsun = nullptr;
    QPushButton* BCopy = nullptr;
    QPushButton* BCopyClipBoard = nullptr;
    QPushButton* BImport = nullptr;
    QPushButton* BExport = nullptr;

protected:
    int Perform(int message, int code, void* pointer) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void setRowButtons(bool enabled);
    void fillRow(int row, class TTable* table);
    void freeRowData(int row);
    int selectedRow() const;
    TFirmParams* rowParams(int row) const;
    QStringList rowNames() const;

    bool m_shownOnce = false;
    DataSetLoad m_loaded;
};
