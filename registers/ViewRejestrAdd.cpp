/*
 * Edits one register entry, new or existing, together with its employment periods and measurement
 * cards. The fields are filled on the first show, and StoreRegister copies them back into the
 * record before a child window or a report works with it. Child windows report through Perform,
 * which adds their record to the entry and refills the grid concerned. Saving sends the entry to
 * the owner window, which copies a new one or redraws a changed one. Deleting a card or an
 * employment period goes to the table at once, and the list window is then told to drop it from
 * its kept copy.
 */
#include "registers/ViewRejestrAdd.h"

#include "components/DrawGridEx.h"
#include "components/ListGrid.h"
#include "data/KartaSession.h"
#include "data/NazwaOpis.h"
#include "data/ZatrudnienieSession.h"
#include "platform/gui/MainWindowLink.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/gui/WindowOpening.h"
#include "platform/system/DateTime.h"
#include "registers/RaportRejestr.h"
#include "registers/RegisterRecords.h"
#include "registers/RegisterWidgets.h"
#include "registers/ViewKartaPom.h"
#include "registers/ViewRejestr.h"
#include "registers/ViewZatrudnienie.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

QLineEdit* lineEdit(QWidget* parent, const char* name, int length)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // QLineEdit cuts longer text by itself, typed or set. QPlainTextEdit has no such limit, which
    // is why LimitMemo exists.
    edit->setMaxLength(length);
    return edit;
}

// RegisterRecord's payload: the card or the employment record added.
const TKarta& addedCard(void* pointer)
{
    // Dereferenced unchecked, so ChildChanged tests the pointer first. The cast relies on the
    // message code to tell which type was sent.
    return *static_cast<TKarta*>(pointer);
}
const TZatrudnienie& addedEmployment(void* pointer)
{
    return *static_cast<TZatrudnienie*>(pointer);
}

} // namespace

void LimitMemo(QPlainTextEdit* memo, int length)
{
    // The memo is also the context object, so the connection ends with it. The setPlainText below
    // raises textChanged again; that nested call finds the text within the limit and returns,
    // which ends the recursion.
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, length] {
        const QString text = memo->toPlainText();
        if (text.size() <= length)
            return;
        QTextCursor cursor = memo->textCursor();
        // Taken before the text is replaced, since setPlainText puts the cursor at the start. With
        // a limit of 10 and 13 characters, a cursor at 12 goes to 10 and one at 4 stays at 4.
        const int position = std::min(cursor.position(), length);
        // Cuts at the end of the text, so typing in the middle of a full memo pushes out its last
        // characters, not the new ones. Replacing the text also clears the undo history.
        memo->setPlainText(text.left(length));
        cursor = memo->textCursor();
        cursor.setPosition(position);
        memo->setTextCursor(cursor);
    });
}

TView_RejestrAdd::TView_RejestrAdd(QWidget* owner, TRejestr* entry) : TView_RejestrAdd(owner, entry, nullptr)
{
}

TView_RejestrAdd::TView_RejestrAdd(QWidget* owner, TNazwaOpis* profile) : TView_RejestrAdd(owner, nullptr, profile)
{
}

// Each public constructor passes one of the two pointers and leaves the other null: an entry to
// edit, or a profile to add one for. m_entry has to lead to a record in both cases, because the
// methods below use it unchecked.
TView_RejestrAdd::TView_RejestrAdd(QWidget* owner, TRejestr* entry, TNazwaOpis* profile)
    : FormBase(owner, FormKind::MdiChild), m_entry(entry), m_profile(profile)
{
    setObjectName(QStringLiteral("View_RejestrAdd"));
    buildUi();
    resize(696, 482);
    setMinimumSize(696, 482);
    placeOnMainWindow(0);
}

TView_RejestrAdd::~TView_RejestrAdd()
{
    // The cells point at cards and employment records of m_entry, which goes before the base class
    // deletes the grids.
    forgetRowRecords(DrawZatrudn);
    forgetRowRecords(DrawKarty);
}

void TView_RejestrAdd::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    auto* splitter = new QSplitter(this);
    auto* left = new QWidget(splitter);
    left->setObjectName(QStringLiteral("PanelLeft"));
    auto* fields = new QVBoxLayout(left);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->addWidget(boldLabel(left, QStringLiteral("Nr karty")));
    E_Nr_Karty = lineEdit(left, "E_Nr_Karty", 128);
    fields->addWidget(E_Nr_Karty);
    fields->addWidget(boldLabel(left, QStringLiteral("Data założenia rejestru")));
    DT_Zalozenia = new QDateEdit(left);
    DT_Zalozenia->setObjectName(QStringLiteral("DT_Zalozenia"));
    DT_Zalozenia->setCalendarPopup(true);
    DT_Zalozenia->setDisplayFormat(shortDateFormat());
    fields->addWidget(DT_Zalozenia);
    fields->addWidget(boldLabel(left, QStringLiteral("Lokalizacja stanowiska")));
    fields->addWidget(new QLabel(QStringLiteral("(nazwa lub symbol stanowiska pracy)"), left));
    E_Lokalizacja = lineEdit(left, "E_Lokalizacja", 128);
    fields->addWidget(E_Lokalizacja);
    fields->addWidget(boldLabel(left, QStringLiteral("Nr statystyczny REGON")));
    E_Regon = lineEdit(left, "E_Regon", 50);
    fields->addWidget(E_Regon);
    fields->addWidget(boldLabel(left, QStringLiteral("Charakterystyka stanowiska")));
    auto* hint = new QLabel(QStringLiteral("(krótki opis technologii lub rodzaju produkcji, elementy wyposażenia, "
                                           "materiały, sfery zagrożenia, podstawowe czynności, sposób i czas ich "
                                           "wykonywania)"),
                            left);
    hint->setWordWrap(true);
    fields->addWidget(hint);
    M_Charakter = new QPlainTextEdit(left);
    M_Charakter->setObjectName(QStringLiteral("M_Charakter"));
    M_Charakter->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    fields->addWidget(M_Charakter, 1);

    auto* lists = new QSplitter(Qt::Vertical, splitter);
    auto* upper = new QWidget(lists);
    auto* upperLayout = new QVBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    upperLayout->addWidget(boldLabel(upper, QStringLiteral("Zatrudnienie na stanowisku")));
    DrawZatrudn = makeGrid(upper, "DrawZatrudn", registerLook({388}));
    // Same path as the button. A double click can also hit the blank row of an empty list, where
    // the handler finds no record and returns.
    DrawZatrudn->OnDblClick = guarded([this](QObject*) { BEdit_ZatrudClick(); });
    upperLayout->addWidget(DrawZatrudn, 1);
    auto* employmentButtons = new QHBoxLayout;
    BAppend_Zatrud = namedButton(upper, "BAppend_Zatrud", QStringLiteral("Dodaj"));
    BEdit_Zatrud = namedButton(upper, "BEdit_Zatrud", QStringLiteral("Zmień"));
    BUsun_Zatrud = namedButton(upper, "BUsun_Zatrud", QStringLiteral("Usuń"));
    BPrint_2 = namedButton(upper, "BPrint_2", QStringLiteral("Drukuj zatrudnienie"));
    for (QPushButton* b : {BAppend_Zatrud, BEdit_Zatrud, BUsun_Zatrud, BPrint_2})
        employmentButtons->addWidget(b);
    upperLayout->addLayout(employmentButtons);

    auto* lower = new QWidget(lists);
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    auto* cardsHeading = boldLabel(
        lower, QStringLiteral("Wykaz czynników szkodliwych i uciążliwych, występujących na stanowisku pracy"));
    cardsHeading->setWordWrap(true);
    lowerLayout->addWidget(cardsHeading);
    DrawKarty = makeGrid(lower, "DrawKarty", registerLook({216, 176}));
    DrawKarty->OnDblClick = guarded([this](QObject*) { BEdit_KartaClick(); });
    // Can also run while ShowCards refills the grid; m_cardsFilled tells DrawKartySelectCell about
    // that.
    DrawKarty->OnSelectCell = [this](QObject*, int, int row, bool& canSelect) {
        canSelect = true;
        DrawKartySelectCell(row);
    };
    lowerLayout->addWidget(DrawKarty, 1);
    auto* cardButtons = new QHBoxLayout;
    BAppend_Karta = namedButton(lower, "BAppend_Karta", QStringLiteral("Dodaj"));
    BEdit_Karta = namedButton(lower, "BEdit_Karta", QStringLiteral("Zmień"));
    BUsun_Karta = namedButton(lower, "BUsun_Karta", QStringLiteral("Usuń"));
    BPrint_3 = namedButton(lower, "BPrint_3", QStringLiteral("Drukuj kartę pomiarów"));
    for (QPushButton* b : {BAppend_Karta, BEdit_Karta, BUsun_Karta, BPrint_3})
        cardButtons->addWidget(b);
    lowerLayout->addLayout(cardButtons);
    lists->addWidget(upper);
    lists->addWidget(lower);
    lists->setSizes({214, 214});
    splitter->addWidget(left);
    splitter->addWidget(lists);
    splitter->setSizes({267, 409});
    layout->addWidget(splitter, 1);

    BClose = namedButton(this, "BClose", QStringLiteral("Zamknij"));
    BSave = namedButton(this, "BSave", QStringLiteral("Zapisz"));
    BPrint = namedButton(this, "BPrint", QStringLiteral("Drukuj nagłówek rejestru"));
    layout->addLayout(buttonRow({BClose, BSave, BPrint}, {createSuggestionButton(this)}));

    connectCommand(BSave, &TView_RejestrAdd::BSaveClick);
    connectCommand(BClose, &QPushButton::clicked, [this] {
        const HourglassCursor hourglass;
        close();
    });
    connectCommand(BAppend_Zatrud, &TView_RejestrAdd::BAppend_ZatrudClick);
    connectCommand(BEdit_Zatrud, &TView_RejestrAdd::BEdit_ZatrudClick);
    connectCommand(BUsun_Zatrud, &TView_RejestrAdd::BUsun_ZatrudClick);
    connectCommand(BAppend_Karta, &TView_RejestrAdd::BAppend_KartaClick);
    connectCommand(BEdit_Karta, &TView_RejestrAdd::BEdit_KartaClick);
    connectCommand(BUsun_Karta, &TView_RejestrAdd::BUsun_KartaClick);
    connectCommand(BPrint, &TView_RejestrAdd::BPrintClick);
    connectCommand(BPrint_2, &TView_RejestrAdd::BPrint_2Click);
    connectCommand(BPrint_3, &TView_RejestrAdd::BPrint_3Click);
    setCancelButton(BClose);
}

void TView_RejestrAdd::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    if (!m_shown) {
        // Filling happens once: showing the window again must not overwrite what was typed with
        // the values of the record.
        m_shown = true;
        runCommand([this] {
            const HourglassCursor hourglass;
            ShowRegister();
        });
    }
}

void TView_RejestrAdd::ShowRegister()
{
    if (AddMode()) {
        setWindowTitle(QStringLiteral("Dodanie - Rejestr..."));
        E_Nr_Karty->clear();
        E_Lokalizacja->clear();
        E_Regon->clear();
        DT_Zalozenia->setDate(QDate::currentDate());
        // A new entry starts from the description of its profile. The text is stored in the entry
        // alone, so changing it here leaves the profile as it was.
        M_Charakter->setPlainText(m_profile->Opis);
    } else {
        setWindowTitle(QStringLiteral("Edycja - Rejestru..."));
        E_Nr_Karty->setText(m_entry->Nr_Karty);
        DT_Zalozenia->setDate(dateFromValue(m_entry->Data_Zaloz));
        E_Lokalizacja->setText(m_entry->Lokalizacja);
        E_Regon->setText(m_entry->Regon);
        M_Charakter->setPlainText(m_entry->Charakterystyka);
    }
    // Called for a new entry too: its lists are empty or null, which gives blank grids and
    // disabled buttons.
    ShowCards();
    ShowEmployment();
}

void TView_RejestrAdd::ShowCards()
{
    // Lowered while the rows are replaced, so a selection event in between cannot enable printing
    // from a half-filled grid.
    m_cardsFilled = false;
    // The list may be null when the entry has no cards.
    const int count = m_entry->Karty ? m_entry->Karty->Count : 0;
    BEdit_Karta->setEnabled(count > 0);
    BUsun_Karta->setEnabled(count > 0);
    // The heading plus at least one row: no cards give 2 rows, three give 4, with card i in row i
    // + 1.
    DrawKarty->FSetRowCount(1 + std::max(count, 1));
    for (int i = 0; i < count; ++i) {
        TKarta* card = m_entry->Karty->Get(i);
        TCell* code = DrawKarty->FGetCell(0, i + 1);
        code->Text = card->Kod;
        // Just column 0 carries the card, and both currentCard and DrawKartySelectCell read it
        // there.
        code->Data = card;
        DrawKarty->FGetCell(1, i + 1)->Text = CardKindText(card->KartaTyp);
    }
    // Settles the print button for the row that is current after the refill, as selection events
    // during it were not allowed to enable it.
    const TKarta* current = currentCard();
    BPrint_3->setEnabled(current && PrintableCardKind(current->KartaTyp));
    DrawKarty->FGetCell(0, 0)->Text = QStringLiteral("Nazwa czynnika / Kod");
    DrawKarty->FGetCell(1, 0)->Text = QStringLiteral("Typ");
    DrawKarty->invalidateGrid();
    m_cardsFilled = true;
}

void TView_RejestrAdd::ShowEmployment()
{
    const int count = m_entry->Zatrudnienia ? m_entry->Zatrudnienia->Count : 0;
    // Every employment record can be printed, so here the print button depends on the count alone,
    // unlike the one for cards.
    for (QPushButton* b : {BEdit_Zatrud, BUsun_Zatrud, BPrint_2})
        b->setEnabled(count > 0);
    DrawZatrudn->FSetRowCount(1 + std::max(count, 1));
    for (int i = 0; i < count; ++i) {
        TZatrudnienie* employment = m_entry->Zatrudnienia->Get(i);
        TCell* cell = DrawZatrudn->FGetCell(0, i + 1);
        cell->Text = employment->YearsText();
        cell->Data = employment;
    }
    DrawZatrudn->FGetCell(0, 0)->Text = QStringLiteral("Okres");
    DrawZatrudn->invalidateGrid();
}

void TView_RejestrAdd::DrawKartySelectCell(int row)
{
    // Disabled first and enabled again just for a card of a printable kind, so the blank row and
    // the other kinds leave it off. The row comes from the event instead of being asked from the
    // grid.
    BPrint_3->setEnabled(false);
    const TCell* cell = DrawKarty->FGetCell(0, row);
    const auto* card = cell ? static_cast<const TKarta*>(cell->Data) : nullptr;
    if (m_cardsFilled && card && PrintableCardKind(card->KartaTyp))
        BPrint_3->setEnabled(true);
}

void TView_RejestrAdd::StoreRegister(bool notify)
{
    // Set for a new entry alone; an edited one stays with the profile it belongs to.
    if (AddMode())
        m_entry->Id_profil = m_profile->Id;
    m_entry->Nr_Karty = E_Nr_Karty->text();
    m_entry->Data_Zaloz = toDateTimeValue(DT_Zalozenia->date());
    m_entry->Lokalizacja = E_Lokalizacja->text();
    m_entry->Regon = E_Regon->text();
    m_entry->Charakterystyka = M_Charakter->toPlainText();
    // Without notify the values go into m_entry for a child window or a report, and the owner is
    // not told. They stay in the record even if this window is then closed without saving.
    if (!notify)
        return;
    // A new entry is unknown to the owner and is sent along to be copied. A changed one is already
    // in the owner's register, so the message carries no record and just causes a redraw.
    if (AddMode())
        sendMessage(Owner(), WindowMessage::RegisterRecord, WindowMessage::RegisterEntryAdded, m_entry.get());
    else
        sendMessage(Owner(), WindowMessage::RegisterRecord, WindowMessage::RegisterEntryChanged);
}

void TView_RejestrAdd::BSaveClick()
{
    const HourglassCursor hourglass;
    // Comes before close() because the owner takes its copy from the record this window holds.
    StoreRegister(true);
    close();
}

TZatrudnienie* TView_RejestrAdd::currentEmployment() const
{
    const TCell* cell = DrawZatrudn->FGetCell(0, DrawZatrudn->row());
    // Null on the blank row of an empty list, so callers have to check.
    return cell ? static_cast<TZatrudnienie*>(cell->Data) : nullptr;
}

TKarta* TView_RejestrAdd::currentCard() const
{
    const TCell* cell = DrawKarty->FGetCell(0, DrawKarty->row());
    return cell ? static_cast<TKarta*>(cell->Data) : nullptr;
}

void TView_RejestrAdd::BAppend_ZatrudClick()
{
    // The child window works on m_entry, so the fields typed so far must be in it before it opens.
    // The new record comes back later as a RegisterYearAdded message.
    StoreRegister(false);
    openWindow(
        this, [&] { return new TView_Zatrudnienie(this, m_entry.get()); }, FailureBox::Named);
}

void TView_RejestrAdd::BEdit_ZatrudClick()
{
    TZatrudnienie* employment = currentEmployment();
    // Checked before storing, so a double click on the blank row changes nothing.
    if (!employment)
        return;
    StoreRegister(false);
    openWindow(
        this, [&] { return new TView_Zatrudnienie(this, employment); }, FailureBox::Named);
}

void TView_RejestrAdd::BUsun_ZatrudClick()
{
    TZatrudnienie* employment = currentEmployment();
    if (!employment
        || !askYesNo(QStringLiteral("Czy na pewno usunąć zatrudnienie?"), QStringLiteral("Usuwanie zatrudnienia..."),
                     MsgIcon::Question, this))
        return;
    {
        // Deleted from the table right away, without waiting for the register to be saved. The id
        // is read here, before RemoveRecord takes the record away.
        TZatrudnienieSession session(currentFirmId(), true);
        session.DeleteData(employment->Id_Zatr);
    }
    RemoveRecord(m_entry->Zatrudnienia, employment);
    // Must follow RemoveRecord, because ForgetDeleted compares the kept copy with the live lists.
    // With ids 4 and 7 kept and 7 deleted, the live list holds 4 and the kept 7 is dropped; called
    // earlier, it would still find 7 and keep it. The cast gives null for an owner of another
    // class, and the step is skipped.
    if (auto* list = qobject_cast<TView_Rejestr*>(Owner()))
        list->ForgetDeleted(*m_entry);
    // Refills the grid, whose cells still point at the removed record until then.
    ShowEmployment();
}

void TView_RejestrAdd::BAppend_KartaClick()
{
    StoreRegister(false);
    openWindow(
        this, [&] { return new TView_KartaPom(this, m_entry.get()); }, FailureBox::Named);
}

void TView_RejestrAdd::BEdit_KartaClick()
{
    TKarta* card = currentCard();
    if (!card)
        return;
    // The card alone is passed on, but the entry's fields are stored first here as well, so the
    // record is up to date while the card window is open.
    StoreRegister(false);
    openWindow(
        this, [&] { return new TView_KartaPom(this, card); }, FailureBox::Named);
}

void TView_RejestrAdd::BUsun_KartaClick()
{
    TKarta* card = currentCard();
    if (!card
        || !askYesNo(QStringLiteral("Czy na pewno usunąć kartę pomiarów?"),
                     QStringLiteral("Usuwanie karty pomiarów..."), MsgIcon::Question, this))
        return;
    {
        // As for employment: the table first, then the live list, then the kept copy of the list
        // window, and the grid last.
        TKartaSession session(currentFirmId(), true);
        session.DeleteData(card->Id_Karta);
    }
    RemoveRecord(m_entry->Karty, card);
    if (auto* list = qobject_cast<TView_Rejestr*>(Owner()))
        list->ForgetDeleted(*m_entry);
    ShowCards();
}

int TView_RejestrAdd::Perform(int message, int code, void* pointer)
{
    if (message != WindowMessage::RegisterRecord)
        return FormBase::Perform(message, code, pointer);
    // Handled here and answered with 0; other messages go to the base class.
    ChildChanged(code, pointer);
    return 0;
}

void TView_RejestrAdd::ChildChanged(int code, void* record)
{
    switch (code) {
    case WindowMessage::RegisterCardAdded:
        // The child window keeps its own record and the entry gets a copy. An added card then
        // falls through to the redraw that a changed one needs; with a null record nothing is
        // added and just the redraw happens.
        if (record)
            AppendCopy(m_entry->Karty, addedCard(record));
        [[fallthrough]];
    case WindowMessage::RegisterCardChanged: ShowCards(); break;
    // Works like the card codes, but on the employment list and its grid.
    case WindowMessage::RegisterYearAdded:
        if (record)
            AppendCopy(m_entry->Zatrudnienia, addedEmployment(record));
        [[fallthrough]];
    case WindowMessage::RegisterYearChanged: ShowEmployment(); break;
    default: break;
    }
}

void TView_RejestrAdd::BPrintClick()
{
    PrintRegisterRecord(this, QStringLiteral("Nagłówek rejestru"), [this] {
        // Stored inside the builder, immediately before the report is made from the same record,
        // so the printed heading shows the fields as they stand on screen.
        StoreRegister(false);
        return std::make_unique<TRaportRejestr>(this, m_entry.get());
    });
}

void TView_RejestrAdd::BPrint_2Click()
{
    TZatrudnienie* employment = currentEmployment();
    if (!employment)
        return;
    // Stored before printing starts, once it is certain that there is a record to print.
    StoreRegister(false);
    PrintRegisterRecord(this, QStringLiteral("Zatrudnienie na stanowisku"),
                        [this, employment] { return std::make_unique<TRaportRejestr>(this, employment); });
}

void TView_RejestrAdd::BPrint_3Click()
{
    TKarta* card = currentCard();
    // Tests just that there is a card. Whether its kind can be printed is decided earlier, by
    // ShowCards and DrawKartySelectCell enabling the button.
    if (!card)
        return;
    StoreRegister(false);
    PrintRegisterRecord(this, QStringLiteral("Karta pomiarów"),
                        [this, card] { return std::make_unique<TRaportRejestr>(this, card); });
}
