/*
 * Describes the main window's commands as one table and connects its rows, so that a menu action
 * and the labels listed with it start the same code. A row carries either a handler to run or a
 * factory for a window that openWindow() shows; separators and submenus are skipped when
 * connecting. connectMainCommands() builds the document menus first, then connects the rows and
 * registers the handler that opens the suggestion editor. The remaining methods are the handlers
 * themselves: archiving, starting an older edition, checking data integrity, showing reports and
 * running the assistant. They share state through RiskStore, and closeAssistant() withdraws the
 * suggestion handler because that handler captures the window.
 */
#include "shell/Main.h"

#include "companies/Firma.h"
#include "companies/KreatorExport.h"
#include "companies/KreatorImport.h"
#include "data/Options.h"
#include "data/RiskStore.h"
#include "hazards/GlobalneDOR.h"
#include "hazards/GlobalnePZP.h"
#include "hazards/GlobalneZZ.h"
#include "hazards/KatDor.h"
#include "hazards/KatZZ.h"
#include "hazards/LokalnePZP.h"
#include "hazards/SzacowanieProfil.h"
#include "hazards/ViewNDS.h"
#include "hazards/ZPM.h"
#include "hazards/ZagrOpis.h"
#include "platform/gui/Application.h"
#include "platform/gui/LinkLabel.h"
#include "platform/gui/MainWindowLink.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/gui/WindowOpening.h"
#include "platform/system/Desktop.h"
#include "registers/RejestrNiezgodnosci.h"
#include "registers/ViewOcenyAll.h"
#include "registers/ViewRejestr.h"
#include "registers/ViewZestawProfil.h"
#include "reports/ReportRecords.h"
#include "shell/About.h"
#include "shell/ConversionProgram.h"
#include "shell/Fennix.h"
#include "shell/NewInfo.h"
#include "shell/Opcje.h"
#include "shell/RiskArchiwizacja.h"
#include "shell/SendMail.h"
#include "shell/Uwagi.h"
#include "shell/Uzytkownik.h"
#include "shell/WlasciwosciArch.h"
#include "workplaces/MOP.h"
#include "workplaces/PP.h"
#include "workplaces/Pracownicy.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>
#include <QToolButton>
#include <QUrl>

#include <functional>

namespace {

// Holds the main commands locked for the life of a long command.
class CommandsLocked {
public:
    // Locking happens in the constructor, so the object must be a named local; an unnamed
    // temporary would unlock the commands again at the end of its own statement.
    explicit CommandsLocked(TViewMain* main) : m_main(main) { m_main->EnableMainCommands(false); }
    // Unlocks on every way out of the scope, early returns included. It does not restore an
    // earlier state: with two locks alive at once, the first one destroyed would enable the
    // commands while the other still runs.
    ~CommandsLocked() { m_main->EnableMainCommands(true); }
    // A copy would have its own destructor and would enable the commands too early, so copying is
    // ruled out.
    CommandsLocked(const CommandsLocked&) = delete;
    CommandsLocked& operator=(const CommandsLocked&) = delete;

private:
    // Not owned; the window must outlive the lock, because the destructor calls it.
    TViewMain* m_main;
};

// Builds the message shown when an integrity check fails. The argument is dropped into a Polish
// sentence between "struktury" and "danych", so it must be an adjective already inflected to fit:
// "fizycznej" gives "struktury fizycznej danych".
QString damagedDataText(const QString& kind)
{
    return "Bazy danych programu są uszkodzone!!!\n"
           "Dalsza poprawna praca programu będzie możliwa po przywróceniu nieuszkodzonych baz\n"
           "danych z wykonanych w programie archiwów lub po wprowadzeniu danych od nowa na \n"
           "podstawie raportu struktury danych.\n"
           "\n"
           "Bieżący raport struktury danych można zobaczyć wybierając w menu 'Narzędzia'\n"
           "pozycję 'Ostatni raport struktury "
        + kind + " danych'.";
}

} // namespace

// Returns the command table in menu order. The menu field holds either a main menu's name or the
// name of an earlier row, as "Narzdzia1" does for the tool commands, so a parent row stands before
// its children. Names are lookup keys for findChild() and must change together with their users;
// "Filmyinstruktaowe1", for example, is looked up as a menu when the video list is filled. Rows
// with neither run nor open are separators or submenus.
QList<TViewMain::MainCommand> TViewMain::mainCommands()
{
    // These five colours are shared by the buttons of related commands. Three rows, "WyborFirmy",
    // "ZZZagroeniawzorcowe1" and "Asystent1", give their own colour inline instead.
    const QColor company(30, 130, 60);
    const QColor places(150, 90, 30);
    const QColor risk(180, 40, 40);
    const QColor registers(60, 100, 120);
    const QColor help(90, 90, 90);
    // Turns a pointer to a member function without arguments into a callable that fits the run
    // field. The callable holds the raw window pointer, as the open lambdas do, so the rows must
    // not be used after the window is gone.
    const auto handler = [this](void (TViewMain::*click)()) { return [this, click] { (this->*click)(); }; };
    // clang-format off
    return {
        {.name = "Uytkownik1", .caption = "Użytkownik", .menu = "MM1", .needs = Needs::Login, .withoutCompany = true,
         .open = [this] { return new TViewUzytkownik(this); }},
        {.name = "Logowanie", .caption = "Logowanie", .menu = "MM1", .run = handler(&TViewMain::LogowanieClick)},
        {.name = "Rejestrowaniewskazwek1", .caption = "Sugestie do programu", .menu = "MM1",
         .open = [this] { return new TView_Uwagi(this); }},
        {.name = "", .caption = "-", .menu = "MM1"},
        {.name = "Archiwizacja1", .caption = "Archiwizacja", .menu = "MM1", .needs = Needs::Login,
         .withoutCompany = true, .run = handler(&TViewMain::Archiwizacja1Click)},
        {.name = "Odtworzenie1", .caption = "Odtworzenie", .menu = "MM1", .needs = Needs::Login, .withoutCompany = true,
         .open = [this] { return new TView_RiskArchiwizacja(this); }},
        {.name = "Odtworzenie2", .caption = "Odtworzenie danych bieżących", .menu = "MM1", .needs = Needs::Login,
         .withoutCompany = true, .run = handler(&TViewMain::Odtworzenie2Click)},
        {.name = "OpcjeArchiwizacji1", .caption = "Właściwości archiwizacji", .menu = "MM1", .needs = Needs::Login,
         .withoutCompany = true, .open = [this] { return new TViewWlasciwosciArch(this); }},
        {.name = "", .caption = "-", .menu = "MM1"},
        {.name = "Narzdzia1", .caption = "Narzędzia", .menu = "MM1", .needs = Needs::Login, .withoutCompany = true},
        {.name = "RunOldWersja", .caption = "Uruchom poprzednią wersję programu", .menu = "Narzdzia1",
         .run = handler(&TViewMain::RunOldWersjaClick)},
        {.name = "KonwerjaOldData", .caption = "Import danych z poprzedniej wersji programu", .menu = "Narzdzia1",
         .run = handler(&TViewMain::KonwerjaOldDataClick)},
        {.name = "Wyslijdane", .caption = "Wyślij dane sprzed konwersji", .menu = "Narzdzia1",
         .open = [this] {
             // Worked out at the moment of the click, so it follows the archive folder in force
             // then. While no options are loaded the path stays empty and ArchiveFolder() is not
             // called.
             const QString file = RiskStore->Options ? ArchiveFolder() + "Generic.zip" : QString();
             return new TViewSendMail(this, file);
         }},
        {.name = "N5", .caption = "-", .menu = "Narzdzia1"},
        {.name = "Sprawdintegralnodanych1", .caption = "Sprawdź integralność danych", .menu = "Narzdzia1",
         .run = handler(&TViewMain::Sprawdintegralnodanych1Click)},
        {.name = "Raport2", .caption = "Ostatni raport integralności fizycznej danych", .menu = "Narzdzia1",
         .run = handler(&TViewMain::Raport2Click)},
        {.name = "Raport1", .caption = "Ostatni raport integralności logicznej danych", .menu = "Narzdzia1",
         .run = handler(&TViewMain::Raport1Click)},
        {.name = "RaportStuktury", .caption = "Ostatni raport struktury danych", .menu = "Narzdzia1",
         .run = handler(&TViewMain::RaportStukturyClick)},
        {.name = "", .caption = "-", .menu = "MM1"},
        {.name = "Zakocz1", .caption = "Zakończ", .menu = "MM1", .run = handler(&TViewMain::Zakocz1Click)},

        {.name = "WyborFirmy", .caption = "Wybór przedsiębiorstwa", .menu = "MM3",
         .button = {1, "W", QColor(30, 90, 160)}, .withoutCompany = true, .labels = {"Label5", "L_8"},
         .run = handler(&TViewMain::WyborFirmyExecute)},
        {.name = "NowaFirma", .caption = "Nowe przedsiębiorstwo", .menu = "MM3", .button = {2, "+", company},
         .withoutCompany = true,
         .open = [this] {
             // The window receives the addresses of these two locals, which end with the lambda.
             // The pointers are therefore good only while the constructor runs, whereas the next
             // command passes the address of the member CurrentFirmId, which lives as long as the
             // main window.
             const int added = -1;
             const int mode = 0;
             return new TViewFirma(this, nullptr, &added, &mode);
         }},
        {.name = "Informacjeoprzedsiebiorstwie1", .caption = "&Informacje o przedsiębiorstwie", .menu = "MM3",
         .needs = Needs::Company,
         .open = [this] {
             // The same window class serves the command for a new company and this one; the mode
             // (0 there, 2 here) and the id passed with it tell the two uses apart.
             const int mode = 2;
             return new TViewFirma(this, nullptr, &CurrentFirmId, &mode);
         }},
        {.name = "", .caption = "-", .menu = "MM3"},
        {.name = "MiejscaObszary", .caption = "Miejsca i obszary przedsiębiorstwa", .menu = "MM3",
         .button = {4, "MO", places}, .needs = Needs::Company, .labels = {"Label7"},
         .open = [this] { return new TViewMOP(this); }},
        {.name = "PraceIZadania", .caption = "Prace i zadania pracowników", .menu = "MM3", .button = {5, "PZ", places},
         .needs = Needs::Company, .labels = {"Label8"},
         .open = [this] { return new TViewLokalnePZP(this, nullptr, 1); }},
        {.name = "ProfilePracy", .caption = "Profile pracy", .menu = "MM3", .button = {6, "PP", places},
         .needs = Needs::Company, .labels = {"Label11"}, .open = [this] { return new TViewPP(this); }},
        {.name = "", .caption = "-", .menu = "MM3"},
        {.name = "Eksportprzedsibiorstwa1", .caption = "Eksport przedsiębiorstwa", .menu = "MM3",
         .button = {16, "Ek", company}, .needs = Needs::Company, .labels = {"Label14"}, .failure = FailureBox::Named,
         .open = [this] { return new TView_KreatorExport(this, CurrentFirmName, &CurrentFirmId); }},
        {.name = "Importprzedsibiorstwa1", .caption = "Import przedsiębiorstwa", .menu = "MM3",
         .button = {15, "Im", company}, .withoutCompany = true, .labels = {"Label15"}, .failure = FailureBox::Named,
         .open = [this] { return new TView_KreatorImport(this); }},

        {.name = "WystapieniaZagrozen", .caption = "Konkretne zagrożenia dla prac w obszarach", .menu = "MM4",
         .button = {8, "KZ", risk}, .labels = {"Label9"}, .open = [this] { return new TViewZPM(this); }},
        {.name = "SzacowanieRyzyka", .caption = "Ocena ryzyka dla profilu pracy", .menu = "MM4",
         .button = {9, "R", risk}, .labels = {"Label12"}, .open = [this] { return new TViewSzacowanieProfil(this); }},

        {.name = "Rejestr", .caption = "Rejestr niezgodności i działań korygujących", .menu = "MM5",
         .button = {13, "RN", registers}, .labels = {"Label13"}, .failure = FailureBox::Named,
         .open = [this] { return new TViewRejestrNiezgodnosci(this); }},
        {.name = "Kartypomiarw1", .caption = "Karty pomiarów", .menu = "MM5", .button = {17, "KM", registers},
         .labels = {"Label23"}, .failure = FailureBox::Named, .open = [this] { return new TView_Rejestr(this); }},
        {.name = "Zestawienia1", .caption = "Zestawienia", .menu = "MM5"},
        {.name = "Zagroeniawprofilach1", .caption = "Zagrożenia w profilach", .menu = "Zestawienia1",
         .failure = FailureBox::Named, .open = [this] { return new TView_ZestawProfil(this); }},

        {.name = "Praceizadaniapracownik1", .caption = "PZP  - &Prace i zadania pracowników", .menu = "MM7",
         .labels = {"Label18"}, .open = [this] { return new TViewGlobalnePZP(this); }},
        {.name = "Zagroenia1", .caption = "Zagrożenia", .menu = "MM7"},
        {.name = "ZZZagroeniawzorcowe1", .caption = "ZZ    - &Zagrożenia wzorcowe", .menu = "Zagroenia1",
         .button = {11, "ZZ", QColor(110, 60, 140), "Zagrożenia wzorcowe"}, .labels = {"Label10"},
         .open = [this] { return new TViewGlobalneZZ(this, nullptr, CurrentFirmId, TViewGlobalneZZ::ModeCatalogue); }},
        {.name = "KatZagr", .caption = "Kategorie zagrożeń", .menu = "Zagroenia1", .failure = FailureBox::Named,
         .open = [this] { return new TView_KatZZ(this); }},
        {.name = "Opisyzagroeikartycharakterystyk1", .caption = "Opisy zagrożeń", .menu = "Zagroenia1",
         .failure = FailureBox::Named, .open = [this] { return new TView_ZagrOpis(this, 1); }},
        {.name = "Kartycharakterystyk1", .caption = "Charakterystyka substancji i mieszanin chemicznych",
         .menu = "Zagroenia1", .failure = FailureBox::Named, .open = [this] { return new TView_ZagrOpis(this, 2); }},
        {.name = "Dziaaniaograniczajceryzyko1", .caption = "Działania ograniczające ryzyko", .menu = "MM7"},
        {.name = "DORDziaaniaograniczajceryzyko1", .caption = "DOR - &Działania ograniczające ryzyko",
         .menu = "Dziaaniaograniczajceryzyko1", .labels = {"Label19"},
         .open = [this] { return new TViewGlobalneDOR(this, nullptr, nullptr, 1); }},
        {.name = "Kategoriedziaaograniczajacychryzyko1", .caption = "Kategorie działań ograniczających ryzyko",
         .menu = "Dziaaniaograniczajceryzyko1", .labels = {"Label20"}, .failure = FailureBox::Named,
         .open = [this] { return new TView_KatDor(this); }},
        {.name = "NDSNDS1", .caption = "NDS/NDN - wielkości charakteryzujące narażenie", .menu = "MM7",
         .failure = FailureBox::Named, .open = [this] { return new TView_NDS(this); }},
        {.name = "Listapracownik1", .caption = "Kartoteka pracowników", .menu = "MM7", .button = {14, "KP", registers},
         .failure = FailureBox::Named,
         .open = [this] {
             // The employee file owns its print parameters.
             auto* file = new TViewPracownik(this, pkEmployeeFile, new TOcenaParams);
             // Set after construction, so this title replaces whatever the constructor may have
             // chosen.
             file->setWindowTitle("Kartoteka pracowników");
             return file;
         }},
        {.name = "Wykonaneocenyryzyka1", .caption = "Wykonane oceny ryzyka", .menu = "MM7", .labels = {"Label21"},
         .failure = FailureBox::Named, .open = [this] { return new TView_OcenyAll(this); }},

        {.name = "Opcjeprogramu1", .caption = "Opcje programu", .menu = "MM6", .labels = {"Label22"},
         .open = [this] { return new TViewOpcje(this); }},

        {.name = "", .caption = "-", .menu = "MM9"},
        {.name = "Wyczyschowek1", .caption = "Wyczyść schowek", .menu = "MM9", .run = handler(&TViewMain::Wyczyschowek1Click)},

        {.name = "Asystent1", .caption = "Asystent", .menu = "Pomoc1", .button = {21, "?", QColor(200, 150, 0)},
         .run = handler(&TViewMain::Asystent1Click)},
        {.name = "Spis1", .caption = "Spis treści", .menu = "Pomoc1", .button = {30, "H", help},
         .run = handler(&TViewMain::Spis1Click)},
        {.name = "ORBEX1", .caption = "ORBEX", .menu = "Pomoc1", .button = {31, "O", help, "Katalog ORBEX"},
         .run = handler(&TViewMain::ORBEX1Click)},
        {.name = "Licencja1", .caption = "Licencja", .menu = "Pomoc1", .run = handler(&TViewMain::Licencja1Click)},
        {.name = "Conowego1", .caption = "Co nowego w programie", .menu = "Pomoc1",
         .open = [this] { return new TView_NewInfo(this); }},
        {.name = "Filmyinstruktaowe1", .caption = "Filmy instruktażowe", .menu = "Pomoc1"},
        {.name = "Oprogramie1", .caption = "O programie", .menu = "Pomoc1", .needs = Needs::Login,
         .open = [this] { return new TAbout(this); }},
    };
    // clang-format on
}

// Gives each row that does something one callable and attaches it to the row's menu action and to
// its labels. The actions are found by object name, so they have to exist before this runs.
void TViewMain::connectCommandRows()
{
    for (const MainCommand& command : m_commands) {
        // Such rows have nothing to start. Their names may be empty, and findChild() with an empty
        // name would match an arbitrary action.
        if (command.separator() || command.submenu())
            continue;
        std::function<void()> run = command.run;
        // A factory takes precedence over run when a row has both. The factory and the failure
        // style are captured by value, so the connection does not depend on the row staying where
        // it is in m_commands.
        if (command.open)
            run = [this, open = command.open, failure = command.failure] { openWindow(this, open, failure); };
        connectGuarded(findChild<QAction*>(command.name), &QAction::triggered, this, run);
        // A row may list several labels. "WyborFirmy" has "Label5" and "L_8", so its menu action
        // and both labels lead to WyborFirmyExecute().
        for (const QString& label : command.labels)
            connectGuarded(StepLabels[label], &LinkLabel::clicked, this, run);
    }
}

void TViewMain::connectMainCommands()
{
    buildDocumentMenus();
    connectCommandRows();
    // This label belongs to no row, hence the separate connection; it is skipped when the window
    // has no such label.
    if (auto* readMore = findChild<LinkLabel*>("Label25"))
        connectGuarded(readMore, &LinkLabel::clicked, this, [this] { Label25Click(); });
    // The handler receives the window the suggestion is about, which need not be the main one. It
    // keeps a pointer to this object and stays registered until closeAssistant() replaces it with
    // an empty one.
    setSuggestionHandler([this](QWidget* window) { runGuarded([this, window] { ShowSugestEdit(window); }); });
}

void TViewMain::ShowSugestEdit(QWidget* window)
{
    // The editor is created with the given window as its first argument, while openWindow() itself
    // is still called on behalf of the main window.
    openWindow(this, [window] { return new TView_UwagiEdit(window, nullptr); });
}

void TViewMain::Archiwizacja1Click()
{
    // Answering no ends the command before anything is written.
    if (!askYesNo("Czy chcesz zarchiwizować swoje bieżące dane?", "Informacja", MsgIcon::Question, this))
        return;
    QString reason;
    // CreateArchive() signals failure by returning an empty string and puts the explanation in
    // reason, which is appended to the message below.
    if (CreateArchive(QString(), true, &reason).isEmpty())
        messageBox("Nie udało się utworzyć archiwum.\n" + reason, "Informacja", MsgButtons::Ok, MsgIcon::Warning, this);
    else
        messageBox("Pomyślnie utworzono nowe archiwum.", "Informacja", MsgButtons::Ok, MsgIcon::None, this);
}

// Looks beside the running program for the newest older edition and hands over to it. If none is
// found, the loop simply ends and the window stays open.
void TViewMain::RunOldWersjaClick()
{
    const QString folder = QCoreApplication::applicationDirPath();
    // Counts downwards so that the closest older edition wins. With DataVersion 14 it tries
    // Risk_13, Risk_12 and Risk_11 in that order; with 11 or less the body does not run at all.
    for (int n = RiskStore->DataVersion - 1; n >= 11; --n) {
        const QString program = "Risk_" + QString::number(n);
        // isFile() also rejects a folder that happens to bear the program's name.
        if (!QFileInfo(folder + "/" + program).isFile())
            continue;
        startProgramBeside(program, {});
        // The older edition takes over: no closing question, no method saved.
        StartFailed = true;
        close();
        // Stops the search after the first hit; without it the loop would go on and could start
        // still older editions as well.
        return;
    }
}

void TViewMain::KonwerjaOldDataClick()
{
    // Without the conversion program the click has no effect and no message appears.
    if (conversionProgramExists())
        RunConversionProgram(QString(), 500, 500, 120, {this});
}

// Runs the checks in a fixed order: backup, physical integrity, data structure, logical integrity.
// A failure at one of the first three steps shows a message and ends the run, so the later checks
// do not work on tables already found damaged.
void TViewMain::Sprawdintegralnodanych1Click()
{
    // Both guards are locals, so each return below releases them. They are destroyed in reverse
    // order: the commands are enabled first, then the cursor guard ends.
    HourglassCursor hourglass;
    CommandsLocked locked(this);
    // Repairs change the tables in place: without the copy to go back to, nothing is touched.
    QString reason;
    if (CreateArchive("Integral_", true, &reason).isEmpty()) {
        // The normal cursor comes back before the message box, which waits for the user. The
        // commands stay locked until that box is closed, because the lock ends only with the
        // method.
        hourglass.restore();
        messageBox("Nie udało się utworzyć kopii zapasowej danych, sprawdzenie integralności nie zostanie "
                   "wykonane.\n"
                       + reason,
                   "Informacja", MsgButtons::Ok, MsgIcon::Warning, this);
        return;
    }
    bool repair = true;
    // False means the tables are still not usable, so neither the structure report nor the logical
    // check is attempted.
    if (!RiskStore->CheckPhysicalIntegrity(repair)) {
        hourglass.restore();
        messageBox(damagedDataText("fizycznej"), "Informacja", MsgButtons::Ok, MsgIcon::None, this);
        return;
    }
    if (!RiskStore->ReportDataStructure(true)) {
        hourglass.restore();
        messageBox(damagedDataText("logicznej"), "Informacja", MsgButtons::Ok, MsgIcon::None, this);
        return;
    }
    // Reached only when the backup exists and both earlier checks returned true.
    RiskStore->CheckLogicalIntegrity();
}

// Opens a report from the program folder by its file name. A missing report and a failure to open
// it give different messages, so the user can tell whether a check has yet to be run or the text
// viewer is the problem.
void TViewMain::showReport(const QString& name)
{
    const QString path = RiskStore->ProgramDir + "/" + name;
    if (!QFileInfo(path).isFile()) {
        messageBox("Brak raportu do pokazania", "Informacja", MsgButtons::Ok, MsgIcon::None, this);
        return;
    }
    // The file is known to exist here, so false from openDocument() means that nothing could be
    // started to show it.
    if (!openDocument(path))
        messageBox("Nie można uruchomić edytora tekstu", "Błąd", MsgButtons::Ok, MsgIcon::None, nullptr);
}

void TViewMain::Raport2Click()
{
    showReport("raportF.txt");
}

void TViewMain::Raport1Click()
{
    showReport("raportL.txt");
}

void TViewMain::RaportStukturyClick()
{
    showReport("raport_struktury.txt");
}

void TViewMain::ORBEX1Click()
{
    // QStringLiteral works on literals only, so the macro has to expand to a string literal and
    // not to a variable or a function call.
    openUrlOrTell(QUrl(QStringLiteral(RISK_PUBLISHER_SITE)), this);
}

void TViewMain::ShowWhatsNewAtStart()
{
    // Returning here leaves NewInfoShown as it was, so a call made before the options are loaded
    // does not use up the one showing; a later call can still bring up the page.
    if (NewInfoShown || !RiskStore->Options || !RiskStore->Options->WhatsNew)
        return;
    runGuarded([this] {
        auto* page = new TView_NewInfo(this);
        page->ShowModal();
        delete page;
    });
    // From here on further calls on this window return at once, even if the option is still
    // switched on.
    NewInfoShown = true;
}

void TViewMain::Asystent1Click()
{
    // A click deserves an answer, so a second request is met with a message;
    // ShowAssistantAtStart() makes the same test but stays silent.
    if (RiskStore->AssistantShown) {
        messageBox("Asystent już jest uruchomiony.", "Asystent...", MsgButtons::Ok, MsgIcon::Information, this);
        return;
    }
    openWindow(
        this, [this] { return new TView_Fennix(this); }, FailureBox::Named);
}

void TViewMain::ShowAssistantAtStart()
{
    // Three conditions have to hold: the options are loaded, the user has the assistant switched
    // on, and none is shown yet. The order matters, since Options is tested for null before it is
    // read.
    if (RiskStore->Options && RiskStore->Options->Asystent && !RiskStore->AssistantShown)
        runGuarded([this] {
            openWindow(
                this, [this] { return new TView_Fennix(this); }, FailureBox::Named);
        });
}

void TViewMain::UpdateAssistant()
{
    // The pointer is null while no assistant is open, and the call then does nothing, so callers
    // need not check first.
    if (TView_Fennix* assistant = RiskStore->Assistant)
        runGuarded([assistant] { assistant->UpdateSteps(); });
}

void TViewMain::closeAssistant()
{
    // Cleared before the assistant is closed and whether or not one is open, because the
    // registered handler captures this window and must not be called after the window has gone.
    setSuggestionHandler({});
    // Unlike UpdateAssistant(), this also allows for RiskStore itself being null, so it can be
    // called during shutdown after the store has been released.
    if (TView_Fennix* assistant = RiskStore ? RiskStore->Assistant : nullptr)
        assistant->close();
}
