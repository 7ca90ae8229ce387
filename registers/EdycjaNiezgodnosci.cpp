/*
 * Edits one nonconformity: its origin, the planned corrective action, and the action's completion
 * and verification. A constructor takes the keys from the hazard record and FormCreate builds the
 * widgets; the caller may then set the type and the layout, and the first show fills the fields
 * from a new or an existing entry. OKClick checks the fields and only then lets WriteDzkor copy
 * them into the entry, either in place in the set or in a new one added to it. The compact layout,
 * held in m_compact, decides which fields are shown, required and written.
 */
#include "registers/EdycjaNiezgodnosci.h"

#include "data/Dzkor.h"
#include "data/PracownikSession.h"
#include "data/Zagr.h"
#include "platform/gui/Controls.h"
#include "platform/gui/MainWindowLink.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/system/DateTime.h"
#include "platform/system/NumberFormat.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Keeps a memo within its field: what does not fit is not taken.
void limitMemo(QPlainTextEdit* memo, int length)
{
    // setPlainText below emits textChanged again; that second call finds a text that fits and
    // returns at once, which ends the recursion.
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, length] {
        const QString text = memo->toPlainText();
        if (text.size() <= length)
            return;
        QTextCursor cursor = memo->textCursor();
        // Replacing the text moves the cursor to the start, so its place is kept, but no further
        // than the new end: at position 12 with a limit of 10 it goes to 10.
        const int position = std::min(int(cursor.position()), length);
        memo->setPlainText(text.left(length));
        cursor = memo->textCursor();
        cursor.setPosition(position);
        memo->setTextCursor(cursor);
    });
}

// An absent date is an empty text here, not the "-" of the list, because ParseDzkorDate must be
// able to read it back as 0.
QString dateText(double value)
{
    return value > 0 ? shortDateText(dateFromValue(value)) : QString();
}

// The Risk Score value of the record, else its PN-N-18002 value; false with neither.
bool recordRisk(const TZagr* zagr, double& value)
{
    if (zagr && zagr->DaneRS) {
        value = zagr->DaneRS->WartoscRyzyka;
        return true;
    }
    if (zagr && zagr->DanePN) {
        value = zagr->DanePN->Wynik;
        return true;
    }
    return false;
}

QLabel* unitLabel(QWidget* parent)
{
    return new QLabel("zł", parent);
}

} // namespace

QString DzkorShortText(const QString& description)
{
    // The record keeps 127 characters, so a long text ends in "..." within them.
    if (description.size() <= TDzkor::TekstWidth)
        return description;
    // With a width of 127, a text of 127 characters is kept whole, while one of 128 becomes its
    // first 124 and three dots.
    return description.left(TDzkor::TekstWidth - 3) + QStringLiteral("...");
}

bool ParseDzkorDate(const QString& text, double& value)
{
    // A blank text is a valid "no date" and gives 0. A text that is no date returns false and
    // leaves value as it was.
    if (text.trimmed().isEmpty()) {
        value = 0.0;
        return true;
    }
    const QDate date = readShortDate(text);
    if (!date.isValid())
        return false;
    value = toDateTimeValue(date);
    return true;
}

QString DzkorNumberText(double value)
{
    // The pattern asks for one decimal at least and two at most; OK reads the shown text back, so
    // this is the precision an edited value is stored with.
    return formatFloat(QStringLiteral("0.0#"), value);
}

TViewNiezgodnosc::TViewNiezgodnosc(QWidget* owner, QStringList* causes, int& entryId, TZagr* zagr)
    : FormBase(owner), Zagr(zagr), Set(nullptr), Przyczyny(causes), Id_dzkor(entryId)
{
    if (zagr) {
        Id_zagr = zagr->Id_zagr;
        // A neutral-activity row of the shared catalogue keeps its template in Id_pzp.
        Id_gzagr = zagr->Id_parent > 0 ? zagr->Id_pzp : zagr->Id_gzagr;
    }
    // Comes last because FormCreate decides by Id_gzagr whether to load the employees.
    FormCreate();
}

TViewNiezgodnosc::TViewNiezgodnosc(QWidget* owner, QStringList* causes, TZagr* key, TSetOfDzkor* set)
    : FormBase(owner), Zagr(key), Set(set), Przyczyny(causes)
{
    // The record serves as a search key here: Id_pzp carries the profile and Id_mop the id of the
    // entry to edit, which the caller sets before constructing the editor.
    if (key) {
        Id_zagr = key->Id_zagr;
        Id_gzagr = key->Id_gzagr;
        Id_profil = key->Id_pzp;
        Id_dzkor = key->Id_mop;
    }
    FormCreate();
}

TViewNiezgodnosc::~TViewNiezgodnosc() = default;

void TViewNiezgodnosc::FormCreate()
{
    setObjectName("ViewNiezgodnosc");
    buildUi();
    setWindowFlag(Qt::Tool);
    setWindowTitle("Rejestracja niezgodności");
    // Without a template the employee list stays empty, and SpeedButtonClick then only shows a
    // message.
    if (Id_gzagr > 0) {
        // A record with a parent carries the firm in Id_gzagr, its template being in Id_pzp; any
        // other record belongs to the current firm.
        const int firm = Zagr && Zagr->Id_parent > 0 ? Zagr->Id_gzagr : currentFirmId();
        TPracownikSession employees(firm);
        if (employees.Opened)
            employees.GetPracownikList(&Pracownicy);
    }
    if (Przyczyny)
        Przyczyna->addItems(*Przyczyny);
    // Filling an empty combo box selects its first item; without this reset a new entry would
    // start with a cause nobody chose.
    Przyczyna->setCurrentIndex(-1);
    resize(581, 452);
    placeOnMainWindow();
}

QWidget* TViewNiezgodnosc::buildTop()
{
    auto* top = new QWidget(this);
    auto* grid = new QGridLayout(top);
    grid->setContentsMargins(0, 0, 0, 0);
    const auto edit = [top](const QString& name, bool readOnly) {
        auto* e = new QLineEdit(top);
        e->setObjectName(name);
        e->setReadOnly(readOnly);
        return e;
    };
    EZagr = edit("EZagr", true);
    EZagr->setEnabled(false);
    ENiezgodnosc = edit("ENiezgodnosc", true);
    ENiezgodnosc->setEnabled(false);
    ENiezgodnosc->setText("nieakceptowalne ryzyko lokalne");
    EPzp = edit("EPzp", true);
    EPzp->setEnabled(false);
    EProfil = edit("EProfil", true);
    EProfil->setEnabled(false);
    EMop = edit("EMop", true);
    EMop->setEnabled(false);
    EDoruza1 = edit("EDoruza1", false);
    EData = edit("EData", false);
    Przyczyna = new QComboBox(top);
    Przyczyna->setObjectName("Przyczyna");
    Przyczyna->setEditable(true);
    // Enter in the combo box must not add the typed text to its items; new causes enter the shared
    // list through addCause on OK.
    Przyczyna->setInsertPolicy(QComboBox::NoInsert);
    // What the table keeps of a cause.
    Przyczyna->lineEdit()->setMaxLength(TDzkor::PrzyczynaWidth);
    LPzp = new QLabel("PZP: ", top);
    LProfil = new QLabel("Profil:", top);
    LMop = new QLabel("MOP:", top);
    LData = new QLabel("Data powstania:", top);

    grid->addWidget(new QLabel("Zagrożenie:", top), 0, 0);
    grid->addWidget(EZagr, 0, 1, 1, 3);
    grid->addWidget(new QLabel("Typ niezgodności:", top), 1, 0);
    grid->addWidget(ENiezgodnosc, 1, 1, 1, 3);
    // The profile takes the place of the work.
    grid->addWidget(LPzp, 2, 0);
    grid->addWidget(LProfil, 2, 0);
    grid->addWidget(EPzp, 2, 1, 1, 3);
    grid->addWidget(EProfil, 2, 1, 1, 3);
    grid->addWidget(LMop, 3, 0);
    grid->addWidget(EMop, 3, 1, 1, 3);
    grid->addWidget(new QLabel("Wartość ryzyka:", top), 4, 0);
    grid->addWidget(EDoruza1, 4, 1);
    grid->addWidget(LData, 4, 2);
    grid->addWidget(EData, 4, 3);
    grid->addWidget(new QLabel("Przyczyna:", top), 5, 0);
    grid->addWidget(Przyczyna, 5, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // These rows are shown only by a caller that has a text for them. LProfil and LPzp share one
    // grid cell, as do EProfil and EPzp, so at most one of the two pairs should be visible.
    for (QWidget* hidden : std::initializer_list<QWidget*>{LPzp, EPzp, LProfil, EProfil, LMop, EMop})
        hidden->hide();
    return top;
}

QLineEdit* TViewNiezgodnosc::personEdit(const QString& name, QToolButton** button, int person)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setMaxLength(TDzkor::OsobaWidth);
    // The field is read-only, so a click on it opens the picker through eventFilter, just as its
    // button does.
    edit->installEventFilter(this);
    *button = new QToolButton(this);
    (*button)->setObjectName(QStringLiteral("SpeedButton%1").arg(person + 1));
    (*button)->setText("...");
    connectCommand(*button, &QToolButton::clicked, [this, person] { SpeedButtonClick(person); });
    return edit;
}

QGroupBox* TViewNiezgodnosc::buildPlan()
{
    auto* group = new QGroupBox(" Planowane działania korygujące ", this);
    auto* grid = new QGridLayout(group);
    Opis = new QPlainTextEdit(group);
    Opis->setObjectName("Opis");
    Opis->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    limitMemo(Opis, TDzkor::OpisDzialaniaWidth);
    // personEdit creates both widgets as children of the form; adding them to the grid below moves
    // them into the group. The last argument is the person's index in OsobaId.
    EOsoba1 = personEdit("EOsoba1", &SpeedButton1, 0);
    ETermin = new QLineEdit(group);
    ETermin->setObjectName("ETermin");
    EBudzet = new QLineEdit(group);
    EBudzet->setObjectName("EBudzet");
    auto* osoba = new QLabel("Osoba odpowiedzialna:", group);
    auto* termin = new QLabel("Planowany termin wykonania:", group);
    auto* budzet = new QLabel("Planowany budżet:", group);
    auto* zl = unitLabel(group);
    grid->addWidget(new QLabel("Opis:", group), 0, 0, Qt::AlignTop);
    grid->addWidget(Opis, 0, 1, 1, 3);
    grid->addWidget(osoba, 1, 0);
    grid->addWidget(EOsoba1, 1, 1, 1, 2);
    grid->addWidget(SpeedButton1, 1, 3);
    grid->addWidget(termin, 2, 0);
    grid->addWidget(ETermin, 2, 1);
    grid->addWidget(budzet, 3, 0);
    grid->addWidget(EBudzet, 3, 1);
    grid->addWidget(zl, 3, 2);
    grid->setColumnStretch(1, 1);
    // What SetPatternLayout hides of the plan; only the description then remains in this group.
    m_planPersonRow = {osoba, EOsoba1, SpeedButton1, termin, ETermin, budzet, EBudzet, zl};
    return group;
}

QGroupBox* TViewNiezgodnosc::buildRealizacja()
{
    auto* group = new QGroupBox(" Realizacja działań korygujących ", this);
    auto* grid = new QGridLayout(group);
    const auto edit = [group](const QString& name) {
        auto* e = new QLineEdit(group);
        e->setObjectName(name);
        return e;
    };
    ERealizacja = edit("ERealizacja");
    EOsoba2 = personEdit("EOsoba2", &SpeedButton2, 1);
    EKoszt = edit("EKoszt");
    EWeryfikacja = edit("EWeryfikacja");
    EDoruza2 = edit("EDoruza2");
    EOsoba3 = personEdit("EOsoba3", &SpeedButton3, 2);
    grid->addWidget(new QLabel("Data realizacji:", group), 0, 0);
    grid->addWidget(ERealizacja, 0, 1);
    grid->addWidget(new QLabel("Osoba potwierdzająca realizację:", group), 1, 0);
    grid->addWidget(EOsoba2, 1, 1, 1, 2);
    grid->addWidget(SpeedButton2, 1, 3);
    grid->addWidget(new QLabel("Poniesiony koszt:", group), 2, 0);
    grid->addWidget(EKoszt, 2, 1);
    grid->addWidget(unitLabel(group), 2, 2);
    grid->addWidget(new QLabel("Data potwierdzenia skuteczności:", group), 3, 0);
    grid->addWidget(EWeryfikacja, 3, 1);
    grid->addWidget(new QLabel("Wartość ryzyka po weryfikacji:", group), 4, 0);
    grid->addWidget(EDoruza2, 4, 1);
    grid->addWidget(new QLabel("Osoba potwierdzająca skuteczność:", group), 5, 0);
    grid->addWidget(EOsoba3, 5, 1, 1, 2);
    grid->addWidget(SpeedButton3, 5, 3);
    grid->setColumnStretch(1, 1);
    return group;
}

void TViewNiezgodnosc::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildTop());
    GroupPlan = buildPlan();
    layout->addWidget(GroupPlan, 1);
    GroupRealizacja = buildRealizacja();
    layout->addWidget(GroupRealizacja);
    BOK = namedButton(this, "BOK", "OK");
    BAnuluj = namedButton(this, "BAnuluj", "Anuluj");
    layout->addLayout(buttonRow({createSuggestionButton(this)}, {BOK, BAnuluj}));
    connectCommand(BOK, &TViewNiezgodnosc::OKClick);
    // The list form takes any result but mrOk as a cancel, and nothing has been written to the
    // entry by then.
    connectCommand(BAnuluj, &QPushButton::clicked, [this] { setModalResult(mrAbort); });
    setCancelButton(BAnuluj);
}

// An empty text keeps the default caption set in buildTop. The type has no field of its own, so
// WriteDzkor stores what was given here.
void TViewNiezgodnosc::SetType(int type, const QString& text)
{
    Typ = type;
    if (!text.isEmpty())
        ENiezgodnosc->setText(text);
}

void TViewNiezgodnosc::SetPatternLayout()
{
    // Hiding alone is not enough: checkInput must not ask for the hidden date of origin, and
    // WriteDzkor must not overwrite stored values from hidden fields.
    m_compact = true;
    for (QWidget* hidden : m_planPersonRow)
        hidden->hide();
    for (QWidget* hidden : std::initializer_list<QWidget*>{LData, EData, GroupRealizacja, LPzp, EPzp, LMop, EMop})
        hidden->hide();
    // The form shrinks by the preferred height of the hidden group and 75 more: a height of 452
    // with a hint of 200 gives 177.
    resize(width(), height() - GroupRealizacja->sizeHint().height() - 75);
}

bool TViewNiezgodnosc::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // The position in this list is the person index, so the order must match OsobaId, the
        // captions and the edits in SpeedButtonClick.
        const QList<QObject*> persons{EOsoba1, EOsoba2, EOsoba3};
        if (const int person = int(persons.indexOf(watched)); person >= 0) {
            runCommand([this, person] { SpeedButtonClick(person); });
            // The press is consumed here, so the field itself does not handle it as well.
            return true;
        }
    }
    return FormBase::eventFilter(watched, event);
}

void TViewNiezgodnosc::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    // Filling waits for the first show so that NewEntry and the type can be set after
    // construction. A later show must not fill again, or it would overwrite what the user has
    // typed.
    if (!m_shown)
        runCommand([this] { FormShow(); });
    m_shown = true;
}

TSetOfDzkor* TViewNiezgodnosc::entrySet() const
{
    // The caller's set goes before the hazard's own. With neither, the result is null and callers
    // must cope with it.
    if (Set)
        return Set;
    return Zagr ? &Zagr->DzialaniaKor : nullptr;
}

TDzkor* TViewNiezgodnosc::findEntry() const
{
    // Searches by id at every call and returns a pointer into the set, so writing through it
    // changes the caller's data directly. Null when no entry has the id.
    TSetOfDzkor* set = entrySet();
    for (int i = 0; set && i < set->Count; ++i)
        if (set->Items[i].Id_dzkor == Id_dzkor)
            return &set->Items[i];
    return nullptr;
}

void TViewNiezgodnosc::FormShow()
{
    if (NewEntry) {
        // NewEntry decides alone; an existing entry that is not found leaves the fields as they
        // were built.
        showNew();
    } else if (const TDzkor* entry = findEntry()) {
        showExisting(*entry);
    }
}

void TViewNiezgodnosc::showNew()
{
    double risk = 0.0;
    // The risk at origin is taken from the record's current assessment; "0" stands in when it has
    // none.
    EDoruza1->setText(recordRisk(Zagr, risk) ? DzkorNumberText(risk) : QStringLiteral("0"));
    EData->setText(dateText(currentDateValue()));
    Opis->clear();
    for (QLineEdit* e : {ETermin, ERealizacja, EWeryfikacja, EOsoba1, EOsoba2, EOsoba3})
        e->clear();
    EDoruza2->setText("0");
    EBudzet->setText(DzkorNumberText(0.0));
    EKoszt->setText(DzkorNumberText(0.0));
}

void TViewNiezgodnosc::showExisting(const TDzkor& entry)
{
    EDoruza1->setText(DzkorNumberText(entry.Doruza1));
    double risk = 0.0;
    // An entry not yet verified is offered the record's current risk, which OK stores unless the
    // user changes it. Without any assessment the field stays empty and is stored as 0.
    if (entry.Doruza2 > 0)
        EDoruza2->setText(DzkorNumberText(entry.Doruza2));
    else if (recordRisk(Zagr, risk))
        EDoruza2->setText(DzkorNumberText(risk));
    // An entry may hold the id of its first person without the name; the names are then loaded
    // into the whole set, not just into this entry.
    if (entry.Osoba1.isEmpty() && entry.Id_osoba1 > 0) {
        TPracownikSession employees(currentFirmId());
        if (employees.Opened)
            employees.LoadDzkorPracownik(entrySet());
    }
    // Looked up again because the set was handed out for loading just above. FormShow has already
    // found the entry, so the id is in the set.
    const TDzkor& shown = *findEntry();
    EOsoba1->setText(shown.Osoba1);
    EOsoba2->setText(shown.Osoba2);
    EOsoba3->setText(shown.Osoba3);
    OsobaId = {shown.Id_osoba1, shown.Id_osoba2, shown.Id_osoba3};
    EData->setText(dateText(shown.Data));
    ETermin->setText(dateText(shown.Termin));
    ERealizacja->setText(dateText(shown.Realizacja));
    EWeryfikacja->setText(dateText(shown.Weryfikacja));
    // A cause missing from the list leaves the field empty, and WriteDzkor then keeps the stored
    // cause.
    if (const int cause = Przyczyna->findText(shown.Przyczyna, Qt::MatchExactly); cause >= 0)
        Przyczyna->setCurrentIndex(cause);
    Opis->setPlainText(shown.OpisDzialania);
    EBudzet->setText(DzkorNumberText(shown.Budzet));
    EKoszt->setText(DzkorNumberText(shown.Koszt));
}

void TViewNiezgodnosc::SpeedButtonClick(int person)
{
    if (Pracownicy.isEmpty()) {
        informationBox("Brak zdefiniowanych pracowników.", "Informacja", this);
        return;
    }
    static const QStringList captions{"Osoby odpowiedzialne za zaplanowane działania korygujące",
                                      "Osoby potwierdzające realizację działań korygujących",
                                      "Osoby potwierdzające wykonanie działań korygujących"};
    TViewListaPracownikow picker(this, &Pracownicy);
    picker.setWindowTitle(captions.at(person));
    if (picker.ShowModal() != mrOk)
        return;
    // The name shown and the id stored change together, and only after OK in the picker, so a
    // cancel keeps the previous person.
    const std::array<QLineEdit*, 3> edits{EOsoba1, EOsoba2, EOsoba3};
    edits[person]->setText(picker.ChosenName);
    OsobaId[person] = picker.ChosenId;
}

bool TViewNiezgodnosc::checkInput()
{
    // The date of origin is required only where the user can see it.
    if (!m_compact && EData->text().isEmpty()) {
        messageBox("Brak wypełnionej daty powstania niezgodności.", "Informacja", MsgButtons::Ok, MsgIcon::Information,
                   this);
        return false;
    }
    struct Field {
        QLineEdit* edit;
        QString label;
        bool date;
    };
    const QList<Field> fields{
        {EDoruza1, "Wartość ryzyka", false},
        {EData, "Data powstania", true},
        {ETermin, "Planowany termin wykonania", true},
        {EBudzet, "Planowany budżet", false},
        {ERealizacja, "Data realizacji", true},
        {EKoszt, "Poniesiony koszt", false},
        {EWeryfikacja, "Data potwierdzenia skuteczności", true},
        {EDoruza2, "Wartość ryzyka po weryfikacji", false},
    };
    for (const Field& field : fields) {
        // Hidden fields are skipped, since the user could not correct them, and so are empty ones,
        // which WriteDzkor reads as 0 or as no date. isVisibleTo also counts a field as hidden
        // when its group is.
        if (!field.edit->isVisibleTo(this) || field.edit->text().trimmed().isEmpty())
            continue;
        double value = 0.0;
        const bool ok = field.date ? ParseDzkorDate(field.edit->text(), value) : textToFloat(field.edit->text(), value);
        if (!ok) {
            informationBox(QStringLiteral("Pole \"%1\" nie zawiera poprawnej %2.")
                               .arg(field.label, field.date ? QStringLiteral("daty") : QStringLiteral("liczby")),
                           "Informacja", this);
            // The first field that cannot be read gets the focus and ends the check, so the user
            // sees one message at a time.
            field.edit->setFocus();
            return false;
        }
    }
    return true;
}

void TViewNiezgodnosc::addCause()
{
    const QString cause = Przyczyna->currentText();
    if (!Przyczyny || cause.isEmpty())
        return;
    // The search relies on the list being sorted, and inserting at the found place keeps it so:
    // "B" goes between "A" and "C", and a cause already there is not added twice. The list is the
    // caller's, so the next editor opened with it offers the new cause.
    const auto at = std::lower_bound(Przyczyny->begin(), Przyczyny->end(), cause);
    if (at == Przyczyny->end() || *at != cause)
        Przyczyny->insert(at, cause);
}

void TViewNiezgodnosc::OKClick()
{
    // A failed check keeps the form open, with neither the causes nor the entry touched.
    if (!checkInput())
        return;
    if (Zagr) {
        addCause();
        // A new entry is filled in completely before it is added; an existing one is overwritten
        // where it stands in the set.
        if (NewEntry) {
            TDzkor entry;
            WriteDzkor(entry);
            if (TSetOfDzkor* set = entrySet())
                set->Add(&entry);
        } else if (TDzkor* entry = findEntry()) {
            WriteDzkor(*entry);
        }
    }
    setModalResult(mrOk);
}

void TViewNiezgodnosc::WriteDzkor(TDzkor& entry)
{
    // An empty or unreadable number counts as 0; checkInput has already refused unreadable text in
    // the visible fields.
    const auto number = [](const QLineEdit* edit) {
        double value = 0.0;
        return textToFloat(edit->text(), value) ? value : 0.0;
    };
    // A date whose text was not edited keeps its stored value, time of day included.
    const auto date = [](const QLineEdit* edit, double& stored) {
        // The shown text has no time, so parsing it again would drop the time that a verification
        // stores. A cleared field differs from the stored date's text and parses as 0, which
        // removes the date.
        double value = 0.0;
        if (edit->text() != dateText(stored) && ParseDzkorDate(edit->text(), value))
            stored = value;
    };
    entry.Id_dzkor = Id_dzkor;
    entry.Id_zagr = Id_zagr;
    // A negative template key marks an entry bound to no template: both keys become 0, and the
    // list shows such entries for every hazard.
    entry.Id_gzagr = Id_gzagr < 0 ? 0 : Id_gzagr;
    entry.Id_profil = Id_gzagr < 0 ? 0 : Id_profil;
    // A new entry in state 0 gets state 2 and keeps it through later edits, while an entry in any
    // other state becomes 3. An entry loaded with state 1, for instance, ends as 3.
    entry.Stan = (NewEntry && entry.Stan == 0) || entry.Stan == 2 ? 2 : 3;
    entry.TypNiezgodnosci = Typ;
    // A field the layout hides keeps what is stored; a new entry still takes its date of origin.
    if (!m_compact || NewEntry)
        date(EData, entry.Data);
    // The risk at origin stays visible in the compact layout as well, so it is written in both.
    entry.Doruza1 = number(EDoruza1);
    if (!m_compact) {
        date(ETermin, entry.Termin);
        date(EWeryfikacja, entry.Weryfikacja);
        date(ERealizacja, entry.Realizacja);
        entry.Koszt = number(EKoszt);
        entry.Budzet = number(EBudzet);
        entry.Doruza2 = number(EDoruza2);
        entry.Id_osoba1 = OsobaId[0];
        entry.Id_osoba2 = OsobaId[1];
        entry.Id_osoba3 = OsobaId[2];
        // An empty name field leaves the stored name, while the ids above are copied in any case.
        const std::array<QString*, 3> names{&entry.Osoba1, &entry.Osoba2, &entry.Osoba3};
        const std::array<QLineEdit*, 3> edits{EOsoba1, EOsoba2, EOsoba3};
        for (int i = 0; i < 3; ++i)
            if (!edits[i]->text().isEmpty())
                *names[i] = edits[i]->text();
    }
    // An empty description changes neither of the two stored texts.
    if (!Opis->toPlainText().isEmpty()) {
        entry.OpisDzialania = Opis->toPlainText();
        // An entry under a profile takes the profile's name as its short text; any other takes its
        // description, cut to the width of the field.
        entry.Tekst = entry.Id_profil > 0 ? EProfil->text() : DzkorShortText(entry.OpisDzialania);
    }
    // This may be a typed text that is not in the list; an empty field keeps the stored cause.
    if (!Przyczyna->currentText().isEmpty())
        entry.Przyczyna = Przyczyna->currentText();
}
