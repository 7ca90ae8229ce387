/*
 * Checks TRaport_Universal, which prints a list window either from a tree of places or from a
 * grid. The fixture holds the source data, a test fills it and sets the options, and the form is
 * built from a pointer to the tree or grid. PrepareWithTitle then lays out the pages and fixes the
 * page total, after which the tests read the page texts or export the document. PrintGridList
 * covers the whole way at once, including the printer check and the preview.
 */
#include "tests/reports/ReportsFixture.h"

#include "components/DrawGridEx.h"
#include "components/DrawGridPro.h"
#include "components/QRGridEx.h"
#include "data/Options.h"
#include "data/TreeData.h"
#include "registers/RaportUniversal.h"

#include <QFile>
#include <QTimer>

using gui_testing::BoxResponder;

namespace {

class ListReport : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // The same object as store->Options, not a copy, so changes made through this pointer are
        // what the form sees.
        options = store->Options;
        options->Date_Kind = 0;
    }
    // The parent is given twice, as an id and as a pointer. Tests may leave the pointer null to
    // describe a place whose links are missing or damaged.
    TTreeData* addPlace(int id, int parent, int level, const QString& name, TTreeData* parentNode = nullptr)
    {
        auto* place = new TTreeData;
        place->Id_mop = id;
        place->Id_premop = parent;
        place->Poziom = level;
        place->Nazwa = name;
        place->Opis = "Opis " + name;
        place->Parent = parentNode;
        tree.Add(place);
        return place;
    }

    // A grid of a list window: a title over two columns merged, then rows of hazards.
    void fillGrid(int rows)
    {
        // One more row than asked for, as row 0 holds the titles. In this grid the column comes
        // first in FGetCell, while GetQRInCell of the report takes the row first.
        grid.SetCount(3, rows + 1);
        grid.FSetFixedRows(1);
        grid.Loaded();
        const int widths[3] = {40, 300, 200};
        for (int c = 0; c < 3; ++c)
            grid.setColWidth(c, widths[c]);
        grid.FSetCustomTitle(true);
        grid.ScalCol(0, 1, 2);
        grid.FGetCell(0, 0)->Text = "Lp.";
        grid.FGetCell(2, 0)->Text = "Zagrożenie i jego źródło";
        for (int r = 1; r <= rows; ++r) {
            grid.FGetCell(0, r)->Text = QString::number(r);
            grid.FGetCell(1, r)->Text = QString("Hałas żurawia nr %1").arg(r);
            grid.FGetCell(2, r)->Text = "Pył drewna twardego, stężenie w mg/m^3";
        }
    }

    TOptions* options = nullptr;
    TSetTreeData tree;
    TDrawGridEx grid;
};

} // namespace

TEST_F(ListReport, TheOptionsTurnThePageAndPlaceTheFooter)
{
    struct Case {
        int universal;
        bool footer;
        QPageLayout::Orientation orientation;
        int titleWidth;
    } cases[]{{0, true, QPageLayout::Landscape, 996}, {2, false, QPageLayout::Portrait, 665}};
    // The options are set before the form is constructed, since the checks look at its state
    // straight after construction, with no Prepare in between.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.universal);
        options->QRUniversal = c.universal;
        options->QRFooter = c.footer;
        TRaport_Universal form(owner.get(), &tree);
        EXPECT_EQ(form.QuickRep1->Page.Orientation, c.orientation);
        EXPECT_EQ(form.QRTitleLabel->Width, c.titleWidth);
        EXPECT_EQ(form.QRWersja->Enabled, c.footer);
        // The caption is filled in even when the footer is switched off; only Enabled follows the
        // option.
        EXPECT_TRUE(form.QRWersja->Caption.endsWith("(wersja 6.1.0.0)"));
        // Only the start of the year is compared, as the rest of the date changes with the day of
        // the run.
        EXPECT_TRUE(form.QRData->Caption.startsWith("Data wydruku : 20"));
    }
}

TEST_F(ListReport, TreeRowsAreIndentedByTheirLevel)
{
    TTreeData* root = addPlace(1, -1, 0, "Zakład");
    TTreeData* hall = addPlace(2, 1, 1, "Hala główna", root);
    addPlace(3, 2, 2, "Stanowisko spawalnicze", hall);
    // Parent 99 does not exist, so this place cannot be reached from the root.
    addPlace(4, 99, 1, "Sierota");
    addPlace(0, -1, 0, "Poza liczeniem");
    TRaport_Universal form(owner.get(), &tree);
    const TQRGridEx& table = *form.QRGridUniversal;
    const int width = table.Width();
    // The heading and four places, Sierota included; the place with id 0 is not counted.
    ASSERT_EQ(table.RowCount(), 5);
    EXPECT_EQ(table.GetQRInCell(0, 0, 0, 0)->Text, "Nazwa miejsca");
    EXPECT_EQ(table.RowAt(1)->ItemCount(), 2);
    EXPECT_EQ(table.GetQRInCell(1, 0, 0, 0)->Text, "Zakład");
    EXPECT_TRUE(table.GetQRInCell(1, 0, 0, 0)->Font.bold());
    EXPECT_EQ(table.RowAt(2)->ItemCount(), 3);
    // A nested place gets an extra empty item in front, a quarter of a third of the table width
    // for each level. With a width of 900 that would be 75 at level 1 and 150 at level 2. The
    // description moves from item 1 to item 2 accordingly.
    EXPECT_EQ(table.RowAt(2)->Items[0]->Width, int(width * 0.25 / 3));
    EXPECT_EQ(table.RowAt(3)->Items[0]->Width, int(width * 0.5 / 3));
    EXPECT_EQ(table.GetQRInCell(3, 2, 0, 0)->Text, "Opis Stanowisko spawalnicze");
    form.PrepareWithTitle("Miejsca i obszary pracy");
    // The place whose parent is missing is counted but never printed.
    EXPECT_FALSE(pageTexts(*form.QuickRep1->QRPrinter()->Page(1)).contains("Sierota"));
    writeSample(*form.QuickRep1, "lista_drzewo");
}

TEST_F(ListReport, DamagedParentLinksPrintEachPlaceOnce)
{
    addPlace(1, -1, 0, "Zakład");
    addPlace(5, 1, 1, "Magazyn");
    // The second place with id 1 hangs under place 5, which itself hangs under id 1, so following
    // the ids alone would go round for ever. No parent pointers are given here, yet all three
    // places must appear, each a single time.
    addPlace(1, 5, 2, "Pętla");
    TRaport_Universal form(owner.get(), &tree);
    form.PrepareWithTitle("Miejsca");
    const QStringList texts = pageTexts(*form.QuickRep1->QRPrinter()->Page(1));
    EXPECT_EQ(texts.count("Zakład"), 1);
    EXPECT_EQ(texts.count("Magazyn"), 1);
    EXPECT_EQ(texts.count("Pętla"), 1);
}

TEST_F(ListReport, EveryPageCountsAgainstTheTotalOfTheFirstPreparation)
{
    fillGrid(90);
    TRaport_Universal form(owner.get(), &grid);
    form.PrepareWithTitle("Zagrożenia stanowiska z bardzo długim tytułem listy");
    ASSERT_EQ(form.PageTotal, 3);
    // A further Prepare, as happens when the list is printed again, must keep the total found by
    // PrepareWithTitle and not reset it.
    form.QuickRep1->Prepare();
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        EXPECT_TRUE(pageTexts(*form.QuickRep1->QRPrinter()->Page(page)).contains(QString("%1/3").arg(page)));
    }
    writeSample(*form.QuickRep1, "lista_siatka");
}

TEST_F(ListReport, TheDocumentCarriesTheDateOnlyWhenItPrints)
{
    fillGrid(3);
    for (bool date : {true, false}) {
        SCOPED_TRACE(date);
        options->WydrukData = date;
        TRaport_Universal form(owner.get(), &grid);
        form.PrepareWithTitle("Lista zagrożeń");
        // Each pass writes to its own file, so the second cannot read what the first left behind.
        const QString path = folder.path() + (date ? "/z_data.doc" : "/bez_daty.doc");
        EXPECT_EQ(form.ExportWord(path), 0);
        QFile written(QString(path).replace(".doc", ".rtf"));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QByteArray rtf = written.readAll();
        // The option decides on the date alone; the version text has to be in the document both
        // times.
        EXPECT_EQ(rtf.contains("Data wydruku"), date);
        EXPECT_TRUE(rtf.contains("wersja 6.1.0.0"));
        EXPECT_EQ(form.ExportWord(QString()), 1);
    }
}

TEST_F(ListReport, PrintingWithoutAPrinterSaysSoAndShowsNothing)
{
    SetPdfOutputCountsAsPrinter(false);
    BoxResponder boxes;
    // With a printer installed PrintGridList would open the preview and wait for it to be closed,
    // so the call is made only when none is available.
    if (!PrinterAvailable()) {
        boxes.expect("Brak drukarki w systemie!", MsgAnswer::Ok, "Błąd Drukarki");
        PrintGridList(owner.get(), &tree, "Miejsca");
    }
    SetPdfOutputCountsAsPrinter(true);
}

TEST_F(ListReport, PrintingPreviewsTheListUnderItsTitle)
{
    addPlace(1, -1, 0, "Zakład");
    QString caption;
    // PrintGridList does not return until the preview is closed, so the closing has to be queued
    // beforehand. The title is noted first, because it is the only trace of the preview left to
    // compare.
    QTimer::singleShot(0, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* viewer = qobject_cast<TQuickReportViewer*>(window); viewer && viewer->isVisible()) {
                caption = viewer->windowTitle();
                viewer->close();
            }
        }
    });
    PrintGridList(owner.get(), &tree, "Miejsca i obszary pracy");
    EXPECT_EQ(caption, "Miejsca i obszary pracy");
    // The owner window must be usable again once the preview has gone.
    EXPECT_TRUE(owner->isEnabled());
}

TEST_F(ListReport, ASecondKindOfGridPrintsTheSameWay)
{
    TDrawGridPro pro;
    // Two columns and three rows, of which the last stays empty; the cells without text must not
    // keep the list from printing.
    pro.SetCount(2, 3);
    pro.FSetFixedRows(1);
    pro.Loaded();
    pro.FGetCellEx(0, 0)->FSetText("Lp.");
    pro.FGetCellEx(1, 0)->FSetText("Niezgodność");
    pro.FGetCellEx(1, 1)->FSetText("Brak osłony szlifierki");
    TRaport_Universal form(owner.get(), &pro);
    form.PrepareWithTitle("Rejestr niezgodności");
    const QStringList texts = pageTexts(*form.QuickRep1->QRPrinter()->Page(1));
    EXPECT_TRUE(texts.contains("Rejestr niezgodności"));
    EXPECT_TRUE(texts.contains("Brak osłony szlifierki"));
    // The total is already in place after PrepareWithTitle alone, without a second Prepare by the
    // caller.
    EXPECT_TRUE(texts.contains("1/1"));
}
