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

// The modal editor of one work name; asks its owner by WM_USER+7 whether the name is taken.
class TViewEdycjaPZP : public FormBase {
    Q_OBJECT
public:
    TViewEdycjaPZP(QWidget* owner, QString* name, int mode);

    void BOkClick();

    QString* Nazwa;
    int Mode;

    QLineEdit* ENazwa;
    QPushButton* BOk;
    QPushButton* BAnuluj;
    QPushButton* BUserSugest;

private:
    void buildUi();
    QString m_initial;
};
