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
    explicit CommandsLocked(TViewMain* main) : m_main(main) { m_main->EnableMainCommands(false); }
    ~CommandsLocked() { m_main->EnableMainCommands(true); }
    CommandsLocked(const CommandsLocked&) = delete;
    CommandsLocked& operator=(const CommandsLocked&) = delete;

private:
    TViewMain* m_main;
};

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

QList<TViewMain::WindowCommand> TViewMain::windowCommands()
{
    // clang-format off
    return {
        {"Uytkownik1", "Użytkownik", {}, FailureBox::Plain, [this] { return new TViewUzytkownik(this); }},
        {"Rejestrowaniewskazwek1", "Sugestie do programu", {}, FailureBox::Plain,
         [this] { return new TView_Uwagi(this); }},
        {"Odtworzenie1", "Odtworzenie", {}, FailureBox::Plain, [this] { return new TView_RiskArchiwizacja(this); }},
        {"OpcjeArchiwizacji1", "Właściwości archiwizacji", {}, FailureBox::Plain,
         [this] { return new TViewWlasciwosciArch(this); }},
        {"Wyslijdane", "Wyślij dane sprzed konwersji", {}, FailureBox::Plain,
         [this] {
             const QString file = RiskStore->Options ? ArchiveFolder() + "Generic.zip" : QString();
             return new TViewSendMail(this, file);
         }},
        {"NowaFirma", "Nowe przedsiębiorstwo", {}, FailureBox::Plain,
         [this] {
             const int added = -1;
             const int mode = 0;
             return new TViewFirma(this, nullptr, &added, &mode);
         }},
        {"Informacjeoprzedsiebiorstwie1", "&Informacje o przedsiębiorstwie", {}, FailureBox::Plain,
         [this] {
             const int mode = 2;
             return new TViewFirma(this, nullptr, &CurrentFirmId, &mode);
         }},
        {"MiejscaObszary", "Miejsca i obszary przedsiębiorstwa", {"Label7"}, FailureBox::Plain,
         [this] { return new TViewMOP(this); }},
        {"PraceIZadania", "Prace i zadania pracowników", {"Label8"}, FailureBox::Plain,
         [this] { return new TViewLokalnePZP(this, nullptr, 1); }},
        {"ProfilePracy", "Profile pracy", {"Label11"}, FailureBox::Plain, [this] { return new TViewPP(this); }},
        {"Eksportprzedsibiorstwa1", "Eksport przedsiębiorstwa", {"Label14"}, FailureBox::Named,
         [this] { return new TView_KreatorExport(this, CurrentFirmName, &CurrentFirmId); }},
        {"Importprzedsibiorstwa1", "Import przedsiębiorstwa", {"Label15"}, FailureBox::Named,
         [this] { return new TView_KreatorImport(this); }},
        {"WystapieniaZagrozen", "Konkretne zagrożenia dla prac w obszarach", {"Label9"}, FailureBox::Plain,
         [this] { return new TViewZPM(this); }},
        {"SzacowanieRyzyka", "Ocena ryzyka dla profilu pracy", {"Label12"}, FailureBox::Plain,
         [this] { return new TViewSzacowanieProfil(this); }},
        {"Rejestr", "Rejestr niezgodności i działań korygujących", {"Label13"}, FailureBox::Named,
         [this] { return new TViewRejestrNiezgodnosci(this); }},
        {"Kartypomiarw1", "Karty pomiarów", {"Label23"}, FailureBox::Named, [this] { return new TView_Rejestr(this); }},
        {"Zagroeniawprofilach1", "Zagrożenia w profilach", {}, FailureBox::Named,
         [this] { return new TView_ZestawProfil(this); }},
        {"Praceizadaniapracownik1", "PZP  - &Prace i zadania pracowników", {"Label18"}, FailureBox::Plain,
         [this] { return new TViewGlobalnePZP(this); }},
        {"ZZZagroeniawzorcowe1", "ZZ    - &Zagrożenia wzorcowe", {"Label10"}, FailureBox::Plain,
         [this] { return new TViewGlobalneZZ(this, nullptr, CurrentFirmId, TViewGlobalneZZ::ModeCatalogue); }},
        {"KatZagr", "Kategorie zagrożeń", {}, FailureBox::Named, [this] { return new TView_KatZZ(this); }},
        {"Opisyzagroeikartycharakterystyk1", "Opisy zagrożeń", {}, FailureBox::Named,
         [this] { return new TView_ZagrOpis(this, 1); }},
        {"Kartycharakterystyk1", "Charakterystyka substancji i mieszanin chemicznych", {}, FailureBox::Named,
         [this] { return new TView_ZagrOpis(this, 2); }},
        {"DORDziaaniaograniczajceryzyko1", "DOR - &Działania ograniczające ryzyko", {"Label19"}, FailureBox::Plain,
         [this] { return new TViewGlobalneDOR(this, nullptr, nullptr, 1); }},
        {"Kategoriedziaaograniczajacychryzyko1", "Kategorie działań ograniczających ryzyko", {"Label20"}, FailureBox::Named,
         [this] { return new TView_KatDor(this); }},
        {"NDSNDS1", "NDS/NDN - wielkości charakteryzujące narażenie", {}, FailureBox::Named,
         [this] { return new TView_NDS(this); }},
        {"Listapracownik1", "Kartoteka pracowników", {}, FailureBox::Named,
         [this] {
             // The employee file owns its print parameters.
             auto* file = new TViewPracownik(this, pkEmployeeFile, new TOcenaParams);
             file->setWindowTitle("Kartoteka pracowników");
             return file;
         }},
        {"Wykonaneocenyryzyka1", "Wykonane oceny ryzyka", {"Label21"}, FailureBox::Named,
         [this] { return new TView_OcenyAll(this); }},
        {"Opcjeprogramu1", "Opcje programu", {"Label22"}, FailureBox::Plain, [this] { return new TViewOpcje(this); }},
        {"Oprogramie1", "O programie", {}, FailureBox::Plain, [this] { return new TAbout(this); }},
        {"Conowego1", "Co nowego w programie", {}, FailureBox::Plain, [this] { return new TView_NewInfo(this); }},
    };
    // clang-format on
}

void TViewMain::connectWindowCommands()
{
    for (const WindowCommand& command : m_windowCommands) {
        auto run = [this, open = command.open, failure = command.failure] { openWindow(this, open, failure); };
        connectGuarded(findChild<QAction*>(command.action), &QAction::triggered, this, run);
        for (const QString& label : command.labels)
            connectGuarded(StepLabels[label], &TLinkLabel::clicked, this, run);
    }
}

void TViewMain::connectMainCommands()
{
    buildDocumentMenus();
    connectWindowCommands();
    const QList<std::pair<const char*, void (TViewMain::*)()>> commands = {
        {"Archiwizacja1", &TViewMain::Archiwizacja1Click},
        {"RunOldWersja", &TViewMain::RunOldWersjaClick},
        {"KonwerjaOldData", &TViewMain::KonwerjaOldDataClick},
        {"Sprawdintegralnodanych1", &TViewMain::Sprawdintegralnodanych1Click},
        {"Raport2", &TViewMain::Raport2Click},
        {"Raport1", &TViewMain::Raport1Click},
        {"RaportStuktury", &TViewMain::RaportStukturyClick},
        {"Asystent1", &TViewMain::Asystent1Click},
        {"Spis1", &TViewMain::Spis1Click},
        {"ORBEX1", &TViewMain::ORBEX1Click},
        {"Licencja1", &TViewMain::Licencja1Click},
    };
    for (const auto& [name, handler] : commands) {
        QAction* action = findChild<QAction*>(name);
        connectGuarded(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    }
    if (auto* readMore = findChild<TLinkLabel*>("Label25"))
        connectGuarded(readMore, &TLinkLabel::clicked, this, [this] { Label25Click(); });
    for (int number : {21, 30, 31})
        ToolButtons[number]->setEnabled(true);
    setSuggestionHandler([this](QWidget* window) { runGuarded([this, window] { ShowSugestEdit(window); }); });
}

void TViewMain::ShowSugestEdit(QWidget* window)
{
    openWindow(this, [window] { return new TView_UwagiEdit(window, nullptr); });
}

void TViewMain::Archiwizacja1Click()
{
    if (!askYesNo("Czy chcesz zarchiwizować swoje bieżące dane?", "Informacja", MsgIcon::Question, this))
        return;
    QString reason;
    if (CreateArchive(QString(), true, &reason).isEmpty())
        messageBox("Nie udało się utworzyć archiwum.\n" + reason, "Informacja", MsgButtons::Ok, MsgIcon::Warning, this);
    else
        messageBox("Pomyślnie utworzono nowe archiwum.", "Informacja", MsgButtons::Ok, MsgIcon::None, this);
}

void TViewMain::RunOldWersjaClick()
{
    const QString folder = QCoreApplication::applicationDirPath();
    for (int n = RiskStore->DataVersion - 1; n >= 11; --n) {
        const QString program = "Risk_" + QString::number(n);
        if (!QFileInfo(folder + "/" + program).isFile())
            continue;
        startProgramBeside(program, {});
        // The older edition takes over: no closing question, no method saved.
        StartFailed = true;
        close();
        return;
    }
}

void TViewMain::KonwerjaOldDataClick()
{
    if (conversionProgramExists())
        RunConversionProgram(QString(), 500, 500, 120, {this});
}

void TViewMain::Sprawdintegralnodanych1Click()
{
    HourglassCursor hourglass;
    CommandsLocked locked(this);
    // Repairs change the tables in place: without the copy to go back to, nothing is touched.
    QString reason;
    if (CreateArchive("Integral_", true, &reason).isEmpty()) {
        hourglass.restore();
        messageBox("Nie udało się utworzyć kopii zapasowej danych, sprawdzenie integralności nie zostanie "
                   "wykonane.\n"
                       + reason,
                   "Informacja", MsgButtons::Ok, MsgIcon::Warning, this);
        return;
    }
    bool repair = true;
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
    RiskStore->CheckLogicalIntegrity();
}

void TViewMain::showReport(const QString& name)
{
    const QString path = RiskStore->ProgramDir + "/" + name;
    if (!QFileInfo(path).isFile()) {
        messageBox("Brak raportu do pokazania", "Informacja", MsgButtons::Ok, MsgIcon::None, this);
        return;
    }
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
    openUrlOrTell(QUrl(QStringLiteral(RISK_PUBLISHER_SITE)), this);
}

void TViewMain::ShowWhatsNewAtStart()
{
    if (NewInfoShown || !RiskStore->Options || !RiskStore->Options->WhatsNew)
        return;
    runGuarded([this] {
        auto* page = new TView_NewInfo(this);
        page->ShowModal();
        delete page;
    });
    NewInfoShown = true;
}

void TViewMain::Asystent1Click()
{
    if (RiskStore->AssistantShown) {
        messageBox("Asystent już jest uruchomiony.", "Asystent...", MsgButtons::Ok, MsgIcon::Information, this);
        return;
    }
    openWindow(this, [this] { return new TView_Fennix(this); }, FailureBox::Named);
}

void TViewMain::ShowAssistantAtStart()
{
    if (RiskStore->Options && RiskStore->Options->Asystent && !RiskStore->AssistantShown)
        runGuarded([this] { openWindow(this, [this] { return new TView_Fennix(this); }, FailureBox::Named); });
}

void TViewMain::UpdateAssistant()
{
    if (TView_Fennix* assistant = RiskStore->Assistant)
        runGuarded([assistant] { assistant->UpdateSteps(); });
}

void TViewMain::closeAssistant()
{
    setSuggestionHandler({});
    if (TView_Fennix* assistant = RiskStore ? RiskStore->Assistant : nullptr)
        assistant->close();
}
