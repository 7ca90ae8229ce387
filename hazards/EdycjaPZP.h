#pragma once

#include "platform/gui/FormBase.h"

class QLineEdit;
class QPushButton;
class TDrawGridEx;

// Why a typed work name is refused before the owner is asked, or why not.
enum class WorkNameCheck { Empty, Reserved, AskOwner, Accept };
// The name editor's rules: an empty name, the neutral activity's reserved name, and whether the
// name differs from the initial one by more than letter case and surrounding blanks.
WorkNameCheck CheckWorkName(const QString& typed, const QString& initial);
// Whether column 0 of the grid's data rows holds the name, both trimmed and upper-cased.
bool GridHoldsName(TDrawGridEx* grid, const QString* name);

// The one-column grid of a works list, with its title and one empty row tagged -1.
TDrawGridEx* makeWorksGrid(QWidget* parent, const char* name, const QString& title);
// Fills the works list's grid from the works of company firm (0 the global list), sorted by
// name; the count of works, or -1 when the table cannot be opened (the grid stays as it was).
int LoadWorksGrid(TDrawGridEx* grid, int firm, const QString& title);
// A work name written into the works of company firm: appended (id -1, the new id comes back),
// renamed or deleted with what hangs on it. False when the table cannot be opened or the row is
// not there; hasRows tells whether the table holds works afterwards.
enum class WorkWrite { Append, Rename, Delete };
bool WriteWork(int firm, WorkWrite operation, int& id, const QString& name, bool& hasRows);
// Puts the work into the grid's empty only row or a new last row, sorts and makes it current.
void PutWorkRow(TDrawGridEx* grid, int id, const QString& name);
// Empties the grid's only row, or removes the row.
void RemoveWorkRow(TDrawGridEx* grid, int row);

// The modal editor of one work name; asks its owner by WindowMessage::NameCheck whether the name is taken.
class TViewEdycjaPZP : public FormBase {
    Q_OBJECT
public:
    TViewEdycjaPZP(QWidget* owner, QString* name, int mode);

    void BOkClick();

    QString* Nazwa = nullptr;
    int Mode;

    QLineEdit* ENazwa = nullptr;
    QPushButton* BOk = nullptr;
    QPushButton* BAnuluj = nullptr;
    QPushButton* BUserSugest = nullptr;

private:
    void buildUi();
    QString m_initial;
};
