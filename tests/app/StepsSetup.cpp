#include "tests/app/RoadDriver.h"
#include "tests/app/RoadSteps.h"

#include "components/DrawGridEx.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeView>
#include <QWidget>

namespace {

const QString companyName = "Zakład Obróbki Źdźbeł „Łąka” Spółka z o.o.";
const QString companyShort = "Zakład Łąka";
const QString password = "Żółw w trawie 7";
const QString hall = "Hala produkcyjna";
const QString store = "Magazyn wyrobów gotowych";
const QString welding = "Spawanie elementów stalowych";
const QString storing = "Magazynowanie i wydawanie wyrobów";
const QString profileName = "Spawacz – magazynier";
const QString noise = "Hałas przy szlifowaniu spoin";
const QString crushing = "Przygniecenie przez spadający element";
const QString noiseLimit = "Poziom ekspozycji na hałas odniesiony do 8-godzinnego dnia pracy";

// A name filling the whole field, Polish letters to the last character.
QString fullWidth(int width)
{
    QString name;
    while (name.size() < width)
        name += "Stanowisko spawania żółtych źdźbeł łąkowych ";
    name.truncate(width - 1);
    return name.trimmed() + QString("ż").repeated(width - name.trimmed().size());
}

const QString longPlace = fullWidth(128);
const QString longPlaceStart = longPlace.left(20);

// Sub-steps take no temporaries of class type: this compiler destroys such coroutine arguments
// twice. Names live in the constants above; texts are passed as literals.

QWidget* mainWindow(RoadDriver& road)
{
    QWidget* main = RoadDriver::visibleWindow("TViewMain");
    road.check(main != nullptr, "the main window");
    return main;
}

// The what's-new page and the assistant come at the first start; the login accepts the empty
// password of a fresh folder and the company choice opens on an empty list.
RoadTask firstStart(RoadDriver& road)
{
    QWidget* news = nullptr;
    co_await road.window("TView_NewInfo", &news, 60);
    co_await road.pause(500);
    road.shot("whats-new");
    co_await road.click(news, "SpeedButton1");
    QWidget* login = nullptr;
    co_await road.window("TViewLogin", &login);
    co_await road.pause(300);
    road.shot("login");
    auto* user = road.named<QLineEdit>(login, "EUzytkownik");
    road.check(user->text() == "Administrator", "the login to offer the user Administrator");
    co_await road.click(login, "BAccept");
    QWidget* choice = nullptr;
    co_await road.window("TViewWyborFirmy", &choice);
    co_await road.pause(300);
    road.shot("company-choice-empty");
    // The assistant stays beside the windows; closed here so the later pictures show them whole.
    QWidget* assistant = nullptr;
    co_await road.window("TView_Fennix", &assistant);
    co_await road.click(assistant, "SpeedButton1");
    co_await road.closed("TView_Fennix");
}

// A company added in the company choice, after the empty names were refused; a second one
// cancelled half-way leaves nothing; the new company is chosen.
RoadTask newCompany(RoadDriver& road)
{
    QWidget* choice = nullptr;
    co_await road.window("TViewWyborFirmy", &choice);
    co_await road.click(choice, "BDodaj");
    QWidget* firm = nullptr;
    co_await road.window("TViewFirma", &firm);
    co_await road.click(firm, "BOK");
    co_await road.answer("Pola nazwa firmy i nazwa skrócona muszą być wypełnione!", "OK");
    co_await road.type(road.named(firm, "MNazwa"), companyName);
    co_await road.type(road.named(firm, "ENazwa"), companyShort);
    co_await road.type(road.named(firm, "ECity"), "Łódź");
    road.shot("company-typed");
    co_await road.click(firm, "BOK");
    co_await road.closed("TViewFirma");
    auto* list = road.named<TDrawGridEx>(choice, "DrawFirma");
    int row = -1;
    co_await road.until("the new company in the list",
                        [&] { return (row = RoadDriver::gridRow(list, 0, companyShort)) > 0; });

    co_await road.click(choice, "BDodaj");
    co_await road.window("TViewFirma", &firm);
    co_await road.type(road.named(firm, "ENazwa"), "Porzucona");
    co_await road.click(firm, "BAnuluj");
    co_await road.answer("Czy zapisać zmienione dane?", "Anuluj");
    co_await road.pause(200);
    road.check(firm->isVisible(), "the dialog to stay open after Anuluj");
    co_await road.click(firm, "BAnuluj");
    co_await road.answer("Czy zapisać zmienione dane?", "Nie");
    co_await road.closed("TViewFirma");
    road.check(RoadDriver::gridRow(list, 0, "Porzucona") < 0, "no company left by the cancelled dialog");

    co_await road.clickCell(list, 0, row);
    road.shot("company-choice");
    co_await road.click(choice, "BOK");
    co_await road.closed("TViewWyborFirmy");
    QWidget* main = mainWindow(road);
    co_await road.until("the main window titled with the company",
                        [main] { return main->windowTitle().endsWith(companyShort); });
    co_await road.pause(300);
    road.shot("main-with-company");
}

// Two places under the site, one of them with a sub-place whose name fills the field; a place
// added and left without a name disappears; everything is there again after a reopening.
RoadTask placesAndAreas(RoadDriver& road)
{
    co_await road.trigger(road.action(mainWindow(road), "MiejscaObszary"));
    QWidget* places = nullptr;
    co_await road.window("TViewMOP", &places);
    auto* tree = road.named<QTreeView>(places, "TreeView1");
    auto* name = road.named<QLineEdit>(places, "Nazwa");
    co_await road.clickItem(tree, road.item(tree, "Teren przedsiębiorstwa"));
    co_await road.click(places, "BObszar");
    co_await road.type(name, hall);
    co_await road.click(places, "BObszar");
    co_await road.type(name, longPlace);
    co_await road.clickItem(tree, road.item(tree, hall));
    co_await road.click(places, "BMiejsce");
    co_await road.type(name, store);
    co_await road.click(places, "BMiejsce");
    co_await road.clickItem(tree, road.item(tree, store));
    road.check(tree->model()->rowCount(road.item(tree, "Teren przedsiębiorstwa")) == 2,
               "the place left without a name gone");
    road.shot("places");
    co_await road.click(places, "BClose");
    co_await road.closed("TViewMOP");

    co_await road.trigger(road.action(mainWindow(road), "MiejscaObszary"));
    co_await road.window("TViewMOP", &places);
    tree = road.named<QTreeView>(places, "TreeView1");
    const QModelIndex deep = road.item(tree, longPlace);
    road.check(deep.data().toString() == longPlace, "the full-width name kept whole");
    road.check(deep.parent().data().toString() == hall, "the sub-place under " + hall);
    tree->expandAll();
    co_await road.pause(200);
    road.shot("places-reopened");
    co_await road.click(places, "BClose");
    co_await road.closed("TViewMOP");
}

// One work through the name editor: the refusals first, then the name itself.
RoadTask addWork(RoadDriver& road, QWidget* works, const QString& name, const char* refused, const char* refusal)
{
    co_await road.click(works, "BDodaj");
    QWidget* editor = nullptr;
    co_await road.window("TViewEdycjaPZP", &editor);
    auto* field = road.named<QLineEdit>(editor, "ENazwa");
    co_await road.type(field, QString::fromUtf8(refused));
    co_await road.click(editor, "BOk");
    co_await road.answer(QString::fromUtf8(refusal), "OK");
    co_await road.type(field, name);
    co_await road.click(editor, "BOk");
    co_await road.closed("TViewEdycjaPZP");
}

// The company's works: an empty name and the reserved name of the neutral activity are refused.
RoadTask works(RoadDriver& road)
{
    co_await road.trigger(road.action(mainWindow(road), "PraceIZadania"));
    QWidget* list = nullptr;
    co_await road.window("TViewLokalnePZP", &list);
    co_await addWork(road, list, welding, "", "Nazwa PZP musi być wypełniona.");
    co_await addWork(road, list, storing, "Czynność obojętna", "Wprowadzona nazwa jest już w użyciu.");
    auto* custom = road.named<TDrawGridEx>(list, "SgPzpCustom");
    road.check(RoadDriver::gridRow(custom, 0, welding) > 0 && RoadDriver::gridRow(custom, 0, storing) > 0,
               "both works in the company's list");
    co_await road.pause(200);
    road.shot("works");
    co_await road.click(list, "BWybierz");
    co_await road.closed("TViewLokalnePZP");
}

// A work of the profile through the share dialog and the works list in pick mode; a share above
// 100 % is refused before the share that fits is stored.
RoadTask addShare(RoadDriver& road, QWidget* profiles, const QString& work, const char* tooMuch, const char* share)
{
    co_await road.click(profiles, "BPzpDodaj");
    QWidget* dialog = nullptr;
    co_await road.window("TViewUdzialPZP", &dialog);
    co_await road.click(dialog, "SpeedButton1");
    QWidget* pick = nullptr;
    co_await road.window("TViewLokalnePZP", &pick);
    auto* custom = road.named<TDrawGridEx>(pick, "SgPzpCustom");
    co_await road.clickCell(custom, 0, RoadDriver::gridRow(custom, 0, work));
    co_await road.click(pick, "BWybierz");
    co_await road.closed("TViewLokalnePZP");
    auto* percent = road.named<QLineEdit>(dialog, "EProcent");
    co_await road.until("the picked work in the dialog",
                        [&] { return road.named<QLineEdit>(dialog, "ENazwa")->text() == work; });
    co_await road.type(percent, QString::fromUtf8(tooMuch));
    co_await road.answer("Suma udziałów nie może przekroczyć 100%", "OK");
    road.check(!road.named(dialog, "Bok")->isEnabled(), "OK disabled for a share above 100 %");
    co_await road.type(percent, QString::fromUtf8(share));
    co_await road.click(dialog, "Bok");
    co_await road.closed("TViewUdzialPZP");
}

// The share of the chosen work at one place of the profile's tree.
RoadTask placeShare(RoadDriver& road, QWidget* profiles, const QString& place, const char* share)
{
    const QString percent = QString::fromUtf8(share);
    auto* tree = road.named<QTreeView>(profiles, "ViewMOP");
    co_await road.clickItem(tree, road.item(tree, place));
    co_await road.type(road.named(profiles, "EPzpUdzial"), percent);
    co_await road.click(profiles, "BOk");
    co_await road.until("the share at " + place,
                        [&] { return road.item(tree, place).data().toString().contains(percent + "%"); });
}

// A job profile with its two works, their time shares and the places where they are done.
RoadTask jobProfile(RoadDriver& road)
{
    co_await road.trigger(road.action(mainWindow(road), "ProfilePracy"));
    QWidget* profiles = nullptr;
    co_await road.window("TViewPP", &profiles);
    auto* list = road.named<TDrawGridEx>(profiles, "SgPP");
    // A new profile cancelled half-way leaves no row.
    co_await road.click(profiles, "BPPDodaj");
    QWidget* naming = nullptr;
    co_await road.window("TViewNazwaPP", &naming);
    co_await road.type(road.named(naming, "ENazwa"), "Porzucony");
    co_await road.click(naming, "BAnuluj");
    co_await road.closed("TViewNazwaPP");
    road.check(RoadDriver::gridRow(list, 0, "Porzucony") < 0, "no profile left by the cancelled dialog");

    co_await road.click(profiles, "BPPDodaj");
    co_await road.window("TViewNazwaPP", &naming);
    road.check(!road.named(naming, "BOk")->isEnabled(), "OK disabled while the profile has no name");
    co_await road.type(road.named(naming, "ENazwa"), profileName);
    co_await road.click(naming, "BOk");
    co_await road.closed("TViewNazwaPP");
    co_await road.until("the profile in the list", [&] { return RoadDriver::gridRow(list, 0, profileName) > 0; });

    // A work share cancelled half-way, after a work was picked, adds nothing.
    co_await road.click(profiles, "BPzpDodaj");
    QWidget* dialog = nullptr;
    co_await road.window("TViewUdzialPZP", &dialog);
    co_await road.type(road.named(dialog, "EProcent"), "20");
    co_await road.click(dialog, "BAnuluj");
    co_await road.closed("TViewUdzialPZP");
    auto* shares = road.named<TDrawGridEx>(profiles, "SgPzp");
    road.check(shares->FGetCell(0, 1)->Text.isEmpty(), "no work left by the cancelled share");

    co_await addShare(road, profiles, welding, "150", "70");
    co_await addShare(road, profiles, storing, "40", "30");
    co_await road.clickCell(shares, 0, RoadDriver::gridRow(shares, 0, welding));
    co_await placeShare(road, profiles, hall, "60");
    co_await placeShare(road, profiles, longPlaceStart, "40");
    co_await road.clickCell(shares, 0, RoadDriver::gridRow(shares, 0, storing));
    co_await placeShare(road, profiles, store, "100");
    co_await road.pause(200);
    road.shot("profile");
    co_await road.click(profiles, "BClose");
    co_await road.closed("TViewPP");
}

// New templates in the catalogue: the editor refuses a template without a name.
RoadTask templates(RoadDriver& road)
{
    co_await road.trigger(road.action(mainWindow(road), "ZZZagroeniawzorcowe1"));
    QWidget* catalogue = nullptr;
    co_await road.window("TViewGlobalneZZ", &catalogue);
    for (const QString& name : {noise, crushing}) {
        co_await road.click(catalogue, "BAdd");
        QWidget* editor = nullptr;
        co_await road.window("TViewEdycjaZagr", &editor);
        if (name == noise) {
            co_await road.click(editor, "BZapisz");
            co_await road.answer("Nazwa zagrożenia musi być wypełniona!", "OK");
        }
        co_await road.type(road.named(editor, "EZagroz"), name);
        co_await road.click(editor, "BZapisz");
        co_await road.click(editor, "BZamknij");
        co_await road.closed("TViewEdycjaZagr");
    }
    auto* list = road.named<TDrawGridEx>(catalogue, "SgZagroz");
    road.check(RoadDriver::gridRow(list, 1, noise) > 0 && RoadDriver::gridRow(list, 1, crushing) > 0,
               "both templates listed");
    road.shot("template-catalogue");
    co_await road.click(catalogue, "BWybierz");
    co_await road.closed("TViewGlobalneZZ");
}

// The hazard picker on the pair; the template the pair already has is refused.
RoadTask pick(RoadDriver& road, QWidget* pairs, const QString& name, bool again)
{
    co_await road.click(pairs, "BZagrDodaj");
    QWidget* catalogue = nullptr;
    co_await road.window("TViewGlobalneZZ", &catalogue);
    auto* list = road.named<TDrawGridEx>(catalogue, "SgZagroz");
    co_await road.clickCell(list, 1, RoadDriver::gridRow(list, 1, name));
    co_await road.click(catalogue, "BWybierz");
    if (again) {
        co_await road.answer("Taka nazwa zagrożenia istnieje już w kontekście bieżącej czynności i miejsca.", "OK");
        co_await road.click(catalogue, "BAnuluj");
    }
    co_await road.closed("TViewGlobalneZZ");
}

// Both templates picked for the welding in the hall.
RoadTask pairHazards(RoadDriver& road)
{
    co_await road.trigger(road.action(mainWindow(road), "WystapieniaZagrozen"));
    QWidget* pairs = nullptr;
    co_await road.window("TViewZPM", &pairs);
    auto* worksGrid = road.named<TDrawGridEx>(pairs, "SgPzp");
    co_await road.clickCell(worksGrid, 0, RoadDriver::gridRow(worksGrid, 0, welding));
    auto* tree = road.named<QTreeView>(pairs, "ViewMOP");
    co_await road.clickItem(tree, road.item(tree, hall));
    co_await pick(road, pairs, noise, false);
    co_await pick(road, pairs, crushing, false);
    co_await pick(road, pairs, noise, true);
    auto* hazardGrid = road.named<TDrawGridEx>(pairs, "SgZagr");
    co_await road.until("both hazards at the pair", [&] {
        return RoadDriver::gridRow(hazardGrid, 0, noise) > 0 && RoadDriver::gridRow(hazardGrid, 0, crushing) > 0;
    });
    co_await road.pause(200);
    road.shot("pair-hazards");
    co_await road.click(pairs, "BClose");
    co_await road.closed("TViewZPM");
}

// The hazard editor of one hazard of the welding in the hall, opened from the pair window.
RoadTask openHazard(RoadDriver& road, const QString& name, QWidget** pairs, QWidget** editor)
{
    co_await road.trigger(road.action(mainWindow(road), "WystapieniaZagrozen"));
    co_await road.window("TViewZPM", pairs);
    auto* worksGrid = road.named<TDrawGridEx>(*pairs, "SgPzp");
    co_await road.clickCell(worksGrid, 0, RoadDriver::gridRow(worksGrid, 0, welding));
    auto* tree = road.named<QTreeView>(*pairs, "ViewMOP");
    co_await road.clickItem(tree, road.item(tree, hall));
    auto* hazardGrid = road.named<TDrawGridEx>(*pairs, "SgZagr");
    co_await road.clickCell(hazardGrid, 1, RoadDriver::gridRow(hazardGrid, 0, name));
    co_await road.click(*pairs, "BZmienZagr");
    co_await road.window("TViewEdycjaZagr", editor);
}

// Variant A of the crushing hazard by Risk Score: people's consequences and exposure from the
// lists, the probability from the accident statistics and the material consequences from the
// losses; a statistics year in the future gives the lowest probability until it is put right.
// Closing with the estimate unsaved asks first, and "Anuluj" keeps the editor.
RoadTask riskScore(RoadDriver& road)
{
    QWidget* pairs = nullptr;
    QWidget* editor = nullptr;
    co_await openHazard(road, crushing, &pairs, &editor);
    co_await road.clickTab(road.named<QTabWidget>(editor, "PageControl"), "Szacowanie ryzyka (Risk Score)");
    co_await road.choose(road.named<QComboBox>(editor, "CBLudzie1"), "ciężkie uszkodzenie ciała");
    if (auto* exposure = road.named<QComboBox>(editor, "CBEkspo1"); exposure->isEnabled())
        co_await road.choose(exposure, "częsta (codziennie)");

    co_await road.click(editor, "BSzacujP_1");
    QWidget* probability = nullptr;
    co_await road.window("TViewKalkPrawdop", &probability);
    const int year = QDate::currentDate().year();
    co_await road.type(road.named(probability, "EN"), "32");
    co_await road.type(road.named(probability, "ER"), QString::number(year + 1));
    co_await road.type(road.named(probability, "EW"), "2");
    road.check(road.named<QLabel>(probability, "LDoruza")->text().startsWith("tylko teoretycznie"),
               "the lowest probability for statistics from the future, not "
                   + road.named<QLabel>(probability, "LDoruza")->text());
    co_await road.type(road.named(probability, "ER"), QString::number(year - 6));
    road.check(road.named<QLabel>(probability, "LP")->text().startsWith("1,04"),
               "p of 1,04 %, not " + road.named<QLabel>(probability, "LP")->text());
    road.shot("probability-calculator");
    co_await road.click(probability, "BClose");
    co_await road.closed("TViewKalkPrawdop");
    auto* chance = road.named<QComboBox>(editor, "CBPrawdop1");
    road.check(chance->currentText().startsWith("całkiem prawdopodobne"),
               "the calculated probability chosen, not " + chance->currentText());

    co_await road.click(editor, "BSzacujS_1");
    QWidget* losses = nullptr;
    co_await road.window("TViewKalkStratyMat", &losses);
    co_await road.type(road.named(losses, "ESL"), "1350");
    road.shot("loss-calculator");
    co_await road.click(losses, "BClose");
    co_await road.closed("TViewKalkStratyMat");
    auto* money = road.named<QComboBox>(editor, "CBMoney1");
    road.check(money->currentText().startsWith("400 tys."),
               "the calculated material consequence chosen, not " + money->currentText());
    road.shot("risk-score");

    co_await road.click(editor, "BZamknij");
    co_await road.answer("Czy zapisać zmienione dane?", "Anuluj");
    co_await road.pause(200);
    road.check(editor->isVisible(), "the editor kept open by Anuluj");
    co_await road.click(editor, "BZapisz");
    road.check(road.named<QLabel>(editor, "LPzp")->text() == welding, "the editor naming the work");
    co_await road.click(editor, "BZamknij");
    // The risk is not acceptable: the editor reminds of corrective actions, planned later on the road.
    co_await road.answer("Należy zaplanować działania korygujące.", "OK");
    co_await road.closed("TViewEdycjaZagr");
    auto* hazardGrid = road.named<TDrawGridEx>(pairs, "SgZagr");
    const int row = RoadDriver::gridRow(hazardGrid, 0, crushing);
    co_await road.until("the risk value at the pair", [&] { return hazardGrid->FGetCell(1, row)->Text != "-"; });
    road.shot("pair-risk-score");
    co_await road.click(pairs, "BClose");
    co_await road.closed("TViewZPM");
}

// A limit value for noise added to the list from the hazard editor.
RoadTask addLimitValue(RoadDriver& road, QWidget* editor)
{
    co_await road.click(editor, "BListNDN");
    QWidget* list = nullptr;
    co_await road.window("TView_NDS", &list);
    co_await road.click(list, "BAppend");
    QWidget* entry = nullptr;
    co_await road.window("TView_NDS_Edit", &entry);
    co_await road.type(road.named(entry, "ENazwa"), noiseLimit);
    co_await road.choose(road.named<QComboBox>(entry, "CBJednostka"), "db");
    co_await road.click(entry, "BSave");
    co_await road.closed("TView_NDS_Edit");
    co_await road.click(list, "BSave");
    road.shot("limit-values");
    co_await road.click(list, "BClose");
    co_await road.closed("TView_NDS");
}

// The noise hazard by PN-N-18002 from a measurement against the limit value of indicator 1: the
// indicator is refused until a limit value is chosen; a limit of 0 is exceeded by any noise.
RoadTask pnEstimate(RoadDriver& road)
{
    co_await road.trigger(road.action(mainWindow(road), "PNN180021"));
    QWidget* pairs = nullptr;
    QWidget* editor = nullptr;
    co_await openHazard(road, noise, &pairs, &editor);
    auto* tabs = road.named<QTabWidget>(editor, "PageControl");
    co_await road.clickTab(tabs, "Wskaźniki NDS / NDN");
    co_await road.click(editor, "CBWsk1");
    co_await road.clickTab(tabs, "Szacowanie ryzyka (PN-N-18002)");
    co_await road.answer("Należy wybrać 'wskaźnik 1' na zakładce 'Wskaźniki NDS / NDN'.", "OK");
    co_await addLimitValue(road, editor);
    co_await road.choose(road.named<QComboBox>(editor, "ListWsk1"), noiseLimit);
    co_await road.type(road.named(editor, "EMaxDop1"), "0");
    co_await road.clickTab(tabs, "Szacowanie ryzyka (PN-N-18002)");
    co_await road.clickTab(road.named<QTabWidget>(editor, "PC_Wariant_A"), "Wg NDS / NDN");
    auto* measured = road.named(editor, "EPom_A");
    auto* category = road.named<QLabel>(editor, "LDoruza_A2");
    // Above a limit of 0 the measurement counts as exceeding it, which the five-level scale reads so.
    co_await road.type(measured, "89");
    co_await road.until("category średnie above the limit", [category] { return category->text() == "średnie"; });
    road.shot("pn-limit-zero");
    co_await road.clickTab(tabs, "Wskaźniki NDS / NDN");
    co_await road.type(road.named(editor, "EMaxDop1"), "85");
    co_await road.clickTab(tabs, "Szacowanie ryzyka (PN-N-18002)");
    road.check(road.named<QLineEdit>(editor, "EMax_Dop_A")->text() == "85,0",
               "the limit 85,0 on the variant, not " + road.named<QLineEdit>(editor, "EMax_Dop_A")->text());
    co_await road.type(measured, "40");
    co_await road.until("category małe below half the limit", [category] { return category->text() == "małe"; });
    road.check(road.named<QLabel>(editor, "LWariantChoice")->text() == "Największe ryzyko występuje dla wariantu A",
               "the measured variant named the worst");
    road.shot("pn-estimate");
    co_await road.click(editor, "BZapisz");
    co_await road.click(editor, "BZamknij");
    co_await road.closed("TViewEdycjaZagr");
    auto* hazardGrid = road.named<TDrawGridEx>(pairs, "SgZagr");
    const int row = RoadDriver::gridRow(hazardGrid, 0, noise);
    road.check(hazardGrid->FGetCell(1, row)->Text == "wg NDS/NDN", "the pair's hazard estimated by the limit value");
    road.shot("pair-pn");
    co_await road.click(pairs, "BClose");
    co_await road.closed("TViewZPM");
    co_await road.trigger(road.action(mainWindow(road), "RiskScore1"));
}

// A password for the one user: a confirmation that differs is refused first.
RoadTask newPassword(RoadDriver& road)
{
    co_await road.trigger(road.action(mainWindow(road), "Uytkownik1"));
    QWidget* user = nullptr;
    co_await road.window("TViewUzytkownik", &user);
    road.check(!road.named(user, "EHasloOld")->isEnabled(), "no current password asked for while none is set");
    co_await road.type(road.named(user, "EImie"), "Łucja");
    co_await road.type(road.named(user, "ENazwisko"), "Żółkiewska");
    co_await road.type(road.named(user, "EHasloNew"), password);
    co_await road.type(road.named(user, "EHasloNew2"), password + "x");
    co_await road.click(user, "BZamknij");
    co_await road.answer("Potwierdzenie hasła jest inne niż hasło!", "OK");
    // Closing with the changes unsaved asks first; "Anuluj" keeps what was typed.
    co_await road.click(user, "BAnuluj");
    co_await road.answer("Czy zapisać zmienione dane?", "Anuluj");
    co_await road.pause(200);
    road.check(user->isVisible() && road.named<QLineEdit>(user, "EImie")->text() == "Łucja",
               "the user dialog kept with its texts");
    co_await road.type(road.named(user, "EHasloNew2"), password);
    road.shot("user");
    co_await road.click(user, "BZamknij");
    co_await road.closed("TViewUzytkownik");
}

// The login after the restart refuses a wrong password and takes the one set; the company with
// everything made on the road is there to be chosen.
RoadTask loginAgain(RoadDriver& road)
{
    // The what's-new page shows at every start while its box stays ticked.
    QWidget* news = nullptr;
    co_await road.window("TView_NewInfo", &news, 60);
    co_await road.click(news, "SpeedButton1");
    QWidget* login = nullptr;
    co_await road.window("TViewLogin", &login);
    auto* secret = road.named<QLineEdit>(login, "EHaslo");
    co_await road.type(secret, "zle haslo");
    co_await road.click(login, "BAccept");
    co_await road.answer("Wpisano błędne hasło!", "OK");
    co_await road.type(secret, password);
    road.shot("login-again");
    co_await road.click(login, "BAccept");
    QWidget* choice = nullptr;
    co_await road.window("TViewWyborFirmy", &choice);
    auto* list = road.named<TDrawGridEx>(choice, "DrawFirma");
    const int row = RoadDriver::gridRow(list, 0, companyShort);
    road.check(row > 0, "the company after the restart");
    co_await road.clickCell(list, 0, row);
    co_await road.click(choice, "BOK");
    co_await road.closed("TViewWyborFirmy");
    QWidget* main = mainWindow(road);
    co_await road.until("the main window titled with the company",
                        [main] { return main->windowTitle().endsWith(companyShort); });
    road.shot("main-again");
    QWidget* assistant = nullptr;
    co_await road.window("TView_Fennix", &assistant);
    co_await road.click(assistant, "SpeedButton1");
    co_await road.closed("TView_Fennix");

    // What the road made is all there: the profile with its works and their shares.
    co_await road.trigger(road.action(main, "ProfilePracy"));
    QWidget* profiles = nullptr;
    co_await road.window("TViewPP", &profiles);
    auto* profileList = road.named<TDrawGridEx>(profiles, "SgPP");
    co_await road.clickCell(profileList, 0, RoadDriver::gridRow(profileList, 0, profileName));
    auto* shares = road.named<TDrawGridEx>(profiles, "SgPzp");
    co_await road.until("the profile's works with their shares", [shares] {
        const int welded = RoadDriver::gridRow(shares, 0, welding);
        const int stored = RoadDriver::gridRow(shares, 0, storing);
        return welded > 0 && stored > 0 && shares->FGetCell(1, welded)->Text == "70 %"
            && shares->FGetCell(1, stored)->Text == "30 %";
    });
    road.shot("profile-again");
    co_await road.click(profiles, "BClose");
    co_await road.closed("TViewPP");
}

} // namespace

void addRestartSteps(RoadDriver& road)
{
    road.add("the login with the new password", loginAgain);
}

void addSetupSteps(RoadDriver& road)
{
    road.add("first start and login", firstStart);
    road.add("a new company", newCompany);
    road.add("a new password", newPassword);
    road.add("places and areas", placesAndAreas);
    road.add("works", works);
    road.add("a job profile", jobProfile);
    road.add("templates in the catalogue", templates);
    road.add("hazards picked for a work at a place", pairHazards);
    road.add("a Risk Score estimate with the calculators", riskScore);
    road.add("a PN-N-18002 estimate from a measurement", pnEstimate);
}
