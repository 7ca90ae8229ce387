/*
 * Exercises the window that lists hazards for a pair of a work and a place. Choosing a work and
 * then a place fills the hazard grid, which merges the pair's own rows with those of the neutral
 * activity; the neutral ones are yellow and hide a pair row of the same template. Neutral rows
 * live in the catalogue, firm 0, and pair rows in the company's table, so tests count rows in
 * both. The remaining tests cover deletion, picking, pasting, column layout and the preview of
 * profiles.
 */
#include "PairFixture.h"
#include "ProfileFixture.h"

#include "components/DrawGridEx.h"
#include "data/MOPSession.h"
#include "data/NeutralActivity.h"
#include "data/Options.h"
#include "data/PzpSession.h"
#include "data/RiskClipBoard.h"
#include "data/RiskStore.h"
#include "data/TreeData.h"
#include "data/Zagr.h"
#include "hazards/EdycjaZagr.h"
#include "hazards/GlobalneZZ.h"
#include "hazards/ZPM.h"
#include "platform/gui/LinkLabel.h"
#include "tests/data/StoredRows.h"
#include "tests/hazards/OwnerForm.h"
#include "tests/support/GuiTesting.h"
#include "tests/support/QtPrinters.h"
#include "workplaces/PodgladProfili.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QSplitterHandle>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

using gui_testing::BoxResponder;
using gui_testing::click;

namespace {

// Two works ("Spawanie", "Toczenie"), a hall with three sub-places, three templates, a neutral
// group of "Hałas" at the hall, a pair row of the same template and one of "Pył" for the first
// work at the hall, two profiles linking the first work there.
class ZPMTest : public ProfileFixture {
protected:
    void SetUp() override
    {
        // The base fixture must run first, since the works, places and hazards below are added to
        // the firm it prepares. The Polish locale is needed for texts such as "270,00".
        ProfileFixture::SetUp();
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        spawanie = addWork(Firm, "Spawanie");
        toczenie = addWork(Firm, "Toczenie");
        TMOPSession places(Firm, false);
        hall = addPlace(places, 1, "Hala główna");
        for (const char* name : {"Stanowisko 1", "Stanowisko 2", "Stanowisko 3"})
            subPlaces << addPlace(places, hall, name, 2);
        store_ = addPlace(places, 1, "Magazyn");
        halas = addTemplate("Hałas");
        pyl = addTemplate("Pył");
        zar = addTemplate("Żar");
        const int first = addProfile("Spawacz");
        const int second = addProfile("Monter");
        addLink(first, spawanie, hall, 0.5, 1);
        addLink(second, spawanie, hall, 1, 1);
        // The pair rows have risks of 15 × 3 × 1 = 45 for "Hałas" and 15 × 6 × 3 = 270 for "Pył".
        // "Hałas" is recorded here as well as in the neutral group so that hiding can be observed.
        pairHalas = addHazard({.gzagr = halas, .pzp = spawanie, .mop = hall, .ludz = 15, .eksp = 3, .prawdop = 1});
        pairPyl = addHazard({.gzagr = pyl, .pzp = spawanie, .mop = hall, .ludz = 15, .eksp = 6, .prawdop = 3});
        TZagr pair;
        pair.Id_pzp = NeutralWorkId;
        // Recording fills in Id_parent on the passed hazard; it is the key by which tests later
        // count or delete the whole group.
        EXPECT_TRUE(RecordNeutralGroup(Firm, halas, hall, pair));
        neutralGroup = pair.Id_parent;
    }
    void TearDown() override
    {
        // The default locale is shared by the whole process, so it is reset before the next test
        // runs.
        QLocale::setDefault(QLocale::c());
        ProfileFixture::TearDown();
    }

    TViewZPM* open()
    {
        auto* w = new TViewZPM(&owner, Firm);
        gui_testing::showWindow(w);
        return w;
    }

    // Selects the row and then calls the click handler directly, because moving the current row
    // does not stand in for a click. Row 0 is the header and -1 means not found, hence the check
    // for more than 0. A failed assertion leaves only this helper, and the test carries on.
    static void chooseWork(TViewZPM* w, const QString& name)
    {
        const int row = w->SgPzp->FGetCols(0).indexOf(name);
        ASSERT_GT(row, 0) << name.toStdString();
        w->SgPzp->setRow(row);
        w->SgPzpClick();
    }

    static QModelIndex indexOf(TViewZPM* w, int place) { return placeIndex(w->MopModel, place); }

    // Sets the current index before calling the handler, just as a real click would. The place's
    // children can be reached the same way, as the index is looked up by place id.
    static void choosePlace(TViewZPM* w, int place)
    {
        const QModelIndex i = indexOf(w, place);
        ASSERT_TRUE(i.isValid());
        w->ViewMOP->setCurrentIndex(i);
        w->ViewMOPClick(i);
    }

    // Skips the header. An empty list still has one blank row, so it is returned as a single empty
    // string and not as an empty list.
    static QStringList hazardNames(TViewZPM* w) { return w->SgZagr->FGetCols(0).mid(1); }

    static bool yellow(TViewZPM* w, int row) { return w->SgZagr->FGetCell(0, row)->Color == QColor(255, 255, 0); }

    // Counts stored rows directly, independent of what the window shows. Firm 0 addresses the
    // catalogue; the firm's own number addresses its company table.
    int rows(int firm, const QString& filter)
    {
        TZagrSession session(firm, -1, true);
        session.Table->SetFilter(filter);
        session.Table->SetFiltered(true);
        return session.Table->RecordCount();
    }

    OwnerForm owner;
    int spawanie = 0;
    int toczenie = 0;
    int hall = 0;
    QList<int> subPlaces;
    int store_ = 0; // a place without neutral rows
    int halas = 0;
    int pyl = 0;
    int zar = 0;
    int pairHalas = 0;
    int pairPyl = 0;
    int neutralGroup = 0;
};

TEST_F(ZPMTest, TheNeutralRowIsSortedAmongTheWorksAndCannotBeDeleted)
{
    auto* w = open();
    // The neutral activity has no fixed position: it comes first here because its name sorts
    // before "Spawanie".
    EXPECT_EQ(w->SgPzp->FGetCols(0), (QStringList{"Nazwa czynności", "Czynność obojętna", "Spawanie", "Toczenie"}));
    EXPECT_EQ(w->SgPzp->FGetCell(0, 1)->Tag, NeutralWorkId);
    EXPECT_EQ(w->SgPzp->FGetCell(0, 1)->Color, QColor(255, 255, 0));
    EXPECT_EQ(w->PzpId, NeutralWorkId);
    EXPECT_FALSE(w->ToolButton4->isEnabled());
    EXPECT_FALSE(w->BZagrDodaj->isEnabled()); // no place yet
    EXPECT_EQ(hazardNames(w), QStringList{""});
    w->SgPzp->setRow(1);
    // No answer is queued for a message box, and the row count of 4, a header and three works,
    // must stay the same.
    click(w->BPzpUsun); // asks nothing, deletes nothing
    EXPECT_EQ(w->SgPzp->RowCount(), 4);
    w->close();
}

TEST_F(ZPMTest, TheNeutralRowHidesThePairRowOfItsTemplate)
{
    auto* w = open();
    chooseWork(w, "Spawanie");
    EXPECT_TRUE(w->ToolButton4->isEnabled());
    choosePlace(w, hall);
    EXPECT_EQ(w->LZagroz->text(), "Spawanie");
    EXPECT_EQ(w->LMiejsce->text(), "Hala główna");
    // "Hałas" exists twice for this pair, once neutral and once as its own row, yet is listed
    // once, and the yellow cell shows that the neutral one won.
    EXPECT_EQ(hazardNames(w), (QStringList{"Hałas", "Pył"}));
    EXPECT_TRUE(yellow(w, 1));
    EXPECT_FALSE(yellow(w, 2));
    EXPECT_EQ(w->SgZagr->FGetCell(1, 1)->Tag, halas);
    const QStandardItem* item = w->MopModel->itemFromIndex(indexOf(w, hall));
    // Image 2 marks a place where the chosen work has hazards, and 0 one without.
    EXPECT_EQ(item->data(TViewZPM::NodeImageRole).toInt(), 2);
    EXPECT_EQ(item->data(TViewZPM::StateImageRole).toInt(), 4);
    const QStandardItem* sub = w->MopModel->itemFromIndex(indexOf(w, subPlaces[0]));
    EXPECT_EQ(sub->data(TViewZPM::NodeImageRole).toInt(), 0);
    EXPECT_EQ(sub->data(TViewZPM::StateImageRole).toInt(), 3);
    w->SgZagr->setRow(2);
    w->SgZagrClick(0); // a mark on the pair's own row
    gui_testing::processEvents();
    EXPECT_FALSE(gui_testing::saveScreenshot(w, RISK_TEST_OUTPUT "/ViewZPM.png").isEmpty());

    // Rule 7: from a real work the neutral row is neither edited nor deleted.
    w->SgZagr->setRow(1);
    BoxResponder boxes;
    // Both refusals are queued in the order of the clicks below. The group's four catalogue rows
    // must still be there afterwards.
    boxes.expect("To zagrożenie można modyfikować tylko z czynności obojętnej", MsgAnswer::Ok, "Edycja zagrożenia.");
    boxes.expect("To zagrożenie można usunąć tylko z czynności obojętnej", MsgAnswer::Ok, "Usuwanie zagrożenia.");
    click(w->BZmienZagr);
    click(w->BZagrUsun);
    EXPECT_EQ(rows(0, "Id_parent = " + QString::number(neutralGroup)), 4);
    w->close();
}

TEST_F(ZPMTest, TheEditorOfAPairHazardNamesTheWorkAndThePlace)
{
    auto* w = open();
    chooseWork(w, "Spawanie");
    choosePlace(w, hall);
    w->SgZagr->setRow(2); // the pair's own row
    click(w->BZmienZagr);
    auto* editor = shownWindow<TViewEdycjaZagr>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->LPzp->text(), "Spawanie");
    EXPECT_EQ(editor->LMop->text(), "Hala główna");
    BoxResponder boxes;
    // Closing the editor raises this notice, so the answer must be queued before the call.
    boxes.expect("Należy zaplanować działania korygujące.");
    editor->close();
    w->close();
}

TEST_F(ZPMTest, ColumnTextsFollowTheMethod)
{
    struct Case {
        int method;
        QStringList headers;
        QStringList pyl;  // R 270
        QStringList zero; // no estimate yet
    };
    // This hazard has no severity, exposure or probability, which gives the row without an
    // estimate. "Żar" sorts last in Polish, so the rows are 1 "Hałas", 2 "Pył" and 3 "Żar".
    addHazard({.gzagr = zar, .pzp = spawanie, .mop = hall});
    const Case cases[] = {
        {0,
         {"Nazwa zagrożenia", "Ryzyko", "Kategoria", "Akceptowalne lokalnie"},
         {"Pył", "270,00", "wysokie", "nie"},
         {"Żar", "-", "nie oszacowano", "-"}},
        {1,
         {"Nazwa zagrożenia", "Szacowanie", "Ryzyko", "Dopuszczalność"},
         {"Pył", "wg ciężkości następstw"},
         {"Żar", "wg ciężkości następstw"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // The method is set before the window opens, and each case gets a window of its own.
        store->Options->SetMethod(c.method);
        auto* w = open();
        chooseWork(w, "Spawanie");
        choosePlace(w, hall);
        EXPECT_EQ(w->SgZagr->FGetRows(0), c.headers);
        // Only the leading cells are compared, as many as the case lists. For method 1 the case
        // gives two, and the acceptability column is checked separately below.
        EXPECT_EQ(w->SgZagr->FGetRows(2).mid(0, c.pyl.size()), c.pyl);
        EXPECT_EQ(w->SgZagr->FGetRows(3).mid(0, c.zero.size()), c.zero);
        if (c.method == 1) {
            EXPECT_TRUE(w->SgZagr->FGetCell(3, 2)->Text == "Tak" || w->SgZagr->FGetCell(3, 2)->Text == "Nie");
        }
        w->close();
        gui_testing::processEvents();
    }
}

TEST_F(ZPMTest, ColumnWidthsFollowTheMethodThePanelsAndTheSplitter)
{
    const struct {
        int method;
        // Fractions of the usable width; each row adds up to 1.
        double shares[4];
    } cases[] = {{0, {0.5, 0.1, 0.2, 0.2}}, {1, {0.5, 0.2, 0.15, 0.15}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        store->Options->SetMethod(c.method);
        auto* w = open();
        w->resize(1001, 701);
        gui_testing::processEvents();
        // Widths are cut to whole pixels: a usable width of 995 would give 497 for a share of 0.5
        // and 99 for 0.1.
        const int width = w->SgZagr->parentWidget()->width() - 5;
        for (int col = 0; col < 4; ++col)
            EXPECT_EQ(w->SgZagr->colWidth(col), int(width * c.shares[col])) << col;
        EXPECT_EQ(w->SgPzp->colWidth(0), w->SgPzp->width() - 20);
        auto* upper = gui_testing::child<QSplitter>(w, "Splitter1");
        // An odd number of pixels cannot be halved evenly, so a difference of one is allowed.
        EXPECT_LE(std::abs(upper->sizes().first() - upper->sizes().last()), 1);
        // Dragging the handle between works and places.
        QSplitterHandle* handle = upper->handle(1);
        const QPoint from = handle->rect().center();
        const QPoint to = from + QPoint(-60, 0);
        // Sends mouse events straight to the handle, so the real pointer plays no part. On release
        // the set of held buttons is already empty, as Qt reports the state after the event.
        auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
            QMouseEvent event(type, at, handle->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(handle, &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::NoButton);
        // Moving the handle 60 pixels to the left shifts the difference between the panels by
        // about 120, so 50 is a loose bound. It proves that the drag took effect before the column
        // width is checked.
        ASSERT_LT(upper->sizes().first(), upper->sizes().last() - 50);
        // The margin is 20 pixels after opening and resizing, but 5 once the splitter has been
        // moved.
        EXPECT_EQ(w->SgPzp->colWidth(0), w->SgPzp->width() - 5);
        w->close();
        gui_testing::processEvents();
    }
}

TEST_F(ZPMTest, LegendaTurnsRedUnderTheMouse)
{
    auto* w = open();
    // Reads the palette anew on every call, so the same helper serves before, during and after
    // hovering.
    auto colour = [w] { return w->LLegenda->palette().color(QPalette::WindowText); };
    EXPECT_EQ(colour(), QColor(Qt::blue));
    EXPECT_TRUE(w->LLegenda->font().bold());
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(w->LLegenda, &enter);
    EXPECT_EQ(colour(), QColor(Qt::red));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w->LLegenda, &leave);
    EXPECT_EQ(colour(), QColor(Qt::blue));
    w->close();
}

TEST_F(ZPMTest, DeletingTheLastHazardOfAPairEmptiesTheListAndTheTreeMark)
{
    auto* w = open();
    chooseWork(w, "Toczenie");
    // The row goes into the table while the window is already open, so the window is told by the
    // HazardChanged message below and reloads its list and tree marks.
    const int only = addHazard({.gzagr = zar, .pzp = toczenie, .mop = store_});
    choosePlace(w, store_);
    sendMessage(w, WindowMessage::HazardChanged, WindowMessage::HazardsAdded);
    ASSERT_EQ(hazardNames(w), QStringList{"Żar"});
    EXPECT_EQ(w->MopModel->itemFromIndex(indexOf(w, store_))->data(TViewZPM::NodeImageRole).toInt(), 2);
    w->SgZagr->setRow(1);
    {
        // The answer is needed for the click alone, so the responder's life ends with this block.
        BoxResponder boxes;
        boxes.expect(
            "Czy na pewno usunąć zagrożenie dla tej pary \ndla danej pracy/zadania wykonywanych w danym miejscu?",
            MsgAnswer::Yes, "Usuwanie zagrożenia");
        click(w->BZagrUsun);
    }
    EXPECT_EQ(rows(Firm, "Id_zagr = " + QString::number(only)), 0);
    // The blank row takes the place of the deleted hazard, and the edit and delete buttons must be
    // off because it stands for no record.
    EXPECT_EQ(hazardNames(w), QStringList{""});
    EXPECT_FALSE(w->BZagrUsun->isEnabled());
    EXPECT_FALSE(w->BZmienZagr->isEnabled());
    EXPECT_EQ(w->MopModel->itemFromIndex(indexOf(w, store_))->data(TViewZPM::NodeImageRole).toInt(), 0);
    w->close();
}

TEST_F(ZPMTest, TheNeutralActivityDeletesItsWholeGroupFromTheCatalogue)
{
    auto* w = open();
    chooseWork(w, "Czynność obojętna");
    choosePlace(w, hall);
    ASSERT_EQ(hazardNames(w), QStringList{"Hałas"});
    w->SgZagr->setRow(1);
    BoxResponder boxes;
    boxes.expect("Czy na pewno usunąć zagrożenie dla tej pary \ndla danej pracy/zadania wykonywanych w danym miejscu?",
                 MsgAnswer::Yes, "Usuwanie zagrożenia");
    click(w->BZagrUsun);
    // Deleting from the neutral activity removes the group by its shared parent id in both tables,
    // while the pair's own "Pył" row has to remain.
    EXPECT_EQ(rows(0, "Id_parent = " + QString::number(neutralGroup)), 0);
    EXPECT_EQ(rows(Firm, "Id_parent = " + QString::number(neutralGroup)), 0);
    EXPECT_EQ(rows(Firm, "Id_zagr = " + QString::number(pairPyl)), 1);
    w->close();
}

TEST_F(ZPMTest, ThePickerWritesIntoTheSelectedWorksTable)
{
    struct Case {
        const char* work;
        const char* pick;
        QStringList listed;
        int catalogueRows;
        int companyRows;
    };
    // The neutral pick at a place without links writes the catalogue only; the work's pick the
    // company table only, and it lists the neutral row beside its own.
    for (const Case& c :
         {Case{"Czynność obojętna", "Pył", {"Pył"}, 1, 0}, Case{"Toczenie", "Żar", {"Pył", "Żar"}, 1, 1}}) {
        SCOPED_TRACE(c.work);
        auto* w = open();
        chooseWork(w, c.work);
        choosePlace(w, store_);
        click(w->BZagrDodaj);
        TViewGlobalneZZ* picker = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<TViewGlobalneZZ*>(top); p && p->isVisible())
                picker = p;
        ASSERT_NE(picker, nullptr);
        // In the picker the names are in column 1, not in column 0 as in the window's own grids.
        picker->SgZagroz->setRow(picker->SgZagroz->FGetCols(1).indexOf(c.pick));
        click(picker->BWybierz);
        gui_testing::processEvents();
        EXPECT_EQ(hazardNames(w), c.listed);
        const QString at = "Id_mop = " + QString::number(store_);
        EXPECT_EQ(rows(0, at), c.catalogueRows);
        EXPECT_EQ(rows(Firm, at), c.companyRows);
        w->close();
        gui_testing::processEvents();
    }
}

TEST_F(ZPMTest, PasteAllSkipsNamesTheListHolds)
{
    delete store->ClipBoard;
    // A fresh clipboard ensures that nothing copied earlier gets pasted along with these two.
    store->ClipBoard = new TRiskClipBoard();
    for (const char* name : {"Pył", "Żar"}) {
        TZagr copied;
        copied.Nazwa = name;
        copied.Id_gzagr = QString(name) == "Pył" ? pyl : zar;
        copied.DaneRS = new TRiskScore();
        store->ClipBoard->AddZagr(&copied);
    }
    auto* w = open();
    chooseWork(w, "Spawanie");
    choosePlace(w, hall);
    click(w->ToolButton5);
    EXPECT_EQ(hazardNames(w), (QStringList{"Hałas", "Pył", "Żar"}));
    // Still one row: "Pył" was already listed for the pair and is skipped, whereas "Żar" is new
    // and gets stored for this work.
    EXPECT_EQ(rows(Firm, "Id_gzagr = " + QString::number(pyl)), 1);
    EXPECT_EQ(rows(Firm, "Id_gzagr = " + QString::number(zar) + " and Id_pzp = " + QString::number(spawanie)), 1);
    w->close();
}

TEST_F(ZPMTest, TheProfilePreviewGetsThePairAndItsTemplate)
{
    auto* w = open();
    chooseWork(w, "Spawanie");
    choosePlace(w, hall);
    w->SgZagr->setRow(2);
    // The click handler is what takes over the row's template id into GzagrId; selecting the row
    // comes first because the handler works on the current row.
    w->SgZagrClick(1);
    EXPECT_EQ(w->GzagrId, pyl);
    click(w->BProfile);
    TViewPodgladProfili* preview = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<TViewPodgladProfili*>(top); p && p->isVisible())
            preview = p;
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->LPzpText->text(), "Spawanie");
    // Both profiles link this work at the hall. They appear in the order they were added, as
    // alphabetically "Monter" would come first.
    EXPECT_EQ(preview->GProfile->FGetCols(0).mid(1), (QStringList{"Spawacz", "Monter"}));
    preview->close();
    w->close();
}

} // namespace
