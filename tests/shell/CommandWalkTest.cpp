/*
 * Runs the main window's commands one after another and checks what each of them opens, shows,
 * writes or hands to the desktop. The first test takes its rows from the window's own command
 * table, the next two from lists of expected results, once with sound data and once with damaged
 * tables, and the last runs the assistant's steps. Commands are run inside
 * window_walk::runAndClose, which returns the windows that were opened. After each such run the
 * command lock count has to be back at zero, as all rows of a test share one main window.
 */
#include "platform/gui/MainWindowLink.h"
#include "shell/Asystent.h"
#include "tests/shell/WalkFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>

using namespace gui_testing;

namespace {

// One command of the main window as the user reaches it: a menu item (its action's name), a tool
// button ("ToolButton<n>") or a start-panel label, and what it shows.
struct Command {
    QString control;
    QString windowClass; // the window it opens; empty: none
    QString caption;     // what that window's caption holds; without a window, the main window's title
    QList<std::pair<QString, MsgAnswer>> boxes = {}; // the boxes it shows, in order, and their answers
    QString written = {};                            // a file it leaves in the program folder
    QString address = {};                            // how the address it hands to the desktop ends
};

using CommandWalk = WalkFixture;

// Every item the menu bar reaches, submenus' items included.
QList<QAction*> menuBarItems(QMenuBar* bar)
{
    // Works through a queue, so a submenu's items are met after those already waiting. Separators
    // and the items that open submenus are kept too, because the command table has rows for both.
    QList<QAction*> items;
    QList<QAction*> waiting = bar->actions();
    while (!waiting.isEmpty()) {
        QAction* item = waiting.takeFirst();
        items.append(item);
        if (QMenu* menu = item->menu())
            waiting.append(menu->actions());
    }
    return items;
}

TEST_F(CommandWalk, EveryCommandRowSitsInAMenuAndOpensItsWindowFromEachControl)
{
    const QList<QAction*> reached = menuBarItems(main->menuBar());
    for (const TViewMain::MainCommand& command : main->Commands()) {
        // Everything below finds its object by name, so a row without one cannot be checked.
        if (!*command.name)
            continue;
        SCOPED_TRACE(command.name);
        // For a submenu row the name belongs to the QMenu, and the item to check is the action
        // that stands for that menu in its parent.
        QAction* item = command.submenu() ? main->findChild<QMenu*>(command.name)->menuAction()
                                          : main->findChild<QAction*>(command.name);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(reached.contains(item));
        EXPECT_EQ(item->isSeparator(), command.separator());
        if (command.submenu()) {
            // A submenu must be a child object of the menu its row names. A menu placed directly
            // under the bar would fail the cast, so such a menu cannot be listed as a submenu row.
            auto* menu = qobject_cast<QMenu*>(item->menu()->parent());
            ASSERT_NE(menu, nullptr);
            EXPECT_EQ(menu->objectName(), command.menu);
        } else if (!command.separator()) {
            EXPECT_EQ(item->text(), QString::fromUtf8(command.caption));
            // Being in some menu is not enough: the action must be attached to the very menu its
            // row names.
            EXPECT_TRUE(item->associatedObjects().contains(main->findChild<QMenu*>(command.menu)));
        }
        if (command.button.number > 0) {
            // A number above zero means that the row has a tool button. value() gives null for a
            // number with no button, which the assertion then reports.
            QToolButton* button = main->ToolButtons.value(command.button.number);
            ASSERT_NE(button, nullptr);
            EXPECT_FALSE(button->icon().isNull());
            // The row's caption serves as the tool tip unless the row has a hint of its own.
            EXPECT_EQ(button->toolTip(),
                      QString::fromUtf8(command.button.hint ? command.button.hint : command.caption));
        }
    }
    // Some windows are reached under one method only.
    QStringList walked;
    // Two passes over the same table, each after switching the method. A command shown under both
    // is walked in the first pass only; one that belongs to the second method waits for its turn.
    for (const QString& method : {QStringLiteral("RiskScore1"), QStringLiteral("PNN180021")}) {
        press(method);
        for (const TViewMain::MainCommand& command : main->Commands()) {
            // Skips rows that open nothing, rows done in the first pass and rows not shown under
            // the present method. The last loop of the test catches a row that was hidden in both
            // passes.
            if (!command.open || walked.contains(command.name) || !main->findChild<QAction*>(command.name)->isVisible())
                continue;
            SCOPED_TRACE(command.name);
            QStringList controls = {command.name};
            // The name is put together from the number, so button 4 is pressed as "ToolButton4".
            if (command.button.number > 0)
                controls.append("ToolButton" + QString::number(command.button.number));
            controls.append(command.labels);
            // The first control sets the class and the others must match it. The table therefore
            // needs no expected class, and a button or label wired to a different window than its
            // menu item fails.
            QString windowClass;
            for (const QString& control : controls) {
                SCOPED_TRACE(control.toStdString());
                const QList<window_walk::Opened> windows = window_walk::runAndClose([&] { press(control); });
                ASSERT_FALSE(windows.isEmpty());
                if (windowClass.isEmpty())
                    windowClass = windows.first().windowClass;
                EXPECT_EQ(windows.first().windowClass, windowClass);
                // Checked after each control, not once per command, so a lock left behind is
                // reported against the control that left it.
                EXPECT_EQ(mainCommandLockCount(), 0);
            }
            walked.append(command.name);
        }
    }
    for (const TViewMain::MainCommand& command : main->Commands()) {
        if (command.open) {
            EXPECT_TRUE(walked.contains(command.name)) << command.name << " was not walked";
        }
    }
}

TEST_F(CommandWalk, EveryCommandReachesItsWindowAndReleasesTheLock)
{
    const QString archive = "Czy chcesz zarchiwizować swoje bieżące dane?";
    const QString noReport = "Brak raportu do pokazania";
    // The order of the rows matters. Raport2 first answers that there is no report, then
    // Sprawdintegralnodanych1 leaves raportF.txt, and the second Raport2 opens it. PNN180021 comes
    // before NDSNDS1 and LRiskEScore, which belong to that method, and RiskScore1 ends the group
    // so that Kartypomiarw1 and ToolButton17 further down are on offer. Zakocz1 is answered with
    // No so that the window survives for the remaining rows.
    const QList<Command> commands = {
        {"Uytkownik1", "TViewUzytkownik", "Użytkownik"},
        {"Rejestrowaniewskazwek1", "TView_Uwagi", "Sugestie"},
        {"Archiwizacja1", "", "", {{archive, MsgAnswer::No}}},
        {"Archiwizacja1", "", "", {{archive, MsgAnswer::Yes}, {"Pomyślnie utworzono nowe archiwum.", MsgAnswer::Ok}}},
        {"Odtworzenie1", "TView_RiskArchiwizacja", "Odtworzenie danych"},
        {"Odtworzenie2", "", "", {{"Czy odtworzyć bieżące dane?\nAktualne dane zostaną nadpisane.", MsgAnswer::No}}},
        {"OpcjeArchiwizacji1", "TViewWlasciwosciArch", "archiwizacji"},
        {"Wyslijdane", "TViewSendMail", ""},
        {"Raport2", "", "", {{noReport, MsgAnswer::Ok}}},
        {"Raport1", "", "", {{noReport, MsgAnswer::Ok}}},
        {"RaportStuktury", "", "", {{noReport, MsgAnswer::Ok}}},
        {"Sprawdintegralnodanych1", "", "", {}, "raportF.txt"},
        {"Raport2", "", "", {}, "", "raportF.txt"},
        {"Zakocz1", "", "", {{"Czy na pewno chcesz zamknąć program?", MsgAnswer::No}}},
        {"PNN180021", "", "PN-N-18002"},
        {"NDSNDS1", "TView_NDS", ""},
        {"LRiskEScore", "", "Risk Score"},
        {"LPN", "", "PN-N-18002"},
        {"RiskScore1", "", "Risk Score"},
        {"WyborFirmy", "TViewWyborFirmy", ""},
        {"ToolButton1", "TViewWyborFirmy", ""},
        {"Label5", "TViewWyborFirmy", ""},
        {"L_8", "TViewWyborFirmy", ""},
        {"NowaFirma", "TViewFirma", "Dodaj - "},
        {"ToolButton2", "TViewFirma", "Dodaj - "},
        {"Informacjeoprzedsiebiorstwie1", "TViewFirma", "Informacje o przedsiębiorstwie"},
        {"MiejscaObszary", "TViewMOP", ""},
        {"ToolButton4", "TViewMOP", ""},
        {"Label7", "TViewMOP", ""},
        {"PraceIZadania", "TViewLokalnePZP", ""},
        {"ToolButton5", "TViewLokalnePZP", ""},
        {"Label8", "TViewLokalnePZP", ""},
        {"ProfilePracy", "TViewPP", ""},
        {"ToolButton6", "TViewPP", ""},
        {"Label11", "TViewPP", ""},
        {"Eksportprzedsibiorstwa1", "TView_KreatorExport", ""},
        {"ToolButton16", "TView_KreatorExport", ""},
        {"Label14", "TView_KreatorExport", ""},
        {"Importprzedsibiorstwa1", "TView_KreatorImport", ""},
        {"ToolButton15", "TView_KreatorImport", ""},
        {"Label15", "TView_KreatorImport", ""},
        {"WystapieniaZagrozen", "TViewZPM", ""},
        {"ToolButton8", "TViewZPM", ""},
        {"Label9", "TViewZPM", ""},
        {"SzacowanieRyzyka", "TViewSzacowanieProfil", ""},
        {"ToolButton9", "TViewSzacowanieProfil", ""},
        {"Label12", "TViewSzacowanieProfil", ""},
        {"Rejestr", "TViewRejestrNiezgodnosci", ""},
        {"ToolButton13", "TViewRejestrNiezgodnosci", ""},
        {"Label13", "TViewRejestrNiezgodnosci", ""},
        {"Kartypomiarw1", "TView_Rejestr", ""},
        {"ToolButton17", "TView_Rejestr", ""},
        {"Label23", "TView_Rejestr", ""},
        {"Zagroeniawprofilach1", "TView_ZestawProfil", ""},
        {"Praceizadaniapracownik1", "TViewGlobalnePZP", ""},
        {"Label18", "TViewGlobalnePZP", ""},
        {"ZZZagroeniawzorcowe1", "TViewGlobalneZZ", ""},
        {"ToolButton11", "TViewGlobalneZZ", ""},
        {"Label10", "TViewGlobalneZZ", ""},
        {"KatZagr", "TView_KatZZ", ""},
        {"Opisyzagroeikartycharakterystyk1", "TView_ZagrOpis", "Opisy zagrożeń"},
        {"Kartycharakterystyk1", "TView_ZagrOpis", "Charakterystyka substancji"},
        {"DORDziaaniaograniczajceryzyko1", "TViewGlobalneDOR", ""},
        {"Label19", "TViewGlobalneDOR", ""},
        {"Kategoriedziaaograniczajacychryzyko1", "TView_KatDor", ""},
        {"Label20", "TView_KatDor", ""},
        {"Listapracownik1", "TViewPracownik", "Kartoteka pracowników"},
        {"ToolButton14", "TViewPracownik", "Kartoteka pracowników"},
        {"Wykonaneocenyryzyka1", "TView_OcenyAll", ""},
        {"Label21", "TView_OcenyAll", ""},
        {"Opcjeprogramu1", "TViewOpcje", ""},
        {"Label22", "TViewOpcje", ""},
        {"Asystent1", "TView_Fennix", ""},
        {"ToolButton21", "TView_Fennix", ""},
        {"Spis1", "", "", {}, "", "index.html"},
        {"ToolButton30", "", "", {}, "", "index.html"},
        {"Licencja1", "", "", {}, "", "9999.html"},
        {"Label25", "", "", {}, "", "99999.html"},
        {"ORBEX1", "", "", {}, "", QStringLiteral(RISK_PUBLISHER_SITE)},
        {"ToolButton31", "", "", {}, "", QStringLiteral(RISK_PUBLISHER_SITE)},
        {"Conowego1", "TView_NewInfo", "Co nowego"},
        {"Oprogramie1", "TAbout", ""},
        {"Wyczyschowek1", "", ""},
        // The data-set switch forgets the company: these come last.
        {"Danewschowku1", "TViewWyborFirmy", ""},
        {"Daneuytkownika1", "TViewWyborFirmy", ""},
        {"ToolButton20", "TViewWyborFirmy", ""},
        {"ToolButton19", "TViewWyborFirmy", ""},
    };
    for (const Command& command : commands) {
        SCOPED_TRACE(command.control.toStdString());
        // The answers have to be queued before the press, because a box appears while the command
        // is still running.
        for (const auto& [text, answer] : command.boxes)
            boxes.expect(text, answer);
        // Addresses handed over by an earlier row must not count for this one, since the check
        // below demands exactly one.
        opened.clear();
        const QList<window_walk::Opened> windows = window_walk::runAndClose([&] { press(command.control); });
        window_walk::expectOpened(windows, command.windowClass, command.caption);
        if (command.windowClass.isEmpty()) {
            // A command that opens no window can still change the main window. The method rows are
            // judged this way: after PNN180021 the title must hold "PN-N-18002".
            EXPECT_TRUE(main->windowTitle().contains(command.caption)) << main->windowTitle().toStdString();
        }
        EXPECT_TRUE(boxes.satisfied());
        if (!command.written.isEmpty()) {
            // Shows only that the file is there after the command, not what it holds.
            EXPECT_TRUE(QFileInfo::exists(store->ProgramDir + "/" + command.written));
        }
        // A row that names no address must hand none over, so a command that opens the browser
        // unasked fails as well. Otherwise only the ending is compared, which leaves the folder in
        // front of "index.html" free to vary.
        if (command.address.isEmpty()) {
            EXPECT_TRUE(opened.isEmpty()) << opened.join(" ").toStdString();
        } else {
            EXPECT_TRUE(opened.size() == 1 && opened[0].endsWith(command.address)) << opened.join(" ").toStdString();
        }
        // The shared count and the window's own are both checked, because a command that releases
        // only one of them would still leave a lock behind.
        EXPECT_EQ(mainCommandLockCount(), 0);
        EXPECT_EQ(main->LockCount, 0);
    }
}

TEST_F(CommandWalk, DamagedTablesLeaveEveryWorkWindowClosable)
{
    // Every table of the data set but the company table holds no table any more.
    for (const QFileInfo& file : QDir(store->DataDir).entryInfoList(QDir::Files)) {
        // The company table stays readable so that the chosen company still exists and its
        // commands can be run at all.
        if (file.fileName().compare("Firma.db", Qt::CaseInsensitive) == 0)
            continue;
        QFile damaged(file.filePath());
        // The old content is cut off and replaced by a short text, so the files exist but cannot
        // be read as tables; this is a different situation from missing files. The test stops if a
        // file cannot be opened, since an undamaged table would make the rows below meaningless.
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write("uszkodzona tabela");
    }
    const QString places = "LoadMopTree: Brak dostępu do bazy Mop";
    // Put together at run time because the message quotes the full path of the table in this run's
    // data folder.
    const QString unreadable =
        "Nie można otworzyć tabeli " + store->DataDir + "/Prof_1.db: plik nie jest tabelą bazy danych";
    const QString descriptions = "Tabela ZagrOpis.db jest zamknięta";
    // Three outcomes are expected: the window opens without a word, it opens after one message,
    // or, for Kartypomiarw1 alone, the message appears and no window follows.
    const QList<Command> commands = {
        {"MiejscaObszary", "TViewMOP", "", {{places, MsgAnswer::Ok}}},
        {"PraceIZadania", "TViewLokalnePZP", ""},
        {"ProfilePracy", "TViewPP", ""},
        {"WystapieniaZagrozen", "TViewZPM", "", {{places, MsgAnswer::Ok}}},
        {"SzacowanieRyzyka", "TViewSzacowanieProfil", "", {{unreadable, MsgAnswer::Ok}}},
        {"Praceizadaniapracownik1", "TViewGlobalnePZP", ""},
        {"ZZZagroeniawzorcowe1", "TViewGlobalneZZ", ""},
        {"DORDziaaniaograniczajceryzyko1", "TViewGlobalneDOR", ""},
        {"Rejestr", "TViewRejestrNiezgodnosci", ""},
        {"Kartypomiarw1",
         "",
         "",
         {{"Błąd TRejestrSession->GetAllData: Baza jest uszkodzona nie można wykonać operacji", MsgAnswer::Ok}}},
        {"Zagroeniawprofilach1", "TView_ZestawProfil", "", {{unreadable, MsgAnswer::Ok}}},
        {"KatZagr", "TView_KatZZ", ""},
        {"Opisyzagroeikartycharakterystyk1", "TView_ZagrOpis", "", {{descriptions, MsgAnswer::Ok}}},
        {"Kartycharakterystyk1", "TView_ZagrOpis", "", {{descriptions, MsgAnswer::Ok}}},
        {"Kategoriedziaaograniczajacychryzyko1", "TView_KatDor", ""},
        {"Listapracownik1", "TViewPracownik", ""},
        {"Wykonaneocenyryzyka1", "TView_OcenyAll", ""},
    };
    for (const Command& command : commands) {
        SCOPED_TRACE(command.control.toStdString());
        for (const auto& [text, answer] : command.boxes)
            boxes.expect(text, answer);
        const QList<window_walk::Opened> windows = window_walk::runAndClose([&] { press(command.control); });
        window_walk::expectOpened(windows, command.windowClass, command.caption);
        EXPECT_TRUE(boxes.satisfied());
        // A command that meets unreadable data must still release its lock, or the commands that
        // depend on it would stay unavailable for the rest of the session.
        EXPECT_EQ(mainCommandLockCount(), 0);
    }
}

TEST_F(CommandWalk, EveryAssistantStepOpensItsWindow)
{
    // The steps are loaded for the fixture's company and belong to this local table, so the step
    // pointers below are valid only while it lives.
    TAsystent_Tab steps;
    steps.Load(firm);
    for (int i = 0; i < TAsystent_Tab::StepCount; ++i) {
        TAsystentData* step = steps.Step(i);
        SCOPED_TRACE(step->Name.toStdString());
        // Calls the step's command directly, without the assistant's window, so what is checked is
        // the link from step to command. Any opened window will do; its class is not compared.
        const QList<window_walk::Opened> windows = window_walk::runAndClose([&] { step->Command(nullptr); });
        EXPECT_FALSE(windows.isEmpty()) << step->ActionName.toStdString() << " opened nothing";
        EXPECT_EQ(mainCommandLockCount(), 0);
    }
}

} // namespace
