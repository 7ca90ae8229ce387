/*
 * Opens work windows from the main window's commands, presses their listed buttons and checks that
 * each opens the expected window and leaves the rest as it was. The windows are described as data
 * in Family and Button; walk opens a path, walkButtons presses the buttons and closeAll closes the
 * path again. Windows opened along a path are also passed to an observer, which lets a second test
 * check layouts during the same walk. Families run one after another on one company and one main
 * window, so each must close all it opened before the next starts.
 */
#include "components/DrawGridEx.h"
#include "data/Nds.h"
#include "data/RiskScore.h"
#include "data/SugestSession.h"
#include "data/UserSugestion.h"
#include "data/Zagr.h"
#include "hazards/KalkPrawdop.h"
#include "hazards/SzacowanieProfil.h"
#include "hazards/ZPM.h"
#include "platform/gui/MainWindowLink.h"
#include "reports/ViewChoiceDate.h"
#include "tests/hazards/PairFixture.h"
#include "tests/shell/WalkFixture.h"
#include "tests/support/WindowLayout.h"
#include "workplaces/PP.h"
#include "workplaces/Pracownicy.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QTreeView>

using namespace gui_testing;

namespace {

// A button of a work window and the window it opens (its caption holding the text).
struct Button {
    // The object name by which the button is looked up inside the window, not the text it shows.
    QString name;
    QString windowClass;
    QString caption = {};
    // Queued in this order just before the press, and all of them must have been shown once the
    // opened window is closed.
    QList<std::pair<QString, MsgAnswer>> boxes = {};
};

// A work window as the user reaches it: a main-window command, then the buttons pressed in the
// windows it opens; made ready before each of its buttons (a row or place chosen), and its
// buttons that open windows.
struct Family {
    // The first entry goes to press and the others are button names, each looked up in the window
    // opened just before. "WystapieniaZagrozen", "BZmienZagr" thus runs the command and then
    // clicks that button in the window it opened.
    QStringList path;
    // Class of the last window on the path; the windows before it are accepted whatever their
    // class.
    QString windowClass;
    QList<Button> buttons;
    // Runs before every button, not once per window, because a button's window may have moved the
    // selection.
    std::function<void(QWidget*)> prepare = {};
    // Made ready in the window the command opened, before the path's next button.
    std::function<void(QWidget*)> prepareOpener = {};
    // The boxes closing the window shows.
    QList<std::pair<QString, MsgAnswer>> closingBoxes = {};
    // The path's last button opens the window modally.
    bool modal = false;
};

class WindowButtonWalk : public WalkFixture {
protected:
    void SetUp() override
    {
        // Must come first: it sets the archive folder used below and leaves the main window logged
        // in on the company.
        WalkFixture::SetUp();
        TSugestSession session;
        TSetOfUserSugestion set;
        // Add gives the position of the new suggestion, which Get turns into the object to fill
        // in. The set is written as a whole afterwards.
        TUserSugestion* suggestion = set.Get(set.Add());
        suggestion->Title = "Wydruk kart";
        suggestion->Opis = "Proszę o wydruk w poziomie.";
        session.WriteSugestAll(&set);
        // The file holds one letter instead of a real archive, so a step that unpacked it would
        // need better content.
        writeFile(store->Options->ArchPath + "20200216112438_6100.zip", "x");
    }

    // The window a control opened (of the class, when one is named), left open.
    QWidget* openedBy(const std::function<void()>& press, const QString& windowClass)
    {
        // The new window is found by comparing the open windows before and after the press. One
        // that was already open and is merely raised again does not count as opened.
        const QList<QWidget*> before = window_walk::openWindows();
        press();
        processEvents();
        for (QWidget* window : window_walk::openWindows())
            if (!before.contains(window)
                && (windowClass.isEmpty() || window->metaObject()->className() == windowClass)) {
                window_walk::observe(window);
                return window;
            }
        // A failure is recorded without stopping, since this method returns a value; callers have
        // to cope with the null pointer.
        ADD_FAILURE() << "no window " << windowClass.toStdString() << " opened";
        return nullptr;
    }

    // The windows along a path of a main-window command and buttons, the last one of the class.
    QList<QPointer<QWidget>> open(const QStringList& path, const QString& windowClass,
                                  const std::function<void(QWidget*)>& prepareOpener)
    {
        QList<QPointer<QWidget>> windows;
        // A class is asked for only when this press is the last step. For a path of one entry that
        // is already the command itself.
        QWidget* window = openedBy([&] { press(path[0]); }, path.size() == 1 ? windowClass : QString());
        for (int i = 1; window && i < path.size(); ++i) {
            // The opener is listed before its button is pressed, so it can still be closed when
            // the next window fails to appear.
            windows.append(window);
            // Only the window opened by the command is prepared; on a path of three steps the
            // second window is used as it comes.
            if (i == 1 && prepareOpener)
                prepareOpener(window);
            auto* button = window->findChild<QAbstractButton*>(path[i]);
            if (!button) {
                ADD_FAILURE() << "no button " << path[i].toStdString();
                return windows;
            }
            window = openedBy([&] { click(button); }, i + 1 == path.size() ? windowClass : QString());
        }
        // When the last press opened nothing, this adds a null entry, which the callers test for.
        windows.append(window);
        return windows;
    }

    void walk(const Family& family)
    {
        // Puts the path into each failure message, for example "WystapieniaZagrozen > BZmienZagr";
        // without it a failure in the shared code would not tell which family it belongs to.
        SCOPED_TRACE(family.path.join(" > ").toStdString());
        if (!family.modal) {
            const QList<QPointer<QWidget>> windows = open(family.path, family.windowClass, family.prepareOpener);
            QPointer<QWidget> window = windows.value(windows.size() - 1);
            // Leaves walk for this family alone; the loop in walkEveryWindow goes on with the next
            // one.
            ASSERT_TRUE(window);
            walkButtons(window, family, windows);
            closeAll(windows, family.closingBoxes);
            return;
        }
        // A modal window is walked from inside its own loop.
        const QList<QPointer<QWidget>> windows =
            open(family.path.mid(0, family.path.size() - 1), QString(), family.prepareOpener);
        // The last button was held back from the path: for "Listapracownik1", "BDodaj" only the
        // employee list is open by now, and BDodaj is still to be clicked.
        QPointer<QWidget> opener = windows.value(windows.size() - 1);
        ASSERT_TRUE(opener);
        auto* button = opener->findChild<QAbstractButton*>(family.path.last());
        ASSERT_NE(button, nullptr) << family.path.last().toStdString();
        // Registered before the click, because a click that opens a modal window returns only
        // after that window has closed. The captured references stay valid for the same reason:
        // the callback runs while walk is waiting in click.
        whenModalShown([&](QWidget* modal) {
            // Both names are turned into std::string so that the texts are compared, not the
            // addresses, and a failure prints them.
            EXPECT_EQ(std::string(modal->metaObject()->className()), family.windowClass.toStdString());
            window_walk::observe(modal);
            walkButtons(modal, family, windows);
            // Ends the modal loop; without it the click below would not return.
            window_walk::closeWindow(modal);
        });
        click(button);
        processEvents();
        // Just the openers are closed here, as the modal window is already gone. Their boxes are
        // queued at this point and so cannot be mixed up with those of the buttons.
        closeAll(windows, family.closingBoxes);
    }

    // Presses each of the window's buttons that open a window; the windows of its path stay open.
    void walkButtons(QPointer<QWidget> window, const Family& family, const QList<QPointer<QWidget>>& path)
    {
        // A copy, because the suggestion button may be added for this window and the family itself
        // is constant.
        QList<Button> buttons = family.buttons;
        // Every window offers "Dodaj sugestię" but the register of suggestions itself, the About
        // box, the what's-new page and the profile summary.
        static const QStringList withoutSuggestion = {"TView_Uwagi", "TAbout", "TView_NewInfo", "TView_ZestawProfil"};
        if (!withoutSuggestion.contains(window->metaObject()->className()))
            buttons.append(Button{"BUserSugest", "TView_UwagiEdit"});
        for (const Button& button : buttons) {
            SCOPED_TRACE(button.name.toStdString());
            // What a window opened before may have changed its choice.
            if (family.prepare)
                family.prepare(window);
            // A box can appear while the click is still running, so its answer has to be waiting
            // before the press.
            for (const auto& [text, answer] : button.boxes)
                boxes.expect(text, answer);
            auto* control = window->findChild<QAbstractButton*>(button.name);
            if (!control) {
                ADD_FAILURE() << "no button " << button.name.toStdString();
                // A missing button fails the test but does not hide the results of the buttons
                // after it.
                continue;
            }
            window_walk::reveal(control);
            // The opened window is closed again before the call returns, so the checks below see
            // the state the user comes back to.
            const QList<window_walk::Opened> opened = window_walk::runAndClose([&] { click(control); });
            window_walk::expectOpened(opened, button.windowClass, button.caption);
            EXPECT_TRUE(boxes.satisfied());
            // The pointer is a QPointer and turns null if the press destroyed the window. The
            // check has to stop here, since the window is used further down.
            ASSERT_TRUE(window) << "the window closed";
            for (const QPointer<QWidget>& opener : path)
                EXPECT_TRUE(opener) << "a window of the path closed";
            EXPECT_TRUE(window->isEnabled()) << "the window stays locked";
            // The count is expected to be back at 1 however many windows the path holds; a higher
            // value would mean that the closed window kept its lock.
            EXPECT_EQ(mainCommandLockCount(), 1);
        }
    }

    // Closes the windows of a path, the last opened first; the commands are free again.
    void closeAll(const QList<QPointer<QWidget>>& windows, const QList<std::pair<QString, MsgAnswer>>& closingBoxes)
    {
        for (const auto& [text, answer] : closingBoxes)
            boxes.expect(text, answer);
        // The index type is signed, so the loop ends when i passes below 0; an empty list is not
        // entered at all.
        for (qsizetype i = windows.size() - 1; i >= 0; --i) {
            // An entry may be null already, either because the window never opened or because it
            // went away with another one.
            if (windows[i])
                windows[i]->close();
            // Runs after each close, so a window has finished closing before the one that opened
            // it is told to close.
            processEvents();
            EXPECT_TRUE(windows[i].isNull() || !windows[i]->isVisible());
        }
        EXPECT_TRUE(boxes.satisfied());
        // With the whole path closed no lock may remain, or the main window's commands would stay
        // blocked for the next family.
        EXPECT_EQ(mainCommandLockCount(), 0);
    }

    // Every family of windows walked, in both methods.
    void walkEveryWindow();

    // The place of the walk's company chosen in a window's tree, with the window's click.
    template <class Window>
    void choosePlace(Window* window)
    {
        // The place is looked up by its key, so the row's position in the tree does not matter.
        const QModelIndex index = placeIndex(window->MopModel, company.place);
        ASSERT_TRUE(index.isValid());
        window->ViewMOP->setCurrentIndex(index);
        // Changing the current index in code emits no click signal, so the window's own handler is
        // called to load what belongs to the place.
        window->ViewMOPClick(index);
    }
};

void WindowButtonWalk::walkEveryWindow()
{
    const QString preview = "TQuickReportViewer";
    // The hazard editor closing over an unacceptable risk reminds of the corrective actions.
    const QString verify = "Należy zaplanować działania korygujące.";
    const auto choosePair = [this](QWidget* window) {
        auto* pairs = static_cast<TViewZPM*>(window);
        // The row is found by the work's name in the first column, the one makeWalkCompany gave
        // the company's work. The cast is unchecked, so this step belongs only to families whose
        // prepared window is TViewZPM.
        pairs->SgPzp->setRow(pairs->SgPzp->FGetCols(0).indexOf("Spawanie"));
        pairs->SgPzpClick();
        choosePlace(pairs);
        // The hazard row comes last, after the work and the place that together make the pair have
        // been chosen.
        pairs->SgZagr->setRow(1);
    };
    const auto chooseEstimatedPair = [this](QWidget* window) {
        choosePlace(static_cast<TViewSzacowanieProfil*>(window));
    };
    const QString importFormat =
        "Import z pliku csv (plik tekstowy z polami oddzielonymi średnikami)\nWymagany format pliku:\n"
        "Nazwisko;Imię;Data urodzenia;Miejsce zamieszkania;Kod pocztowy;Ulica;Nr domu;Nr mieszkania\n"
        "Pola oprócz Nazwisko oraz Imię są opcjonalne, kolejność pól jest znacząca.";
    // Each entry follows the field order of Family, and empty braces hold the place of fields
    // skipped on the way to a later one. For "Listapracownik1", "BDodaj" three empty pairs stand
    // for prepare, prepareOpener and closingBoxes, so that the final true reaches modal. A choice
    // needed before the path's next button goes into prepareOpener, the fifth field; one needed
    // before the window's own buttons goes into prepare, the fourth. The verify text is a button's
    // box when the editor is opened from a walked window, and a closing box when the editor is
    // part of the path.
    const QList<Family> families = {
        {{"Rejestrowaniewskazwek1"},
         "TView_Uwagi",
         {{"BAppend", "TView_UwagiEdit"},
          {"BEdit", "TView_UwagiEdit"},
          {"BPrint", preview},
          {"BitBtn4", "QFileDialog"}}},
        {{"Odtworzenie1"},
         "TView_RiskArchiwizacja",
         {{"Button1", "TViewWlasciwosciArch"}, {"Button2", "TViewSendMail"}}},
        {{"WyborFirmy"},
         "TViewWyborFirmy",
         {{"BDodaj", "TViewFirma", "Dodaj - "},
          {"BEdit", "TViewFirma"},
          {"BDrukuj", preview, "Lista przedsiębiorstw"},
          {"BExport", "TView_KreatorExport"},
          {"BImport", "TView_KreatorImport"}}},
        {{"MiejscaObszary"}, "TViewMOP", {{"BPrint", preview}}},
        {{"PraceIZadania"},
         "TViewLokalnePZP",
         {{"BDodaj", "TViewEdycjaPZP"}, {"BEdytuj", "TViewEdycjaPZP"}, {"BDrukuj", preview}}},
        {{"ProfilePracy"},
         "TViewPP",
         {{"BPPDodaj", "TViewNazwaPP"},
          {"BPPZmien", "TViewNazwaPP"},
          {"BPzpDodaj", "TViewUdzialPZP"},
          {"BPzpZmien", "TViewUdzialPZP"},
          {"BDrukuj", preview},
          {"BitBtn1", preview, "Lista profili"}}},
        {{"WystapieniaZagrozen"},
         "TViewZPM",
         {{"BPzpDodaj", "TViewLokalnePZP"},
          {"ToolButton2", "TView_ZPM_Zagr"},
          {"ToolButton3", "TView_ZPM_Zagr"},
          {"BZagrDodaj", "TViewGlobalneZZ"},
          {"BZmienZagr", "TViewEdycjaZagr", "", {{verify, MsgAnswer::Ok}}},
          {"BProfile", "TViewPodgladProfili"},
          {"BDrukujPzp", preview},
          {"BDrukujZagr", preview}},
         choosePair},
        {{"WystapieniaZagrozen", "BZmienZagr"},
         "TViewEdycjaZagr",
         {{"BDodaj", "TViewGlobalneDOR"},
          {"BViewDor", "TView_ClipboardDor"},
          {"BDrukuj", preview},
          {"Dzkor", "TViewNiezgodnosc"},
          {"DzkorWeryfikacja", "TViewKorLista"},
          {"BSzacujP_1", "TViewKalkPrawdop"},
          {"BSzacujS_1", "TViewKalkStratyMat"},
          {"BPastDor", "TView_ClipboardDor"}},
         {},
         choosePair,
         {{verify, MsgAnswer::Ok}}},
        {{"SzacowanieRyzyka"},
         "TViewSzacowanieProfil",
         {{"Oceny", "TViewOceny"},
          {"SBAppend", "TViewGlobalneZZ"},
          {"SBEdit", "TViewEdycjaZagr", "", {{verify, MsgAnswer::Ok}}},
          {"BSuma", "TViewSumarycznaOcena"},
          {"BSzczegolKarta", "TViewPracownik"}},
         chooseEstimatedPair},
        {{"SzacowanieRyzyka", "BSuma"},
         "TViewSumarycznaOcena",
         {{"BDrukuj", preview},
          {"Dzkor", "TViewNiezgodnosc"},
          {"DzkorWeryfikacja", "TViewKorLista"},
          {"BKartaSzczegol", "TViewPracownik"}},
         {},
         chooseEstimatedPair},
        {{"SzacowanieRyzyka", "Oceny"}, "TViewOceny", {{"Dodaj", "TViewOcenyEdycja"}, {"BDrukuj", preview}}},
        {{"SzacowanieRyzyka", "BSzczegolKarta"},
         "TViewPracownik",
         {{"BWybierzTytul", "TViewOceny"}},
         {},
         chooseEstimatedPair},
        {{"ProfilePracy", "BPPZmien"}, "TViewNazwaPP", {{"BWymag", "TViewEdytorWymagania"}}},
        {{"ProfilePracy", "BPzpDodaj"}, "TViewUdzialPZP", {{"SpeedButton1", "TViewLokalnePZP"}}},
        {{"Listapracownik1", "BDodaj"},
         "TViewEdycjaPracownik",
         {{"BWybor", "TViewListaProfili"}, {"BDodaj1", "TViewZadanie"}, {"BDodaj2", "TViewZadanie"}},
         {},
         {},
         {},
         true},
        {{"Rejestr", "BEdit"}, "TViewNiezgodnosc", {{"SpeedButton1", "TViewListaPracownikow"}}, {}, {}, {}, true},
        {{"WystapieniaZagrozen", "BZmienZagr", "DzkorWeryfikacja"},
         "TViewKorLista",
         {{"BEdytuj", "TViewNiezgodnosc"}},
         {},
         choosePair,
         {{verify, MsgAnswer::Ok}},
         true},
        {{"ProfilePracy"},
         "TViewPP",
         {{"SBPodglad", "TView_ClipBoard"}},
         [](QWidget* window) {
             // The clipboard preview shows the profile copied there.
             static_cast<TViewPP*>(window)->Kopiuj1Click();
         }},
        {{"Kartypomiarw1", "BEdit", "BAppend_Zatrud"}, "TView_Zatrudnienie", {{"BEdit", "TView_ZatrudnienieAdd"}}},
        {{"Kartypomiarw1", "BEdit", "BAppend_Karta"}, "TView_KartaPom", {{"BEdit", "TView_KartaPamAdd"}}},
        {{"Kartypomiarw1", "BEdit"},
         "TView_RejestrAdd",
         {{"BAppend_Zatrud", "TView_Zatrudnienie"}, {"BAppend_Karta", "TView_KartaPom"}, {"BPrint", preview}}},
        {{"Rejestr"}, "TViewRejestrNiezgodnosci", {{"BEdit", "TViewNiezgodnosc"}, {"BDrukuj", preview}}},
        {{"Kartypomiarw1"}, "TView_Rejestr", {{"BAppend", "TView_RejestrAdd"}, {"BEdit", "TView_RejestrAdd"}}},
        {{"Zagroeniawprofilach1"}, "TView_ZestawProfil", {{"BSzczegolKarta", preview}}},
        {{"Praceizadaniapracownik1"},
         "TViewGlobalnePZP",
         {{"BDodaj", "TViewEdycjaPZP"}, {"BZmien", "TViewEdycjaPZP"}, {"BDrukuj", preview}}},
        {{"ZZZagroeniawzorcowe1"},
         "TViewGlobalneZZ",
         {{"BAdd", "TViewEdycjaZagr"}, {"BEdit", "TViewEdycjaZagr"}, {"BDrukuj", preview}}},
        {{"KatZagr"},
         "TView_KatZZ",
         {{"BDodaj", "TView_KatZZ_Add"}, {"BEdytuj", "TView_KatZZ_Add"}, {"BDodajZagr", "TView_KatZZ_Choice"}}},
        {{"Opisyzagroeikartycharakterystyk1"},
         "TView_ZagrOpis",
         {{"BDodaj", "TView_ZagrOpisEdit", "Dodanie opisu"}, {"BZmien", "TView_ZagrOpisEdit", "Edycja opisu"}}},
        {{"Kartycharakterystyk1"}, "TView_ZagrOpis", {{"BDodaj", "TView_ZagrOpisEdit", "Dodanie charakterystykę"}}},
        {{"DORDziaaniaograniczajceryzyko1"},
         "TViewGlobalneDOR",
         {{"BDodaj", "TViewEdycjaDOR"},
          {"BEdit", "TViewEdycjaDOR"},
          {"BitBtn1", "TView_KatDor"},
          {"BDrukuj", preview}}},
        {{"Kategoriedziaaograniczajacychryzyko1"},
         "TView_KatDor",
         {{"BDodaj", "TView_EditKatDor"}, {"BEdit", "TView_EditKatDor"}, {"BDrukuj", preview}}},
        {{"Listapracownik1"},
         "TViewPracownik",
         {{"BDodaj", "TViewEdycjaPracownik"},
          {"BZmien", "TViewEdycjaPracownik"},
          {"BDrukujListe", preview},
          {"BImport", "QFileDialog", "", {{importFormat, MsgAnswer::Ok}}}}},
        {{"Wykonaneocenyryzyka1"}, "TView_OcenyAll", {{"BEdit", "TView_OcenyAllEdit"}, {"BPrint", preview}}},
        {{"Oprogramie1"}, "TAbout", {{"Button2", "TSystem_Info"}}},
        {{"Opcjeprogramu1"}, "TViewOpcje", {{"Button1", "QFileDialog"}}},
        {{"Uytkownik1"}, "TViewUzytkownik", {}},
        {{"Wyslijdane"}, "TViewSendMail", {}},
        {{"Eksportprzedsibiorstwa1"}, "TView_KreatorExport", {{"SpeedButton1", "QFileDialog"}}},
        {{"Importprzedsibiorstwa1"}, "TView_KreatorImport", {{"SpeedButton1", "QFileDialog"}}},
        {{"OpcjeArchiwizacji1"}, "TViewWlasciwosciArch", {{"Button1", "QFileDialog"}}},
        {{"Conowego1"}, "TView_NewInfo", {{"SBDrukuj", "QPrintDialog"}}},
    };
    for (const Family& family : families)
        walk(family);
    // The method that shows the limit values, with one to change.
    auto* limit = new TNds;
    // The limit list needs an entry before the walk, so that BEdit in the limit window has one to
    // open.
    limit->Id = 1;
    limit->Nazwa = "Hałas";
    limit->Opis = "Poziom ekspozycji";
    limit->Jednostka = "dB";
    store->NdsList->Add(limit);
    // Switches the method only after all the families above are done, since they expect the first
    // method's buttons and its closing text.
    main->RiskScore1Click(main->PNN180021);
    // The hazard editor is walked a second time because this method brings other buttons, among
    // them DzkorWeryfikacja2 in place of DzkorWeryfikacja, and another reminder on closing.
    walk({{"WystapieniaZagrozen", "BZmienZagr"},
          "TViewEdycjaZagr",
          {{"BOpisPN_A", "TView_Long_Opis"}, {"BListNDN", "TView_NDS"}, {"DzkorWeryfikacja2", "TViewKorLista"}},
          {},
          choosePair,
          {{"Należy zweryfikować działania korygujące.", MsgAnswer::Ok}}});
    walk(
        {{"NDSNDS1"}, "TView_NDS", {{"BAppend", "TView_NDS_Edit"}, {"BEdit", "TView_NDS_Edit"}, {"BDrukuj", preview}}});
}

TEST_F(WindowButtonWalk, EveryButtonThatOpensAWindowReachesIt)
{
    walkEveryWindow();
}

// Buttons apart and whole, captions and grid titles whole, in every window the walk meets.
TEST_F(WindowButtonWalk, EveryWindowShowsItsControlsWhole)
{
    // The observer is shared by the whole test program, not held by this fixture. It is emptied
    // after the walk, otherwise later tests would run the layout check too.
    window_walk::windowObserver() = [](QWidget* window) {
        const QStringList faults = window_layout::layoutFaults(window);
        EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    };
    walkEveryWindow();
    window_walk::windowObserver() = {};
    // The card wizard, at each of its steps.
    store->Options->QRTytulSzczegol = true;
    // The place is chosen in the estimation window before BSzczegolKarta is pressed, as in the
    // walk. The path is opened by hand here because the wizard has to stay open between its steps.
    const QList<QPointer<QWidget>> windows =
        open({"SzacowanieRyzyka", "BSzczegolKarta"}, "TViewPracownik",
             [this](QWidget* window) { choosePlace(static_cast<TViewSzacowanieProfil*>(window)); });
    // Gives null for a window of another class as well as for one that did not open, so a single
    // check covers both.
    auto* wizard = qobject_cast<TViewPracownik*>(windows.value(windows.size() - 1).data());
    ASSERT_NE(wizard, nullptr);
    for (int step = 1; step <= 4; ++step) {
        SCOPED_TRACE(step);
        // Proves that the last click really moved on. If BDalej were disabled too early, the step
        // would stay behind and the next round would fail here.
        EXPECT_EQ(wizard->Step, step);
        const QStringList faults = window_layout::layoutFaults(wizard);
        EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
        if (wizard->BDalej->isEnabled())
            click(wizard->BDalej);
    }
    closeAll(windows, {});
}

// Windows whose texts grow with their values, at the longest: a printout's date on the longest
// weekday and month, the probability calculator on the longest step of its scale, the register
// of nonconformities with its titles. Labels are checked whole too.
TEST_F(WindowButtonWalk, LongValuesStayWhole)
{
    const auto expectWhole = [](QWidget* window) {
        // Pending resizes and repaints are handled first, so the sizes measured are the final
        // ones.
        processEvents();
        QStringList faults = window_layout::layoutFaults(window);
        // Adds its findings to the same list, so one message reports controls and labels together.
        window_layout::labelFaults(window, faults);
        EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    };
    // A default-built QLocale copies the current default, which is put back once the date box is
    // gone; the expected text holds only under the Polish locale.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    // The box receives the address of this variable, so it has to outlive the box.
    double date = 0;
    auto* box = new TView_ChoiceDate(main.get(), &date);
    showWindow(box);
    box->DateTimePicker1->setDate(QDate(2026, 10, 26));
    processEvents();
    // The date control draws its text in an inner line edit, and that is where the available width
    // must be measured.
    auto* edit = box->DateTimePicker1->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "poniedziałek, 26 października 2026");
    // At least 4 pixels must stay free: in a field 200 wide the text may take up to 196.
    EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->text()), edit->contentsRect().width() - 4);
    EXPECT_LE(box->fontMetrics().horizontalAdvance(box->windowTitle()), box->width() / 2)
        << "the title shares the bar with its buttons";
    expectWhole(box);
    box->close();
    delete box;
    QLocale::setDefault(before);

    TZagr zagr;
    zagr.DaneRS = new TRiskScore;
    // These three values bring the calculator to the step whose text is checked below.
    zagr.DaneRS->N = 10;
    zagr.DaneRS->R = 2000;
    zagr.DaneRS->W = 0;
    // The calculator gets a pointer to the local hazard, so it is closed, and its events run,
    // before this test returns.
    auto* calculator = new TViewKalkPrawdop(main.get(), 0, &zagr, "Hałas", 2026);
    showWindow(calculator);
    EXPECT_EQ(calculator->LDoruza->text(), "tylko teoretycznie możliwe - 0,0001 % ( 1 na 1 000 000)");
    expectWhole(calculator);
    calculator->close();
    processEvents();

    const QList<QPointer<QWidget>> windows = open({"Rejestr"}, "TViewRejestrNiezgodnosci", {});
    // value(0) gives null for an empty list too, so the check also covers a register that did not
    // open.
    ASSERT_TRUE(windows.value(0));
    expectWhole(windows.value(0));
    closeAll(windows, {});
}

TEST_F(WindowButtonWalk, DialogsOfWorkWindowsOpenInsideTheMainWindow)
{
    // Covers dialogs reached through a work window's button as well as those opened straight from
    // a main-window command.
    const struct {
        QStringList path;
        QString windowClass;
    } dialogs[] = {
        {{"ProfilePracy", "BPPDodaj"}, "TViewNazwaPP"},
        {{"ProfilePracy", "BPzpDodaj"}, "TViewUdzialPZP"},
        {{"DORDziaaniaograniczajceryzyko1", "BDodaj"}, "TViewEdycjaDOR"},
        {{"Eksportprzedsibiorstwa1"}, "TView_KreatorExport"},
        {{"Importprzedsibiorstwa1"}, "TView_KreatorImport"},
    };
    for (const auto& dialog : dialogs) {
        SCOPED_TRACE(dialog.windowClass.toStdString());
        const QList<QPointer<QWidget>> windows = open(dialog.path, dialog.windowClass, {});
        auto* form = qobject_cast<FormBase*>(windows.value(windows.size() - 1).data());
        ASSERT_NE(form, nullptr);
        // False for a widget embedded in another one; a dialog with a frame of its own on the
        // desktop would answer true.
        EXPECT_FALSE(form->isWindow());
        ASSERT_NE(form->subWindow(), nullptr);
        EXPECT_EQ(form->parentWidget(), form->subWindow());
        // window() climbs to the topmost parent, so this holds only if the subwindow itself sits
        // inside the main window.
        EXPECT_EQ(form->window(), main.get());
        // The form's geometry is relative to its subwindow, while the subwindow's is relative to
        // its own parent. Moving the form by the subwindow's position brings both into the same
        // coordinates: a form at (4, 30) in a subwindow at (100, 50) is compared as (104, 80).
        EXPECT_TRUE(form->subWindow()->geometry().contains(form->geometry().translated(form->subWindow()->pos())));
        // Each path is closed before the next is opened, which also checks that the dialog left no
        // command lock behind.
        closeAll(windows, {});
    }
}

} // namespace
