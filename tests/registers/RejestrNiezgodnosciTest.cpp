/*
 * Exercises the register of nonconformities and corrective actions, first the rules that choose,
 * format and size its rows, then the window on stored tables. Window tests write rows through a
 * session, open the window, click its buttons and read the tables back through another session.
 * Edits and deletions stay in the window until they are saved, and the font colour shows the state
 * of a row in the meantime. Expected message boxes are registered before the click or close that
 * raises them.
 */
#include "registers/RejestrNiezgodnosci.h"
#include "components/DrawGridPro.h"
#include "data/Dzkor.h"
#include "data/DzkorSession.h"
#include "data/Options.h"
#include "data/Zagr.h"
#include "platform/gui/MainWindowLink.h"
#include "platform/system/DateTime.h"
#include "registers/EdycjaNiezgodnosci.h"
#include "tests/registers/RegistersFixture.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

using namespace gui_testing;

namespace {

// The hazard id is set to 100 plus the entry id, so the two can't be mistaken for each other. A
// gzagr of 0 marks an entry of a template hazard.
TDzkor entry(int id, int typ, int gzagr, const QString& opis = "Osłona piły")
{
    TDzkor e;
    e.Id_dzkor = id;
    e.Id_zagr = 100 + id;
    e.Id_gzagr = gzagr;
    e.TypNiezgodnosci = typ;
    e.OpisDzialania = opis;
    return e;
}

TSetOfDzkor setOf(std::initializer_list<TDzkor> entries)
{
    TSetOfDzkor set;
    for (const TDzkor& e : entries)
        set.Add(&e);
    return set;
}

// Shared entries come out with a negative id, so one list shows both the order and the origin:
// {-11, -12, 1, 3} is two shared rows followed by two company rows.
QList<int> ids(const std::vector<NonconformityRow>& rows)
{
    QList<int> list;
    for (const NonconformityRow& row : rows)
        list.append(row.entry->Id_dzkor * (row.shared ? -1 : 1));
    return list;
}

} // namespace

// Method 0 takes types 1 and 2, method 1 types 3 and 4. Company entries 1 and 3 therefore appear
// under Risk Score and entry 2 under PN-N-18002.
TEST(NonconformityRows, SharedTemplateAndOwnNeutralEntriesFirstThenEveryCompanyEntryOfTheMethod)
{
    TSetOfDzkor company = setOf({entry(1, 1, 7), entry(2, 3, 7), entry(3, 2, 0)});
    // 11 a template hazard's entry, 12 this company's neutral entry (described), 13 another
    // company's neutral entry, 14 PN-N-18002.
    TSetOfDzkor shared = setOf({entry(11, 1, 0), entry(12, 1, 5), entry(13, 2, 9), entry(14, 4, 0)});
    // Entry 12 has a nonzero Id_gzagr and is listed only because a description with its id is
    // present. Entry 13 has none and is left out under the same method.
    TDzInfoList sharedInfo;
    auto info = std::make_unique<TDzInfo>();
    info->Id_dzkor = 12;
    sharedInfo.emplace_back("Nieakceptowalne ryzyko lokalne dla zagrożenia Hałas", std::move(info));
    const TDzInfoList none;
    // The company entries get no descriptions at all and are listed nevertheless, unlike the
    // shared ones.
    const struct {
        const char* name;
        TSetOfDzkor* company;
        TSetOfDzkor* shared;
        int method;
        QList<int> expected;
    } cases[] = {{"Risk Score", &company, &shared, 0, {-11, -12, 1, 3}},
                 {"PN-N-18002", &company, &shared, 1, {-14, 2}},
                 {"no company table", nullptr, &shared, 0, {-11, -12}},
                 {"no shared table", &company, nullptr, 0, {1, 3}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ids(NonconformityRows(c.company, none, c.shared, sharedInfo, c.method)), c.expected);
    }
    // Row 1 is entry 12, whose type text is taken from its description.
    EXPECT_EQ(NonconformityRows(&company, none, &shared, sharedInfo, 0)[1].typ,
              "Nieakceptowalne ryzyko lokalne dla zagrożenia Hałas");
}

TEST(NonconformityRows, TextsShowDashesUntilRealisedOrVerified)
{
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    TDzkor e = entry(1, 1, 0);
    // Cost, second person and second dose are filled from the start, yet positions 8 to 13 must
    // stay dashes while the realisation and verification dates are unset. The budget and first
    // dose show at once.
    e.Doruza1 = 160;
    e.Budzet = 1200.5;
    e.Koszt = 900;
    e.Osoba2 = "Łukasz Żak";
    e.Doruza2 = 20;
    QStringList texts = NonconformityTexts(e, "Typ");
    EXPECT_EQ(texts.size(), 14);
    EXPECT_EQ(texts[0], "-");
    EXPECT_EQ(texts[2], "160,0");
    EXPECT_EQ(texts[7], "1200,5 zł");
    EXPECT_EQ(texts.mid(8), QStringList({"-", "-", "-", "-", "-", "-"}));
    // With both dates set, the values that were held back appear in their places: cost at 9,
    // person at 10 and dose at 13.
    e.Realizacja = toDateTimeValue(QDate(2024, 3, 2));
    e.Weryfikacja = toDateTimeValue(QDate(2024, 4, 2));
    texts = NonconformityTexts(e, "Typ");
    EXPECT_EQ(texts[9], "900,0 zł");
    EXPECT_EQ(texts[10], "Łukasz Żak");
    EXPECT_EQ(texts[13], "20,0");
    // State 2 is green, 3 blue, 4 red and 0 black. The window tests below recognise added, edited
    // and deleted rows by these colours.
    EXPECT_EQ(NonconformityColour(2), QColor(0, 128, 0));
    EXPECT_EQ(NonconformityColour(3), QColor(0, 0, 255));
    EXPECT_EQ(NonconformityColour(4), QColor(255, 0, 0));
    EXPECT_EQ(NonconformityColour(0), QColor(0, 0, 0));
}

// Window tests for a chosen company. Company number 0 stands for the shared table, which the
// helpers accept like any other company number.
class NonconformityRegister : public RegistersFixture {
protected:
    void SetUp() override
    {
        RegistersFixture::SetUp();
        // Options are created only when the session store has none yet, and each test may change
        // them before it opens the window.
        if (!store->Options)
            store->Options = new TOptions;
        options = store->Options;
        options->Date_Kind = 0;
        store->ProgramNumber = 6100;
    }

    // The fields must be set between Append and Post. The id is read back from the posted record,
    // so the Id_dzkor in the passed entry doesn't matter to the caller.
    int addEntry(int firmTable, TDzkor e)
    {
        TDzkorSession session(firmTable, false);
        session.Table->Append();
        session.SetFields(&e, e.Id_zagr);
        session.Table->Post();
        return session.Table->FieldByName("Id_dzkor")->AsInteger();
    }

    // Pending events are processed so that the window is laid out and shown before a test reads
    // its cells or widths.
    TViewRejestrNiezgodnosci* open()
    {
        auto* window = new TViewRejestrNiezgodnosci(main.get());
        window->show();
        processEvents();
        return window;
    }

    // Column of every row of the table of a company, in table order.
    QList<double> column(int firmTable, const QString& name)
    {
        // Opens a session of its own, so the values come from the stored table and not from what
        // the window holds.
        TDzkorSession session(firmTable, true);
        QList<double> values;
        for (session.Table->First(); !session.Table->Eof(); session.Table->Next())
            values.append(session.Table->FieldByName(name)->AsFloat());
        return values;
    }

    // The column comes first here and the row second; row 0 is the header.
    QString text(TViewRejestrNiezgodnosci* w, int col, int row) { return w->DzkorGrid->FGetCellEx(col, row)->Text; }
    QColor colour(TViewRejestrNiezgodnosci* w, int row) { return w->DzkorGrid->FGetCellEx(4, row)->FontColor; }

    TOptions* options = nullptr;
};

TEST(NonconformityColumns, WidenForTheirLongestWordAndShareTheRoomLeft)
{
    // The designed widths add up to 420, the point from which spare room is shared out.
    const QList<int> designed{60, 100, 60, 100, 100};
    // Spare room is split evenly among columns 1, 3 and 4: with 720 there are 300 left, so each
    // grows from 100 to 200. With only 300 nothing shrinks below its designed width. A needed
    // width of 90 lifts a column from 60 to 90.
    const struct {
        const char* name;
        QList<int> needed;
        int room;
        QList<int> widths;
    } cases[] = {
        {"designed widths fill the room", {10, 10, 10, 10, 10}, 420, {60, 100, 60, 100, 100}},
        {"a long word widens its column", {90, 10, 10, 10, 10}, 450, {90, 100, 60, 100, 100}},
        {"the room left goes to type, cause and actions", {10, 10, 10, 10, 10}, 720, {60, 200, 60, 200, 200}},
        {"too little room scrolls", {10, 10, 10, 10, 10}, 300, {60, 100, 60, 100, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NonconformityColumnWidths(designed, c.needed, c.room), c.widths);
    }
}

TEST_F(NonconformityRegister, FillsTheWorkAreaAndListsSharedEntriesWithoutCompanyEntries)
{
    // Company 0 is the shared table, so the chosen company itself has no entries.
    addEntry(0, entry(0, 1, 0, "Wspólne działanie"));
    TViewRejestrNiezgodnosci* w = open();
    EXPECT_EQ(w->subWindow()->pos(), QPoint(0, 0));
    EXPECT_EQ(w->subWindow()->width(), main->Miara->width() - 5);
    // The open window holds one lock on the main commands, and closing it must give that lock
    // back.
    EXPECT_EQ(mainCommandLockCount(), 1);
    ASSERT_EQ(w->DzkorGrid->RowCount(), 2);
    EXPECT_EQ(text(w, 4, 1), "Wspólne działanie");
    EXPECT_EQ(w->DzkorGrid->FGetCellEx(6, 1)->Tag, SharedOrigin);
    // Grid lines take up space too, so they are added to the column widths before comparing with
    // the viewport.
    int columns = 0;
    for (int col = 0; col < w->DzkorGrid->ColCount(); ++col)
        columns += w->DzkorGrid->colWidth(col) + w->DzkorGrid->gridLineWidth();
    EXPECT_GE(columns, w->DzkorGrid->viewport()->width()) << "the columns fill the grid";
    EXPECT_TRUE(w->BDrukuj->isEnabled());
    w->close();
    processEvents();
    EXPECT_EQ(mainCommandLockCount(), 0);
}

TEST_F(NonconformityRegister, AColumnWidensToItsLongestWordPartedByAsciiWhiteSpaceOnly)
{
    const QString cause = QString(55, u'W');
    // Wide enough that no room is left to share: each column is exactly what its word needs.
    const QString joined = QString(120, u'W') + QChar(0x00A0) + QStringLiteral("Ż");
    TDzkor e = entry(0, 1, 3, joined);
    // A space, a tab and a line break part this text into "x", the long word, "y" and "z". If one
    // of them failed to separate, the column would come out wider than the long word.
    e.Przyczyna = "x " + cause + "\ty\r\nz";
    addEntry(firm, e);
    TViewRejestrNiezgodnosci* w = open();
    // The font is taken from the cell itself, so the expected width is measured with the font that
    // the grid uses. The column adds 8 pixels to the word.
    const QFontMetrics metrics(w->DzkorGrid->FGetCellEx(4, 1)->Font);
    EXPECT_EQ(w->DzkorGrid->colWidth(3), metrics.horizontalAdvance(cause) + 8);
    EXPECT_EQ(w->DzkorGrid->colWidth(4), metrics.horizontalAdvance(joined) + 8) << "a no-break space joins";
    w->close();
}

TEST_F(NonconformityRegister, AnEmptyRegisterShowsOneEmptyRowAndDisabledCommands)
{
    TViewRejestrNiezgodnosci* w = open();
    // The grid keeps one blank row under the header even when there is nothing to list, so the row
    // count alone doesn't tell an empty register from one with a single entry.
    ASSERT_EQ(w->DzkorGrid->RowCount(), 2);
    EXPECT_EQ(text(w, 0, 0), "Data");
    EXPECT_EQ(text(w, 12, 0), "Osoba potwierdzająca skuteczność");
    EXPECT_TRUE(text(w, 4, 1).isEmpty());
    for (const char* name : {"BEdit", "BUsun", "BZapisz", "BDrukuj"})
        EXPECT_FALSE(child<QPushButton>(w, name)->isEnabled()) << name;
    w->close();
}

TEST_F(NonconformityRegister, ADeletionStaysRedUntilSavedAndIsThenGone)
{
    addEntry(firm, entry(0, 1, 3, "Pierwsze"));
    addEntry(firm, entry(0, 2, 4, "Drugie"));
    TViewRejestrNiezgodnosci* w = open();
    w->DzkorGrid->setRow(1);
    boxes.expect("Czy usunąć wpis dotyczący rejestracji niezgodności i działań korygujących", MsgAnswer::Yes,
                 "Usuwanie wpisu...");
    click(w->BUsun);
    EXPECT_EQ(colour(w, 1), QColor(255, 0, 0));
    EXPECT_FALSE(w->Saved);
    // The row is only marked so far; both entries are still in the table.
    EXPECT_EQ(column(firm, "Id_gzagr").size(), 2);
    // Cancel must stop the closing and leave the deletion pending, so that it can still be saved
    // below.
    boxes.expect("Czy zapisać zmienione działania korygujące?", MsgAnswer::Cancel, "Zapis danych");
    click(w->BZamknij);
    processEvents();
    ASSERT_TRUE(w->isVisible());
    click(w->BZapisz);
    EXPECT_TRUE(w->Saved);
    // Saving removes the marked entry from the table and from the grid, so "Drugie" moves up to
    // row 1.
    EXPECT_EQ(column(firm, "Id_gzagr"), QList<double>({4}));
    EXPECT_EQ(text(w, 4, 1), "Drugie");
    w->close();
}

TEST_F(NonconformityRegister, AnEditedTemplateEntryKeepsItsFiguresWhenSaved)
{
    addEntry(firm, entry(0, 1, 0, "Szablon"));
    addEntry(firm, entry(0, 1, 6, "Nowe obok"));
    addEntry(firm, entry(0, 1, 7, "Dopisane"));
    addEntry(firm, entry(0, 1, 9, "Bez zmian"));
    TViewRejestrNiezgodnosci* w = open();
    w->DzkorGrid->setRow(1);
    // Registered before the click, because a modal editor holds up the click until it is closed.
    // The checks and the typing therefore run while the click is still in progress.
    whenModalShown([](QWidget* modal) {
        auto* editor = qobject_cast<TViewNiezgodnosc*>(modal);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->windowTitle(), "Edycja niezgodności");
        EXPECT_TRUE(editor->GroupRealizacja->isVisibleTo(editor));
        EXPECT_FALSE(editor->EMop->isVisibleTo(editor));
        const std::pair<QLineEdit*, const char*> typed[] = {
            {editor->EData, "01.03.2024"},        {editor->EBudzet, "1500"},
            {editor->ERealizacja, "02.04.2024"},  {editor->EKoszt, "1200"},
            {editor->EWeryfikacja, "03.05.2024"}, {editor->EDoruza2, "18"}};
        // Each field is cleared first, as typing would otherwise mix with the text already there.
        for (const auto& [edit, text] : typed) {
            edit->clear();
            typeText(edit, text);
        }
        // The person is set directly by id instead of through a chooser, and must arrive in the
        // table as Id_osoba1.
        editor->OsobaId[0] = 3;
        click(editor->BOK);
    });
    click(w->BEdit);
    EXPECT_FALSE(w->Saved);
    EXPECT_EQ(colour(w, 1), QColor(0, 0, 255));
    EXPECT_EQ(text(w, 7, 1), "1500,0 zł");
    w->Firma->Items[2].Stan = 2; // as an entry added elsewhere and not yet stored
    // Row 2 is "Nowe obok". Item 2 above has index 2 and thus sits in row 3, because row 0 is the
    // header. All three marks are then visible at once: blue, red and green.
    w->DzkorGrid->setRow(2);
    boxes.expect("Czy usunąć wpis dotyczący rejestracji niezgodności i działań korygujących", MsgAnswer::Yes,
                 "Usuwanie wpisu...");
    click(w->BUsun);
    EXPECT_EQ(colour(w, 2), QColor(255, 0, 0));
    EXPECT_EQ(colour(w, 3), QColor(0, 128, 0));
    w->DzkorGrid->setCurrentCell(0, 4);
    processEvents();
    saveScreenshot(w->subWindow(), QStringLiteral(RISK_TEST_OUTPUT "/RejestrNiezgodnosci.png"));
    // This entry is already in the table, so its state returns to unchanged before the save; state
    // 2 is meant for an entry not yet stored.
    w->Firma->Items[2].Stan = 0;
    boxes.expect("Czy zapisać zmienione działania korygujące?", MsgAnswer::Yes, "Zapis danych");
    click(w->BZamknij);
    processEvents();
    // Three rows remain in their old order. Only the edited template entry has figures, and the
    // deleted entry with Id_gzagr 6 is gone.
    EXPECT_EQ(column(firm, "Budzet"), QList<double>({1500, 0, 0}));
    EXPECT_EQ(column(firm, "Koszt"), QList<double>({1200, 0, 0}));
    EXPECT_EQ(column(firm, "Doruza2"), QList<double>({18, 0, 0}));
    EXPECT_EQ(column(firm, "Id_osoba1"), QList<double>({3, 0, 0}));
    EXPECT_EQ(column(firm, "Id_gzagr"), QList<double>({0, 7, 9}));
}

TEST_F(NonconformityRegister, TheMethodChoosesTheTypes)
{
    addEntry(firm, entry(0, 2, 1, "Risk Score"));
    addEntry(firm, entry(0, 4, 1, "PN"));
    // The method has to be set before the window opens. Type 2 then disappears and type 4 is
    // listed, with the type number kept in the Tag of column 5.
    options->Method = 1;
    TViewRejestrNiezgodnosci* w = open();
    ASSERT_EQ(w->DzkorGrid->RowCount(), 2);
    EXPECT_EQ(text(w, 4, 1), "PN");
    EXPECT_EQ(w->DzkorGrid->FGetCellEx(5, 1)->Tag, 4);
    w->close();
}

TEST_F(NonconformityRegister, AFailedWriteLeavesTheRegisterUnsaved)
{
    addEntry(firm, entry(0, 1, 2, "Pierwsze"));
    TViewRejestrNiezgodnosci* w = open();
    w->DzkorGrid->setRow(1);
    boxes.expect("Czy usunąć wpis dotyczący rejestracji niezgodności i działań korygujących", MsgAnswer::Yes,
                 "Usuwanie wpisu...");
    click(w->BUsun);
    // The table is broken only after the window has loaded it and the row is marked, so it is the
    // write that fails and not the opening.
    breakTable(QString("Dzkor_%1.db").arg(firm));
    boxes.expect("Błąd WriteByZagr: Baza jest uszkodzona nie można wykonać operacji");
    click(w->BZapisz);
    // After the failure the register still counts as changed and the row stays red, so the
    // deletion isn't lost.
    EXPECT_FALSE(w->Saved);
    EXPECT_EQ(colour(w, 1), QColor(255, 0, 0));
    // The change is still pending, so closing asks again, and only No gets past the broken table.
    boxes.expect("Czy zapisać zmienione działania korygujące?", MsgAnswer::No, "Zapis danych");
    w->close();
    processEvents();
}
