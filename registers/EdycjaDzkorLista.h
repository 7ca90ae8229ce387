#pragma once

#include "platform/gui/FormBase.h"

#include <QList>
#include <QStringList>

class QPushButton;
class TDrawGridPro;
class TDzkor;
class TSetOfDzkor;
class TZagr;

// The modal list of a hazard's nonconformities, of one method, to verify, edit or delete; it
// changes the caller's set in place and answers mrOk when it changed something.
class TViewKorLista : public FormBase {
    Q_OBJECT
public:
    // mode not 0: Risk Score entries (types 1 and 2); 0: PN-N-18002 entries (types 3 and 4).
    // The hazard's own set of corrective actions.
    TViewKorLista(QWidget* owner, const int& mode, QStringList* causes, TZagr* zagr);
    // The entries of the set under the key's template (Id_gzagr) and profile (Id_pzp).
    TViewKorLista(QWidget* owner, const int& mode, QStringList* causes, TZagr* key, TSetOfDzkor* set);

    void SetZagrMopPzp(const QString& zagr, const QString& mop, const QString& pzp);
    void FillList();
    void BWeryfikujClick();
    void BEdytujClick();
    void BUsunClick();
    void BOkClick();

    bool Changed = false;
    int Mode;
    TZagr* Zagr = nullptr;
    TSetOfDzkor* Set = nullptr;
    QStringList* Przyczyny = nullptr;
    QString NazwaZagr;
    QString NazwaMop;
    QString NazwaPzp;

    TDrawGridPro* DzkorGrid = nullptr;
    QPushButton* BWeryfikuj = nullptr;
    QPushButton* BEdytuj = nullptr;
    QPushButton* BUsun = nullptr;
    QPushButton* BOk = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void buildUi();
    TSetOfDzkor* entrySet() const;
    bool listed(const TDzkor& entry) const;
    TDzkor* currentEntry() const;
    // The editor on the entry; true after its OK.
    bool editEntry(TDzkor& entry);

    QList<int> m_rowIds; // the entry id of each data row
    bool m_shown = false;
};

// A date of an entry as the lists show it: the short date, "-" for an entry without one.
QString DzkorDateText(double value);
