/*
 * Edits the seven figures of one year directly in the object passed by the opener. The fields are
 * built from a table in buildUi, filled once by ShowYear on the first show, and written back by
 * StoreYear when the user saves. Until then the year is untouched, so closing with BClose drops
 * what was typed. After storing, a message makes the owner redraw its list.
 */
#include "registers/ViewZatrudnienieAdd.h"

#include "data/Rejestr.h"
#include "registers/RegisterRecords.h"
#include "registers/RegisterWidgets.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The year is kept as a plain pointer: it must not be null and must stay alive as long as this
// form can show or store it.
TView_ZatrudnienieAdd::TView_ZatrudnienieAdd(QWidget* owner, TZatrudRok* year)
    : FormBase(owner, FormKind::MdiChild), m_year(year)
{
    setObjectName(QStringLiteral("View_ZatrudnienieAdd"));
    buildUi();
    setWindowTitle(QStringLiteral("Zatrudnienie - edycja roku..."));
    useToolWindowBorder();
    resize(310, 257);
    placeOnMainWindow(0);
}

void TView_ZatrudnienieAdd::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // Each row holds the address of a member pointer, so the loop can create the field and assign
    // the member in one place. A new figure needs a row here and a line in both ShowYear and
    // StoreYear.
    const struct {
        QLineEdit** edit;
        const char* name;
        const char* label;
    } rows[] = {{&E_Rok, "E_Rok", "Rok"},
                {&E_Zatr_Ogolem, "E_Zatr_Ogolem", "Zatrudnienie ogółem"},
                {&E_Kobiet, "E_Kobiet", "w tym: kobiet"},
                {&E_Mlodych, "E_Mlodych", "młodocianych"},
                {&E_Nocna, "E_Nocna", "pracujących na nocnej zmianie"},
                {&E_Narazonych, "E_Narazonych", "Liczba pracowników narażonych"},
                {&E_Uciazliwych, "E_Uciazliwych", "Liczba pracowników zatrudnionych w warunkach uciążliwych"}};
    for (const auto& row : rows) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(row.name));
        edit->setMaxLength(10);
        // The validator is a child of its field and is deleted with it.
        edit->setValidator(new YearFigureValidator(edit));
        edit->setAlignment(Qt::AlignRight);
        // textChanged also fires for setText, not just for typing, so E_RokChange runs during
        // ShowYear too.
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { E_RokChange(edit); });
        // The labels contain Polish letters and are read as UTF-8; the object names are plain
        // ASCII.
        auto* label = new QLabel(QString::fromUtf8(row.label), this);
        label->setWordWrap(true);
        form->addRow(label, edit);
        *row.edit = edit;
    }
    layout->addLayout(form);
    BClose = namedButton(this, "BClose", QStringLiteral("Zamknij"));
    BSave = namedButton(this, "BSave", QStringLiteral("Zapisz"));
    layout->addLayout(buttonRow({BClose, BSave}, {createSuggestionButton(this)}));
    connectCommand(BClose, &QPushButton::clicked, [this] { close(); });
    connectCommand(BSave, &TView_ZatrudnienieAdd::BSaveClick);
    setCancelButton(BClose);
}

void TView_ZatrudnienieAdd::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    // Filling again on a later show would overwrite figures typed but not yet saved.
    if (!m_shown) {
        m_shown = true;
        const HourglassCursor hourglass;
        ShowYear();
    }
}

void TView_ZatrudnienieAdd::ShowYear()
{
    const TZatrudRok& y = *m_year;
    // The pairing of fields and figures must mirror StoreYear, or a save without edits would swap
    // values.
    const std::pair<QLineEdit*, int> figures[] = {{E_Rok, y.Rok},
                                                  {E_Zatr_Ogolem, y.Zatr_Ogol},
                                                  {E_Kobiet, y.Zatr_Kobiet},
                                                  {E_Mlodych, y.Zatr_Mlodych},
                                                  {E_Nocna, y.Zatr_Nocna},
                                                  {E_Narazonych, y.Liczba_Narazonych},
                                                  {E_Uciazliwych, y.Liczba_Uciazliwa}};
    for (const auto& [edit, value] : figures)
        edit->setText(QString::number(value));
}

// Keeps a field from staying empty: deleting the last digit of "7" leaves "", which becomes "0".
// The setText call triggers this handler once more, but the text is no longer empty, so it stops
// there.
void TView_ZatrudnienieAdd::E_RokChange(QLineEdit* edit)
{
    if (edit->text().isEmpty())
        edit->setText(QStringLiteral("0"));
}

void TView_ZatrudnienieAdd::StoreYear()
{
    TZatrudRok& y = *m_year;
    y.Rok = YearFigure(E_Rok->text());
    y.Zatr_Ogol = YearFigure(E_Zatr_Ogolem->text());
    y.Zatr_Kobiet = YearFigure(E_Kobiet->text());
    y.Zatr_Mlodych = YearFigure(E_Mlodych->text());
    y.Zatr_Nocna = YearFigure(E_Nocna->text());
    y.Liczba_Narazonych = YearFigure(E_Narazonych->text());
    y.Liczba_Uciazliwa = YearFigure(E_Uciazliwych->text());
    // Sent last, because the owner answers by reading the same year again to redraw its grid.
    sendMessage(Owner(), WindowMessage::RegisterRecord, WindowMessage::RegisterEmploymentChanged, nullptr);
}

void TView_ZatrudnienieAdd::BSaveClick()
{
    const HourglassCursor hourglass;
    StoreYear();
    close();
}
