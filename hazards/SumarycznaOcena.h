#pragma once

#include "platform/gui/FormBase.h"

#include <QStringList>

#include <memory>

class QLabel;
class QPushButton;
class TDrawGridEx;
class TOcenaParams;
class TSetOfDzkor;

// The risk of one job profile hazard by hazard: the aggregated records above, the occurrences
// of the selected hazard below, with corrective actions planned or verified for an unacceptable
// risk and the two assessment cards.
class TViewSumarycznaOcena : public FormBase {
    Q_OBJECT
public:
    TViewSumarycznaOcena(QWidget* owner, TOcenaParams* params);
    ~TViewSumarycznaOcena() override;

    TOcenaParams* Params = nullptr;
    int SelectedZagr = 0;
    QString SelectedName;
    bool Shown = false;
    bool Saved = true;
    std::unique_ptr<QStringList> Causes;
    std::unique_ptr<TSetOfDzkor> Dzkor;
    int NextTempId = -1;

    QLabel* LProfil = nullptr;
    TDrawGridEx* DrawZagr = nullptr;
    TDrawGridEx* DrawPzp = nullptr;
    QWidget* Panel3 = nullptr;
    QPushButton* BDrukuj = nullptr;
    QPushButton* BDzkor = nullptr;
    QPushButton* DzkorWeryfikacja = nullptr;
    QPushButton* BUserSugest = nullptr;
    QPushButton* BStanKarta = nullptr;
    QPushButton* BKartaSzczegol = nullptr;
    QPushButton* BZapisz = nullptr;
    QPushButton* BZamknij = nullptr;

    void FillZagrGrid();
    void FillComponentGrid();
    void LoadCauses();
    // False, with the box shown, when the entries cannot be read.
    bool LoadDzkor();
    void DrawZagrSelectCell(int row);
    void DzkorClick();
    void DzkorWeryfikacjaClick();
    // False, with "Błąd zapisu do bazy!" shown and Saved left alone, when the write failed.
    bool BZapiszClick();
    void BDrukujClick();
    void BStanKartaClick(int kind);
    void Panel3Resize();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool canClose() override;

private:
    void buildUi();
    void FormShow();
    // Whether the record of the row is an unacceptable risk.
    bool Unacceptable(int row) const;
    void selectRow(int row);
    bool riskScore() const;
};
