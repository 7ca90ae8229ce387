/*
 * Drives one window with two uses, chosen on first show by whether Params carries a profile id.
 * With a profile it is a card-printing wizard of up to four pages: authors, descriptions,
 * employees and, if the option is on, a title page. Without one it is the company's employee file
 * with add, change, delete and text import. The grid shows employees through raw pointers into
 * m_employees, so the two must change together. Title page data lives in Ocena, is filled from the
 * register's messages or the fields, and goes to the card together with Params.
 */
#include "workplaces/Pracownicy.h"

#include "components/DrawGridEx.h"
#include "data/NazwaOpis.h"
#include "data/Ocena.h"
#include "data/OcenaSession.h"
#include "data/Options.h"
#include "data/Pracownik.h"
#include "data/PracownikSession.h"
#include "data/ProfSession.h"
#include "data/RiskStore.h"
#include "platform/db/Table.h"
#include "platform/gui/Application.h"
#include "platform/gui/Colours.h"
#include "platform/gui/Controls.h"
#include "platform/gui/MainWindowLink.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/gui/WindowOpening.h"
#include "platform/report/QuickRep.h"
#include "platform/system/DateTime.h"
#include "platform/system/Paths.h"
#include "registers/OcenyRyzyka.h"
#include "registers/RaportUniversal.h"
#include "reports/RaportStanKarta.h"
#include "reports/RaportSzczegKarta.h"
#include "reports/ReportRecords.h"
#include "workplaces/EdycjaPrac.h"
#include "workplaces/EmployeeImport.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Longest remark, in characters, that the title page keeps; both the edit handler and CollectOcena
// cut to it.
constexpr int OpisWidth = 128;

QPlainTextEdit* memo(QWidget* parent, const char* name)
{
    auto* edit = new QPlainTextEdit(parent);
    edit->setObjectName(name);
    return edit;
}

QDateEdit* datePicker(QWidget* parent, const char* name)
{
    auto* picker = new QDateEdit(QDate::currentDate(), parent);
    picker->setObjectName(name);
    picker->setCalendarPopup(true);
    return picker;
}

// Builds a caption that looks like a label but stays editable: its text is collected into
// Ocena->Labels, so the user can rename the field it stands over.
QLineEdit* captionEdit(QWidget* parent, const char* name, const QString& text)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    QPalette grey = edit->palette();
    grey.setColor(QPalette::Base, colours::silver);
    // The style's grey text of a disabled field would vanish on this grey while the wizard waits
    // for a window it opened.
    grey.setColor(QPalette::Disabled, QPalette::Text, QColor(0x40, 0x40, 0x40));
    edit->setPalette(grey);
    return edit;
}

QString importNotesText(const std::vector<ImportNote>& notes)
{
    QString text = QStringLiteral("Nie wszystkie wiersze pliku zostaną zaimportowane w całości:\n");
    for (const ImportNote& note : notes) {
        text += note.kind == ImportNote::NoSurname
            ? QStringLiteral("wiersz %1: brak nazwiska, wiersz pominięty\n").arg(note.line)
            : QStringLiteral("wiersz %1: niepoprawna data urodzenia, data pominięta\n").arg(note.line);
    }
    return text + QStringLiteral("Czy zaimportować pozostałe dane?");
}

// AssessmentEntry's payload: the entry added or picked, valid during the message only.
const TOcena* chosenEntry(void* pointer)
{
    return static_cast<const TOcena*>(pointer);
}

} // namespace

// Reads the option afresh on each call, so a click on CBTytul changes the answer at once. Each
// card kind has its own option; without a store or options, and for other kinds, there is no title
// page.
bool TitlePageOn(int kind)
{
    const TOptions* options = RiskStore ? RiskStore->Options : nullptr;
    if (!options)
        return false;
    return (kind == pkStanCard && options->QRTytulStan) || (kind == pkSzczegCard && options->QRTytulSzczegol);
}

// Shares the width left beside the 50 pixel number column among the other columns, less a small
// margin. Width 400 with 3 columns: 350 / 2 = 175, minus 8.33, gives 166; with 4 columns 350 / 3 =
// 116, minus 6.25, gives 109. A very narrow grid gives a negative result, which SetColumnWidths
// raises to 20.
int EmployeeColumnWidth(int gridWidth, int columns)
{
    if (columns < 2)
        return 0;
    const int q = (gridWidth - 50) / (columns - 1);
    return int(q - 25.0 / columns);
}

TViewPracownik::TViewPracownik(QWidget* owner, const int& kind, TOcenaParams* params)
    : FormBase(owner, FormKind::MdiChild), Params(params), Kind(kind)
{
    setObjectName("ViewPracownik");
    buildUi();
    setWindowTitle("Pracownicy");
    setMinimumSize(410, 466);
    // The minimum set above wins over this width: the form asks for 350 and gets 410.
    resize(350, 466);
    placeOnMainWindow();
}

TViewPracownik::~TViewPracownik()
{
    // Params can outlive the form, so its pointer to the form's own profile set is cleared before
    // that set is destroyed. A set supplied by the caller is left alone.
    if (Params && OwnProfNames && Params->ZagrProf == OwnProfNames.get())
        Params->ZagrProf = nullptr;
    // The form owns Params only as the employee file; in the wizard they stay with the caller.
    if (EmployeeFile)
        delete Params;
}

// Builds all four pages up front, so any method may touch any page's fields whichever page is
// showing. The wizard buttons only ask SetStep for the neighbouring step, and SetStep refuses
// numbers outside 1 to 4.
void TViewPracownik::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    Pages = new QStackedWidget(this);
    Pages->setObjectName("Pages");
    Pages->addWidget(TS_Summary = buildAuthorsPage());
    Pages->addWidget(TS_Opisy = buildDescriptionsPage());
    Pages->addWidget(Spep_1 = buildEmployeesPage());
    Pages->addWidget(Spep_2 = buildTitlePage());
    layout->addWidget(Pages, 1);
    auto* bar = new QHBoxLayout;
    BWstecz = namedButton(this, "BWstecz", "<< Wstecz");
    BWstecz->setEnabled(false);
    BDalej = namedButton(this, "BDalej", "Dalej >>");
    BDrukuj = namedButton(this, "BDrukuj", "Drukuj");
    BUserSugest = createSuggestionButton(this);
    BZamknij = namedButton(this, "BZamknij", "Zamknij");
    for (QPushButton* b : {BWstecz, BDalej, BDrukuj, BUserSugest, BZamknij})
        bar->addWidget(b);
    layout->addLayout(bar);
    connectCommand(BWstecz, &QPushButton::clicked, [this] { SetStep(Step - 1); });
    connectCommand(BDalej, &QPushButton::clicked, [this] { SetStep(Step + 1); });
    connectCommand(BDrukuj, &TViewPracownik::BDrukujClick);
    connectCommand(BZamknij, &QPushButton::clicked, [this] { close(); });
}

QWidget* TViewPracownik::buildAuthorsPage()
{
    auto* page = new QWidget(this);
    page->setObjectName("TS_Summary");
    auto* layout = new QVBoxLayout(page);
    auto* group = new QGroupBox(" Opracowanie karty przez: ", page);
    auto* inner = new QVBoxLayout(group);
    RBOpracowal = new QRadioButton("Kartę opracował", group);
    RBOpracowal->setObjectName("RBOpracowal");
    RBOpracowal->setChecked(true);
    E_Opracowal = new QLineEdit(group);
    E_Opracowal->setObjectName("E_Opracowal");
    RBZespol = new QRadioButton("Kartę opracował zespół w składzie", group);
    RBZespol->setObjectName("RBZespol");
    M_Opracowali = memo(group, "M_Opracowali");
    // Set by hand because the radio button was checked before its signal was connected, so the
    // handler below has not run yet.
    M_Opracowali->setEnabled(false);
    inner->addWidget(RBOpracowal);
    inner->addWidget(new QLabel("Imię i nazwisko osoby opracowującej kartę:", group));
    inner->addWidget(E_Opracowal);
    inner->addWidget(RBZespol);
    inner->addWidget(new QLabel("Lista osób, które opracowywały kartę:", group));
    inner->addWidget(M_Opracowali, 1);
    layout->addWidget(new QLabel("Opracowanie wydruku", page));
    layout->addWidget(group, 1);
    // The two radio buttons exclude each other, so watching one is enough to keep exactly one of
    // the author fields enabled.
    connect(RBOpracowal, &QRadioButton::toggled, this, [this](bool one) {
        E_Opracowal->setEnabled(one);
        M_Opracowali->setEnabled(!one);
    });
    return page;
}

QWidget* TViewPracownik::buildDescriptionsPage()
{
    auto* page = new QWidget(this);
    page->setObjectName("TS_Opisy");
    auto* layout = new QVBoxLayout(page);
    auto* tabs = new QTabWidget(page);
    MOpis = memo(tabs, "MOpis");
    MLokal = memo(tabs, "MLokal");
    MPrzed = memo(tabs, "MPrzed");
    MWTrakt = memo(tabs, "MWTrakt");
    MPo = memo(tabs, "MPo");
    tabs->addTab(MOpis, "Opis stanowiska");
    tabs->addTab(MLokal, "Opis lokalizacji");
    tabs->addTab(MPrzed, "Czynności przed pracą");
    tabs->addTab(MWTrakt, "Czynności w trakcie pracy");
    tabs->addTab(MPo, "Czynności po pracy");
    layout->addWidget(tabs, 1);
    BZapiszOpisy = namedButton(page, "BZapiszOpisy", "Zapisz zmiany w opisach");
    layout->addWidget(BZapiszOpisy);
    connectCommand(BZapiszOpisy, &TViewPracownik::BZapiszOpisyClick);
    return page;
}

QWidget* TViewPracownik::buildEmployeesPage()
{
    auto* page = new QWidget(this);
    page->setObjectName("Spep_1");
    auto* layout = new QVBoxLayout(page);
    DrawPrac = new TDrawGridEx(page);
    DrawPrac->setObjectName("DrawPrac");
    // One header row and one data row. The grid keeps a blank data row even when there are no
    // employees, and the add and delete code relies on it.
    DrawPrac->SetCount(3, 2);
    DrawPrac->FSetFixedRows(1);
    DrawPrac->FSetFixedCols(1);
    DrawPrac->setOptions(DrawPrac->options() | goRowSelect);
    DrawPrac->FSetColSort(true);
    DrawPrac->Loaded();
    // Lets eventFilter see the viewport's own resizes, which need not come with a resize of the
    // form.
    DrawPrac->viewport()->installEventFilter(this);
    // A double click is a shortcut for the change button and obeys its enabled state, so it does
    // nothing on a list where changing is switched off.
    DrawPrac->OnDblClick = [this](QObject*) {
        if (BZmien->isEnabled())
            runCommand([this] { BZmienClick(); });
    };
    layout->addWidget(DrawPrac, 1);
    auto* buttons = new QHBoxLayout;
    BDodaj = namedButton(page, "BDodaj", "Dodaj");
    BZmien = namedButton(page, "BZmien", "Zmień");
    BUsun = namedButton(page, "BUsun", "Usuń");
    BDrukujListe = namedButton(page, "BDrukujListe", "Drukuj listę");
    BImport = namedButton(page, "BImport", "Import z pliku tekstowego");
    // Import belongs to the employee file only; FormShow brings the button back there.
    BImport->hide();
    for (QPushButton* b : {BDodaj, BZmien, BUsun, BDrukujListe, BImport})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connectCommand(BDodaj, &TViewPracownik::BDodajClick);
    connectCommand(BZmien, &TViewPracownik::BZmienClick);
    connectCommand(BUsun, &TViewPracownik::BUsunClick);
    connectCommand(BDrukujListe, &TViewPracownik::BDrukujListeClick);
    connectCommand(BImport, &TViewPracownik::BImportClick);
    return page;
}

QWidget* TViewPracownik::buildTitlePage()
{
    auto* page = new QWidget(this);
    page->setObjectName("Spep_2");
    auto* grid = new QGridLayout(page);
    DateDone = datePicker(page, "DateDone");
    grid->addWidget(new QLabel("Data wykonania raportu:", page), 0, 0);
    grid->addWidget(DateDone, 0, 1);
    LWydzial = captionEdit(page, "LWydzial", "Wydział");
    LHala = captionEdit(page, "LHala", "Hala");
    LMaszyna = captionEdit(page, "LMaszyna", "Maszyna");
    EWydzial = new QLineEdit(page);
    EWydzial->setObjectName("EWydzial");
    EHala = new QLineEdit(page);
    EHala->setObjectName("EHala");
    EMaszyna = new QLineEdit(page);
    EMaszyna->setObjectName("EMaszyna");
    // Row 0 holds the report date. The three caption and value pairs take rows 1 to 6, and the
    // later items follow on, which puts the buttons on row 12.
    int row = 1;
    for (auto [caption, value] : {std::pair{LWydzial, EWydzial}, {LHala, EHala}, {LMaszyna, EMaszyna}}) {
        grid->addWidget(caption, row++, 0, 1, 2);
        grid->addWidget(value, row++, 0, 1, 2);
    }
    grid->addWidget(new QLabel("Ocenę ryzyka przeprowadzono w dniach", page), row++, 0, 1, 2);
    DateOd = datePicker(page, "DateOd");
    DateDo = datePicker(page, "DateDo");
    auto* period = new QHBoxLayout;
    period->addWidget(new QLabel("Od", page));
    period->addWidget(DateOd);
    period->addWidget(new QLabel("Do", page));
    period->addWidget(DateDo);
    grid->addLayout(period, row++, 0, 1, 2);
    grid->addWidget(new QLabel("Dodatkowe informacje:", page), row++, 0, 1, 2);
    Opis = memo(page, "Opis");
    grid->addWidget(Opis, row++, 0, 1, 2);
    CBTytul = new QCheckBox(page);
    CBTytul->setObjectName("CBTytul");
    grid->addWidget(CBTytul, row++, 0, 1, 2);
    BWybierzTytul = namedButton(page, "BWybierzTytul", "Wybierz stronę tytułową");
    BDodajRejestr = namedButton(page, "BDodajRejestr", "Dodaj do rejestru ocen");
    grid->addWidget(BWybierzTytul, row, 0);
    grid->addWidget(BDodajRejestr, row, 1);
    // QPlainTextEdit has no length limit of its own, so longer text is cut here: 130 characters
    // become 128. Setting the text fires this signal again, but the second pass finds 128 and
    // stops.
    connectCommand(Opis, &QPlainTextEdit::textChanged, [this] {
        if (Opis->toPlainText().size() > OpisWidth) {
            Opis->setPlainText(Opis->toPlainText().left(OpisWidth));
            // Replacing the text puts the cursor at the start; without this, typing at the limit
            // would go on from there.
            Opis->moveCursor(QTextCursor::End);
        }
    });
    // The clicked signal comes from the user only, so setChecked in FormShow does not write the
    // option back.
    connectCommand(CBTytul, &QCheckBox::clicked, [this] { CBTytulClick(); });
    connectCommand(BWybierzTytul, &TViewPracownik::BWybierzTytulClick);
    connectCommand(BDodajRejestr, &TViewPracownik::BDodajRejestrClick);
    return page;
}

// Loads the data on the first show only; later shows keep what the user has entered. Without
// Params there is nothing to work on, and the window closes itself.
void TViewPracownik::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    if (!Params) {
        close();
        return;
    }
    runCommand([this] { FormShow(); });
}

// Sets the window up for one of its two uses. A nonzero profile id starts the wizard at step 1
// with that profile's employees; zero turns the window into the employee file with the wizard
// buttons hidden.
void TViewPracownik::FormShow()
{
    const HourglassCursor hourglass;
    const TOptions* options = RiskStore ? RiskStore->Options : nullptr;
    if (Kind == pkStanCard) {
        CBTytul->setText("Drukuj tytułową stronę na stanowiskowej karcie oceny ryzyka");
        CBTytul->setChecked(options && options->QRTytulStan);
    } else if (Kind == pkSzczegCard) {
        CBTytul->setText("Drukuj tytułową stronę na szczegółowej karcie oceny ryzyka");
        CBTytul->setChecked(options && options->QRTytulSzczegol);
    } else {
        CBTytul->hide();
    }
    if (Params->Id_profil != 0) {
        LoadProfilPracownicy();
        // ShowOcena reveals the print button, so it has to come before SetStep, which decides
        // whether that button is seen on the first page.
        ShowOcena();
        SetStep(1);
    } else {
        // Must be set before loading: LoadPracownicy takes the column count from it, and FillRow
        // uses it to decide whether to write the profile name.
        EmployeeFile = true;
        BDrukuj->hide();
        BImport->show();
        LoadAllPracownicy();
        BWstecz->hide();
        BDalej->hide();
        Pages->setCurrentWidget(Spep_1);
    }
    // Looked up after the branch above, since in the employee file the profile set may exist only
    // once loading has built it. If the profile is not found, the description fields stay empty.
    if (const TNazwaOpis* profile = ProfileEntry(Params->Id_profil)) {
        MOpis->setPlainText(profile->Opis);
        if (const TProfOpis* texts = profile->Opisy ? profile->Opisy->Get(0) : nullptr) {
            MLokal->setPlainText(texts->Opis_Lokal);
            MPrzed->setPlainText(texts->Czynnosc_Przed);
            MWTrakt->setPlainText(texts->Czynnosc_WTrakcie);
            MPo->setPlainText(texts->Czynnosc_Zakoncz);
        }
    }
    SetColumnWidths();
}

void TViewPracownik::resizeEvent(QResizeEvent* event)
{
    FormBase::resizeEvent(event);
    SetColumnWidths();
}

// The list's page is hidden while the wizard opens: its columns follow the list when it is shown.
bool TViewPracownik::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DrawPrac->viewport() && event->type() == QEvent::Resize)
        SetColumnWidths();
    return FormBase::eventFilter(watched, event);
}

// Keeps the number column at 50 pixels and gives all others the same width, never below 20. It
// runs after each load as well as on resizes, because the column count can change from 3 to 4.
void TViewPracownik::SetColumnWidths()
{
    const int columns = DrawPrac->ColCount();
    DrawPrac->setColWidth(0, 50);
    const int width = EmployeeColumnWidth(DrawPrac->viewport()->width(), columns);
    for (int col = 1; col < columns; ++col)
        DrawPrac->setColWidth(col, std::max(20, width));
}

// Moves the wizard to page n and sets the buttons to match. With the title page on, printing is
// offered on page 4 only. With it off, page 3 is the last and printing is offered on pages 1 and
// 3.
void TViewPracownik::SetStep(int n)
{
    const bool title = TitlePageOn(Kind);
    BWstecz->setEnabled(title);
    BDalej->setEnabled(title);
    BDrukuj->setVisible(!title);
    // Stops a repeated or out of range step, such as 0 or 5, from changing the page.
    if (n == Step || n < 1 || n > 4)
        return;
    Step = n;
    switch (n) {
    case 1:
        Pages->setCurrentWidget(TS_Summary);
        BWstecz->setEnabled(false);
        BDalej->setEnabled(true);
        setWindowTitle("Wydruk karty oceny - Opracowanie");
        break;
    case 2:
        Pages->setCurrentWidget(TS_Opisy);
        BWstecz->setEnabled(true);
        BDalej->setEnabled(true);
        BDrukuj->hide();
        setWindowTitle("Wydruk karty oceny - Opisy");
        break;
    case 3:
        Pages->setCurrentWidget(Spep_1);
        BWstecz->setEnabled(true);
        // Page 4 can be reached only while the title page is switched on.
        BDalej->setEnabled(title);
        BDrukuj->setVisible(!title);
        setWindowTitle("Wydruk karty oceny - Pracownicy");
        break;
    default:
        Pages->setCurrentWidget(Spep_2);
        BWstecz->setEnabled(true);
        BDalej->setEnabled(false);
        setWindowTitle("Wydruk karty oceny - Strona tytułowa");
        BDrukuj->setVisible(!(Params && Params->Id_profil == 0));
        break;
    }
}

// Finds a profile by id in the set that Params points to, or returns null if there are no Params,
// no set or no match. The result points into the set itself, so changes made through it are seen
// by everything else using that set.
TNazwaOpis* TViewPracownik::ProfileEntry(int idProfil) const
{
    const TSetOfZagrProf* set = Params ? Params->ZagrProf : nullptr;
    for (int i = 0; set && i < set->ProfCount; ++i) {
        TNazwaOpis* profile = set->ProfNames[std::size_t(i)].get();
        if (profile && profile->Id == idProfil)
            return profile;
    }
    return nullptr;
}

QString TViewPracownik::ProfileName(int idProfil) const
{
    const TNazwaOpis* profile = ProfileEntry(idProfil);
    return profile ? profile->Nazwa : QString();
}

// Stores one employee: kind 0 adds, 2 changes and 3 deletes. It touches the table only, and the
// callers update the grid and m_employees after it returns true. The result is false when the
// session does not open or the write fails.
bool TViewPracownik::SavePracownik(int kind, TPracownik* employee)
{
    TPracownikSession employees(currentFirmId());
    bool done = false;
    if (employees.Opened) {
        if (kind == 3) {
            employees.DeletePracownik(0, employee->Id_prac);
            done = true;
        } else {
            done = employees.WritePracownik(employee, kind == 0);
        }
        // Tasks are marked as stored only after a successful write; a deleted employee has none
        // left to mark.
        if (done && kind != 3)
            MarkTasksStored(*employee);
        EnableEmployeeCommands(employees.Table->RecordCount() > 0);
    }
    return done;
}

void TViewPracownik::EnableEmployeeCommands(bool any)
{
    BUsun->setEnabled(any);
    BZmien->setEnabled(any);
}

// Loads every employee of the company with their profile names. It also runs again after an
// import, so the widening and the building of the profile set are each guarded against repetition.
void TViewPracownik::LoadAllPracownicy()
{
    // The window may grow once only; otherwise each import would widen it by another 128 pixels.
    // The minimum width goes from 410 to 538.
    if (!m_grown) {
        m_grown = true;
        // The fourth column and the import button need the room.
        setMinimumWidth(minimumWidth() + 128);
        resize(width() + 128, height());
        // Shown already: its frame in the work area does not follow the form by itself.
        if (QMdiSubWindow* frame = subWindow())
            frame->resize(frame->width() + 128, frame->height());
    }
    // A set that came with Params is used as it is. Otherwise the form builds its own and lends it
    // to Params, and must take the pointer back before destroying the set.
    if (!Params->ZagrProf) {
        OwnProfNames = std::make_unique<TSetOfZagrProf>();
        TProfSession profiles(currentFirmId(), true);
        if (profiles.Opened) {
            int count = 0;
            TNazwaOpis** names = profiles.GetNazwaOpis(&count);
            OwnProfNames->AddProfNames(names, count);
            // Frees the array alone; the entries it pointed to have been passed to AddProfNames.
            delete[] names;
        }
        // Has to be in place before the employees are loaded, because FillRow finds the profile
        // names through Params. An unopened session leaves an empty set and blank names.
        Params->ZagrProf = OwnProfNames.get();
    }
    LoadPracownicy(QString());
}

void TViewPracownik::LoadProfilPracownicy()
{
    LoadPracownicy(QStringLiteral("Id_profil = %1").arg(Params->Id_profil));
}

// Rebuilds the whole list from the table; an empty filter means all employees. The grid is held
// from before the old records go until the new rows are filled and sorted.
void TViewPracownik::LoadPracownicy(const QString& filter)
{
    const int columns = EmployeeFile ? 4 : 3;
    DrawPrac->Hold();
    // Frees the employees that the old cells still point to, so no cell's Data may be used until
    // its row is filled again.
    m_employees.clear();
    TPracownikSession employees(currentFirmId());
    int n = 0;
    if (employees.Opened) {
        if (!filter.isEmpty()) {
            employees.Table->SetFilter(filter);
            employees.Table->SetFiltered(true);
        }
        employees.Table->First();
        n = employees.Table->RecordCount();
    }
    // Five employees need 6 rows with the header; none still gives 2, the header and a blank row.
    DrawPrac->SetCount(columns, n > 0 ? n + 1 : 2);
    DrawPrac->FSetFixedRows(1);
    DrawPrac->FSetFixedCols(1);
    const QStringList titles{"Lp.", "Nazwisko", "Imię", "Nazwa profilu"};
    for (int col = 0; col < columns; ++col)
        DrawPrac->FGetCell(col, 0)->Text = titles[col];
    for (int row = 1; row <= n; ++row) {
        // Reading the current row moves the table on.
        std::unique_ptr<TPracownik> employee(employees.GetPracownik(0));
        // A record that cannot be read leaves its row without an employee instead of ending the
        // load.
        if (!employee)
            continue;
        FillRow(row, employee.get());
        m_employees.push_back(std::move(employee));
    }
    EnableEmployeeCommands(n > 0);
    DrawPrac->SortCol(0, -2, 0);
    DrawPrac->Set();
    SetColumnWidths();
}

// Ties a row to its employee in two ways: the Tag in column 0 holds the id that FindTag searches
// for, and the Data in column 1 holds the record itself. The cell does not own the record;
// m_employees does.
void TViewPracownik::FillRow(int row, TPracownik* employee)
{
    DrawPrac->FGetCell(0, row)->Tag = employee->Id_prac;
    TCell* surname = DrawPrac->FGetCell(1, row);
    surname->Text = employee->Nazwisko;
    surname->Data = employee;
    DrawPrac->FGetCell(2, row)->Text = employee->Imie;
    if (EmployeeFile)
        DrawPrac->FGetCell(3, row)->Text = ProfileName(employee->Id_profil);
    DrawPrac->invalidateRow(row);
}

// Takes the employee from the row's cell, not from a position in m_employees, which is kept in
// load order and is not indexed by row. Returns null on the header, with no row selected, or on a
// blank row.
TPracownik* TViewPracownik::CurrentEmployee() const
{
    if (DrawPrac->row() < 1)
        return nullptr;
    return static_cast<TPracownik*>(DrawPrac->FGetCell(1, DrawPrac->row())->Data);
}

// Sorts first and searches afterwards, since sorting can move the row. An id that is not found
// leaves the selection as it was.
void TViewPracownik::SelectEmployee(int idPrac)
{
    DrawPrac->SortCol(0, -2, 0);
    const int row = DrawPrac->FindTag(0, idPrac);
    if (row > 0)
        DrawPrac->setRow(row);
}

// Adds an employee in a fixed order: edit, store, then show. Cancelling or a failed write drops
// the new record before the grid has seen it.
void TViewPracownik::BDodajClick()
{
    auto employee = std::make_unique<TPracownik>();
    // In the wizard a new employee belongs to the profile being printed, and the profile choice in
    // the editor is disabled to keep it so.
    if (!EmployeeFile)
        employee->Id_profil = Params->Id_profil;
    TViewEdycjaPracownik editor(this, Params, employee.get(), 0);
    editor.BWybor->setEnabled(EmployeeFile);
    if (editor.ShowModal() != mrOk)
        return;
    if (!SavePracownik(0, employee.get())) {
        writeErrorBox(this);
        return;
    }
    DrawPrac->Hold();
    int row = 1;
    // An empty list still has its blank row, which is reused. With 3 employees the grid has 4
    // rows, AddRow makes 5, and the new employee goes into row 4.
    if (DrawPrac->FGetCell(1, 1)->Data) {
        DrawPrac->AddRow();
        row = DrawPrac->RowCount() - 1;
    }
    FillRow(row, employee.get());
    // Taken before the move below, after which employee is null. The record stays at the same
    // address, so the pointer already in the cell remains valid.
    const int id = employee->Id_prac;
    m_employees.push_back(std::move(employee));
    SelectEmployee(id);
    DrawPrac->Set();
}

void TViewPracownik::BZmienClick()
{
    TPracownik* employee = CurrentEmployee();
    if (!employee)
        return;
    // The editor is given the list's own record, not a copy, so the cells can be refreshed from
    // that record afterwards.
    TViewEdycjaPracownik editor(this, Params, employee, 2);
    editor.BWybor->setEnabled(EmployeeFile);
    if (editor.ShowModal() != mrOk)
        return;
    if (!SavePracownik(2, employee)) {
        writeErrorBox(this);
        return;
    }
    // Searched by id instead of assuming that the row selected before the editor opened is still
    // the right one.
    const int row = DrawPrac->FindTag(0, employee->Id_prac);
    if (row > 0) {
        DrawPrac->FGetCell(1, row)->Text = employee->Nazwisko;
        DrawPrac->FGetCell(2, row)->Text = employee->Imie;
        // If the profile is not in the loaded set, the old name stays rather than being replaced
        // by an empty one.
        if (EmployeeFile && ProfileEntry(employee->Id_profil))
            DrawPrac->FGetCell(3, row)->Text = ProfileName(employee->Id_profil);
    }
    SelectEmployee(employee->Id_prac);
}

void TViewPracownik::BUsunClick()
{
    if (!askYesNo("Czy na pewno usunąć pozycję?", "Usuwanie pracownika", MsgIcon::Question, this))
        return;
    TPracownik* employee = CurrentEmployee();
    if (!employee)
        return;
    if (!SavePracownik(3, employee)) {
        writeErrorBox(this);
        return;
    }
    // The record is freed on the next line, so from there on only the row number may be used, not
    // the employee pointer.
    const int row = DrawPrac->row();
    std::erase_if(m_employees, [employee](const auto& e) { return e.get() == employee; });
    // The last data row is blanked, not deleted, so the grid never shrinks to its header alone.
    // With Data null, CurrentEmployee finds nobody there and BDodajClick reuses the row.
    if (DrawPrac->RowCount() == 2) {
        for (int col = 0; col < DrawPrac->ColCount(); ++col) {
            TCell* cell = DrawPrac->FGetCell(col, 1);
            cell->Text.clear();
            cell->Tag = -1;
            cell->Data = nullptr;
        }
        DrawPrac->invalidateRow(1);
    } else {
        DrawPrac->DelRow(row);
    }
}

// Returns the chosen path, or an empty string when the user cancels, which the caller takes as a
// request to stop.
QString TViewPracownik::ChooseImportFile()
{
    QFileDialog dialog(this, QString(), programFolder());
    dialog.setObjectName("ImportDialog");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({"*.txt", "*.csv"});
    dialog.selectNameFilter("*.csv");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

// Writes all imported employees as new records in one transaction. Commit is reached only if every
// write succeeded, and an empty list counts as success. The session is declared before the
// transaction because the transaction works on its table.
bool TViewPracownik::WriteImported(std::vector<std::unique_ptr<TPracownik>>& employees)
{
    TPracownikSession session(currentFirmId());
    if (!session.Opened)
        return false;
    try {
        TableTransaction transaction(*session.Table);
        for (auto& employee : employees) {
            if (!session.WritePracownik(employee.get(), true))
                return false;
        }
        transaction.Commit();
    } catch (const std::exception&) {
        // A database exception becomes a plain false, so the caller reports it in the same way as
        // a refused write.
        return false;
    }
    return true;
}

// Explains the format, reads the file, lets the user decide about incomplete lines, writes the
// employees and reloads the list. Nothing is written until the notes, if there are any, have been
// accepted.
void TViewPracownik::BImportClick()
{
    informationBox("Import z pliku csv (plik tekstowy z polami oddzielonymi średnikami)\nWymagany format pliku:\n"
                   "Nazwisko;Imię;Data urodzenia;Miejsce zamieszkania;Kod pocztowy;Ulica;Nr domu;Nr mieszkania\n"
                   "Pola oprócz Nazwisko oraz Imię są opcjonalne, kolejność pól jest znacząca.",
                   "Informacja", this);
    const QString path = ChooseImportFile();
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        errorBox(QStringLiteral("Nie można odczytać pliku %1").arg(path), "Błąd", this);
        return;
    }
    EmployeeImport parsed = ParseEmployeeFile(file.readAll());
    if (!parsed.notes.empty()
        && !askYesNo(importNotesText(parsed.notes), "Import pracowników", MsgIcon::Question, this))
        return;
    bool written = false;
    {
        // The inner block ends the hourglass before an error box can open.
        const HourglassCursor hourglass;
        written = WriteImported(parsed.employees);
    }
    if (!written)
        writeErrorBox(this);
    // Params must let go of the form's own set before it is destroyed. The null also makes
    // LoadAllPracownicy build a new set, so the profile names are read again; a caller's set is
    // kept.
    if (Params->ZagrProf == OwnProfNames.get())
        Params->ZagrProf = nullptr;
    OwnProfNames.reset();
    LoadAllPracownicy();
}

void TViewPracownik::BDrukujListeClick()
{
    PrintGridList(this, DrawPrac, QStringLiteral("Lista pracowników"));
}

// Copies the description fields into the profile in memory, then stores it. The in-memory profile
// is the one in the shared set, so the texts there change even if the session does not open.
// FormShow reads the same first entry of Opisy.
void TViewPracownik::BZapiszOpisyClick()
{
    TNazwaOpis* profile = ProfileEntry(Params->Id_profil);
    if (!profile)
        return;
    profile->Opis = MOpis->toPlainText();
    // A profile may have no set of texts, or an empty one; both are created on demand before the
    // fields are copied.
    if (!profile->Opisy)
        profile->Opisy = new TSetOfProfOpis();
    TProfOpis* texts = profile->Opisy->Get(0);
    if (!texts)
        texts = profile->Opisy->Add();
    texts->Opis_Lokal = MLokal->toPlainText();
    texts->Czynnosc_Przed = MPrzed->toPlainText();
    texts->Czynnosc_WTrakcie = MWTrakt->toPlainText();
    texts->Czynnosc_Zakoncz = MPo->toPlainText();
    TProfSession profiles(currentFirmId(), false);
    if (!profiles.Opened) {
        writeErrorBox(this);
        return;
    }
    // The answer says whether the profile counts as changed, not whether it was written.
    profiles.SetNazwaOpis(*profile);
}

// Fills the title page from Ocena. With the title page off or no entry yet, the fields keep what
// they have.
void TViewPracownik::ShowOcena()
{
    if (!TitlePageOn(Kind) || !Ocena)
        return;
    BDrukuj->show();
    DateDone->setDate(dateFromValue(Ocena->Data));
    Opis->setPlainText(Ocena->Opis);
    EWydzial->setText(Ocena->Wydzial);
    EHala->setText(Ocena->Hala);
    EMaszyna->setText(Ocena->Maszyna);
    LWydzial->setText(Ocena->Labels.Wydzial);
    LHala->setText(Ocena->Labels.Hala);
    LMaszyna->setText(Ocena->Labels.Maszyna);
    DateOd->setDate(dateFromValue(Ocena->DataOd));
    DateDo->setDate(dateFromValue(Ocena->DataDo));
}

// Receives the answer of the assessment register. Entries added or picked there are handled here;
// every other message, or one without a payload, goes to the base class.
int TViewPracownik::Perform(int message, int code, void* pointer)
{
    const bool chosen = code == WindowMessage::AssessmentAdded || code == WindowMessage::AssessmentPicked;
    if (message == WindowMessage::AssessmentEntry && chosen && pointer) {
        // The lambda captures by reference and the payload ends with the message, so this work
        // must be finished before Perform returns.
        runCommand([&] { OcenaChosen(code, chosenEntry(pointer)); });
        return 0;
    }
    return FormBase::Perform(message, code, pointer);
}

// Takes over an entry from the register. An added one is tied to this profile and written first; a
// picked one is only shown.
void TViewPracownik::OcenaChosen(int code, const TOcena* entry)
{
    const HourglassCursor hourglass;
    // The payload is gone after the message, so the form keeps its own copy. It replaces Ocena
    // only at the end, so a failed write leaves the previous entry in use.
    auto copy = std::make_unique<TOcena>(*entry);
    if (code == WindowMessage::AssessmentAdded) {
        copy->Id_profil = Params->Id_profil;
        TOcenaSession register_(currentFirmId());
        if (!register_.Opened || !register_.WriteOcena(*copy)) {
            writeErrorBox(this);
            return;
        }
    }
    Ocena = std::move(copy);
    ShowOcena();
}

// Gathers the title page into Ocena, creating it if needed, and the authors into Params. An
// existing entry keeps its Id_oceny, which has no field on the page.
void TViewPracownik::CollectOcena()
{
    if (!Ocena)
        Ocena = std::make_unique<TOcena>();
    Ocena->Id_profil = Params->Id_profil;
    Ocena->Data = toDateTimeValue(DateDone->date());
    Ocena->Opis = Opis->toPlainText().left(OpisWidth);
    Ocena->Wydzial = EWydzial->text();
    Ocena->Hala = EHala->text();
    Ocena->Maszyna = EMaszyna->text();
    Ocena->DataOd = toDateTimeValue(DateOd->date());
    Ocena->DataDo = toDateTimeValue(DateDo->date());
    Ocena->Labels.Wydzial = LWydzial->text();
    Ocena->Labels.Hala = LHala->text();
    Ocena->Labels.Maszyna = LMaszyna->text();
    CollectAuthors();
}

// Passes on the author field that is enabled: AuthorKind 1 with the single name, or 2 with the
// team list as typed.
void TViewPracownik::CollectAuthors()
{
    if (RBOpracowal->isChecked()) {
        Params->AuthorKind = 1;
        Params->Authors = E_Opracowal->text();
    } else {
        Params->AuthorKind = 2;
        Params->Authors = M_Opracowali->toPlainText();
    }
}

void TViewPracownik::BWybierzTytulClick()
{
    if (!Params)
        return;
    // Opens the register for picking, preset to this profile. The choice does not come back from
    // this call but through Perform.
    int mode = TViewOceny::ModePick;
    QString name = Params->ProfilName;
    int id = Params->Id_profil;
    // The register locks this window while open and answers by WindowMessage::AssessmentEntry.
    openWindow(
        this, [&] { return new TViewOceny(this, &mode, &name, &id); }, FailureBox::Named);
}

void TViewPracownik::BDodajRejestrClick()
{
    CollectOcena();
    Ocena->Id_profil = Params->Id_profil;
    // CollectOcena keeps the id of an entry picked or added earlier; zero clears it, so the write
    // does not carry that entry's id.
    Ocena->Id_oceny = 0;
    TOcenaSession register_(currentFirmId());
    if (!register_.Opened || !register_.WriteOcena(*Ocena)) {
        writeErrorBox(this);
        return;
    }
    messageBox("Dodano wpis do rejestru ocen.", "Informacja...", MsgButtons::Ok, MsgIcon::Information, this);
}

// Writes the choice to the shared options under the current card kind. Printing follows it at
// once, while the wizard buttons follow at the next SetStep.
void TViewPracownik::CBTytulClick()
{
    TOptions* options = RiskStore ? RiskStore->Options : nullptr;
    if (!options)
        return;
    if (Kind == pkStanCard)
        options->QRTytulStan = CBTytul->isChecked();
    else if (Kind == pkSzczegCard)
        options->QRTytulSzczegol = CBTytul->isChecked();
}

// Checks that there is a real profile and that none of the lists the card needs is empty. A single
// missing one, such as PzpCount 0, stops the printing.
bool TViewPracownik::CardDataComplete() const
{
    const TSetOfZagrProf* set = Params ? Params->ZagrProf : nullptr;
    return Params && Params->Id_profil > 0 && set && !set->Zagr.empty() && set->ProfCount >= 1 && set->PzpCount >= 1
        && set->MopCount >= 1;
}

// Collects what the pages hold, checks that the card has its data, then builds the card and hands
// it to the preview.
void TViewPracownik::BDrukujClick()
{
    BDrukuj->setEnabled(false);
    // Enables the button again on every way out, including the early return below and an
    // exception; until then a second click cannot start another print.
    const auto enableAgain = qScopeGuard([this] { BDrukuj->setEnabled(true); });
    // CollectOcena gathers the authors too, so Params has them whichever branch runs.
    if (TitlePageOn(Kind))
        CollectOcena();
    else
        CollectAuthors();
    if (!CardDataComplete()) {
        informationBox("Brak danych niezbędnych do wykonania wydruku", "Informacja", this);
        return;
    }
    PrintReport(this, QStringLiteral("Błąd drukarki"), [this] {
        std::vector<std::unique_ptr<TNazwaOpis>> names;
        // Takes the employees from the grid, so the card lists them in the order on screen.
        // Surname and first name are joined into one text, and Id is -1 because these entries are
        // not stored profiles.
        for (int row = 1; row < DrawPrac->RowCount(); ++row) {
            auto name = std::make_unique<TNazwaOpis>();
            name->Id = -1;
            name->Nazwa = DrawPrac->FGetCell(1, row)->Text + QLatin1Char(' ') + DrawPrac->FGetCell(2, row)->Text;
            names.push_back(std::move(name));
        }
        // Without a title page the card gets no entry, even if one was picked earlier.
        TOcena* entry = TitlePageOn(Kind) ? Ocena.get() : nullptr;
        TPreviewRequest request;
        if (Kind == pkSzczegCard) {
            auto card = std::make_unique<TRaportSzczeg>(this, entry, std::move(names), Params);
            // The lambda keeps a raw pointer to the card. Moving the unique_ptr into m_cards does
            // not move the card itself, so the pointer stays good as long as the form holds it.
            request.exportWord = [form = card.get()](const QString& path) { return form->ExportWord(path); };
            request.caption = QStringLiteral("Szczegółowa karta oceny ryzyka");
            m_cards.push_back(std::move(card));
        } else {
            auto card = std::make_unique<TRaportStan>(this, entry, std::move(names), Params);
            request.exportWord = [form = card.get()](const QString& path) { return form->ExportWord(path); };
            request.caption = QStringLiteral("Stanowiskowa karta oceny ryzyka");
            m_cards.push_back(std::move(card));
        }
        // The request only borrows the report; the card in m_cards owns it and has to remain there
        // while the preview uses it.
        request.report = m_cards.back()->QuickRep1.get();
        request.report->Prepare();
        request.profilId = Params->Id_profil;
        return request;
    });
}
