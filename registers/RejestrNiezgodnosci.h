#pragma once

#include "data/DzkorSession.h"
#include "platform/gui/FormBase.h"

#include <QColor>
#include <QStringList>

#include <memory>
#include <vector>

class QPushButton;
class TDrawGridPro;
class TDzInfo;
class TDzkor;
class TSetOfDzkor;

// Origin tag of a row whose entry belongs to the shared table of company 0.
constexpr int SharedOrigin = 10;

// One row of the register: the entry, its set and its description (may be absent).
struct NonconformityRow {
    TDzkor* entry = nullptr;
    bool shared = false;
    const TDzInfo* info = nullptr;
    QString typ;
};

// The rows of the register under a method (0 Risk Score: types below 3; 1 PN-N-18002: above 2):
// first the shared entries of template hazards (template key below 1) and those described for
// this company, then every company entry; either set may be absent.
std::vector<NonconformityRow> NonconformityRows(TSetOfDzkor* company, const TDzInfoList& companyInfo,
                                                TSetOfDzkor* shared, const TDzInfoList& sharedInfo, int method);
// The fourteen texts of a row, as the grid shows them.
QStringList NonconformityTexts(const TDzkor& entry, const QString& typ);
// The font colour of a row by the entry's state: green to append, blue to update, red to delete.
QColor NonconformityColour(int stan);
// The header texts of the fourteen columns.
const QStringList& NonconformityHeaders();
// The column widths: each its designed width, widened to the longest word its title and cells
// need; what the room leaves over goes to the text columns (type, cause, actions) by their width.
QList<int> NonconformityColumnWidths(const QList<int>& designed, const QList<int>& needed, int room);

// The company register of nonconformities and corrective actions.
class TViewRejestrNiezgodnosci : public FormBase {
    Q_OBJECT
public:
    explicit TViewRejestrNiezgodnosci(QWidget* owner);
    ~TViewRejestrNiezgodnosci() override;

    void LoadDzkor();
    void FillGrid();
    void SaveDzkor();
    void FreeData();

    void BEditClick();
    void BUsunClick();
    void BZapiszClick();
    void BDrukujClick();

    std::unique_ptr<TSetOfDzkor> Firma;
    std::unique_ptr<TSetOfDzkor> Wspolne;
    TDzInfoList FirmaInfo;
    TDzInfoList WspolneInfo;
    QStringList Przyczyny;
    bool Saved = true;
    int Method = 0;

    TDrawGridPro* DzkorGrid = nullptr;
    QPushButton* BEdit = nullptr;
    QPushButton* BUsun = nullptr;
    QPushButton* BZapisz = nullptr;
    QPushButton* BDrukuj = nullptr;
    QPushButton* BZamknij = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool canClose() override;

private:
    void buildUi();
    void FormShow();
    void fillRow(int row, const NonconformityRow& line);
    void measureColumns();
    void fitColumns();
    void enableCommands(bool on);
    void writeHeaders();
    bool m_shown = false;
    // The room the longest word of each column needs, from the last fill.
    QList<int> m_needed;
};
