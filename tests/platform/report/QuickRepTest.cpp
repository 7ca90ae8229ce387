/*
 * Lays out small reports in memory and checks where their bands land: print order, page breaks,
 * repeated headers and footers, stretching, child chains, record events and failed runs. The
 * fixture holds one report; its helpers add bands and row sources to it, then a test calls
 * Prepare() and reads the finished pages back through QRPrinter(). Page numbers count from 1, and
 * positions are compared in layout pixels at 96 per inch. Handlers and properties are set before
 * Prepare(), and a second Prepare() lays the report out afresh from whatever state the handlers
 * kept.
 */
#include "platform/report/QuickRep.h"
#include "platform/report/QRShape.h"
#include "platform/report/QRText.h"
#include "platform/system/Exception.h"
#include "platform/system/Fonts.h"
#include "tests/platform/report/PageReading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using namespace page_reading;

namespace {

// Top of a label's line in layout pixels from the page's top edge.
double topOf(const ReportPage& page, const QString& text, const QFont& font)
{
    // A missing text gives -1, which lies above the top margin, so a failed lookup also fails the
    // caller's position check.
    const auto item = findText(page, text);
    if (!item)
        return -1;
    // The stored origin is the baseline of the text. Taking off the ascent gives the top of the
    // line, so the font passed in has to be the one the text was printed with.
    return pixels(item->origin.y() - ReportCanvas::Metrics(font).ascent());
}

// Comes to about 56.69; the expected positions below add whole band heights to it.
constexpr double kMarginPixels = 15 / 25.4 * 96; // 15 mm

// GoogleTest builds a new fixture, and with it a new report, for each test, so bands and handlers
// of one test cannot reach the next.
class QuickRepTest : public ::testing::Test {
protected:
    void SetUp() override { installFontSubstitutions(); }

    TQRBand* band(TQRBandType type, int height, const QString& caption)
    {
        auto* result = new TQRBand(&report, type);
        result->Height = height;
        // An empty caption leaves the band bare, for tests that put their own memo or label on it.
        if (!caption.isEmpty())
            new TQRLabel(result, caption);
        return result;
    }

    // A sub-detail printing rows "Wiersz 1" .. "Wiersz <count>", each height pixels high.
    TQRSubDetail* rows(int count, int height, TQRSubDetail* master = nullptr, const QString& prefix = "Wiersz ")
    {
        auto* subDetail = new TQRSubDetail(&report, master);
        subDetail->Height = height;
        auto* label = new TQRLabel(subDetail);
        // Held by a shared pointer because the handler outlives this call, and so that copies of
        // the handler go on counting in one place.
        auto index = std::make_shared<int>(0);
        // Asked once per row and once more for the end: with count 2 the answers are true, true,
        // false. The refusing call sets the counter back to 0, which lets the same rows print
        // again under the next master row or in the next Prepare().
        subDetail->OnNeedData = [=](TQRSubDetail*, bool& more) {
            more = *index < count;
            if (more)
                label->Caption = prefix + QString::number(++*index);
            else
                *index = 0;
        };
        return subDetail;
    }

    double top(int page, const QString& text) const
    {
        // Measures with the report's font, so it suits labels that were left in that font.
        return topOf(*report.QRPrinter()->Page(page), text, report.Font);
    }

    TQuickRep report;
};

TEST_F(QuickRepTest, BandsStandInPrintOrderBetweenTheMargins)
{
    band(rbPageHeader, 40, "Nagłówek strony");
    band(rbTitle, 60, "Tytuł raportu");
    band(rbColumnHeader, 20, "Kolumny");
    band(rbDetail, 30, "Szczegół");
    band(rbSummary, 25, "Podsumowanie");
    band(rbPageFooter, 50, "Stopka");
    report.Prepare();

    ASSERT_EQ(report.PageCount(), 1);
    // Each band starts where the one above it ends: 40, then 40 + 60 = 100, then 120, then 150
    // below the top margin.
    EXPECT_NEAR(top(1, "Nagłówek strony"), kMarginPixels, 0.01);
    EXPECT_NEAR(top(1, "Tytuł raportu"), kMarginPixels + 40, 0.01);
    EXPECT_NEAR(top(1, "Kolumny"), kMarginPixels + 100, 0.01);
    EXPECT_NEAR(top(1, "Szczegół"), kMarginPixels + 120, 0.01);
    EXPECT_NEAR(top(1, "Podsumowanie"), kMarginPixels + 150, 0.01);
    const double pageHeight = 297 / 25.4 * 96;
    // The page footer is placed from the bottom edge, not after the summary: 1122.52 - 56.69 - 50
    // puts its top near 1015.83.
    EXPECT_NEAR(top(1, "Stopka"), pageHeight - kMarginPixels - 50, 0.01);
    const auto left = findText(*report.QRPrinter()->Page(1), "Szczegół");
    EXPECT_NEAR(pixels(left->origin.x()), kMarginPixels, 0.01);
}

TEST_F(QuickRepTest, SubDetailOfTwoHundredRowsRunsOverPagesWithHeadersAndFooters)
{
    band(rbPageHeader, 40, "Nagłówek strony");
    band(rbColumnHeader, 20, "Kolumny");
    band(rbPageFooter, 50, "Stopka");
    rows(200, 20);
    report.Prepare();

    const double pageHeight = 297 / 25.4 * 96;
    const double bottom = pageHeight - kMarginPixels - 50;
    // Rows get what the page header, column header and footer leave: (1015.83 - 56.69 - 60) / 20
    // is 44.96, cut to 44 whole rows.
    const int perPage = int((bottom - kMarginPixels - 60) / 20);
    // Division rounded up: (200 + 43) / 44 gives 5 pages, four full ones and a last one with 24
    // rows.
    ASSERT_EQ(report.PageCount(), (200 + perPage - 1) / perPage);
    // Counts on across the pages, so a row lost, doubled or out of order at a page break shows up
    // as a mismatch.
    int expected = 1;
    for (int page = 1; page <= report.PageCount(); ++page) {
        SCOPED_TRACE(page);
        const ReportPage& content = *report.QRPrinter()->Page(page);
        EXPECT_NEAR(top(page, "Nagłówek strony"), kMarginPixels, 0.01);
        EXPECT_NEAR(top(page, "Kolumny"), kMarginPixels + 40, 0.01);
        EXPECT_NEAR(top(page, "Stopka"), bottom, 0.01);
        double previous = 0;
        for (const QString& text : textsOf(content)) {
            if (!text.startsWith("Wiersz "))
                continue;
            EXPECT_EQ(text, "Wiersz " + QString::number(expected++));
            const double rowTop = top(page, text);
            EXPECT_GT(rowTop, previous);
            EXPECT_LE(rowTop + 20, bottom + 0.01);
            previous = rowTop;
        }
    }
    EXPECT_EQ(expected, 201);
}

TEST_F(QuickRepTest, FirstPageHeaderAndLastPageFooterOptions)
{
    band(rbPageHeader, 40, "Nagłówek strony");
    band(rbPageFooter, 50, "Stopka");
    // 80 rows of 20 need 1600 pixels, more than the roughly 1009 between the margins, so the first
    // and the last page are different ones.
    rows(80, 20);
    report.Options.FirstPageHeader = false;
    report.Options.LastPageFooter = false;
    report.Prepare();

    ASSERT_GE(report.PageCount(), 2);
    const int last = report.PageCount();
    EXPECT_FALSE(findText(*report.QRPrinter()->Page(1), "Nagłówek strony"));
    EXPECT_TRUE(findText(*report.QRPrinter()->Page(1), "Stopka"));
    EXPECT_TRUE(findText(*report.QRPrinter()->Page(last), "Nagłówek strony"));
    EXPECT_FALSE(findText(*report.QRPrinter()->Page(last), "Stopka"));
    // Without its header the first page gives that room back, and row 1 stands right at the top
    // margin.
    EXPECT_NEAR(top(1, "Wiersz 1"), kMarginPixels, 0.01);
}

TEST_F(QuickRepTest, StretchedMemoPushesTheNextBandDown)
{
    auto* detail = band(rbDetail, 30, QString());
    auto* memo = new TQRMemo(detail);
    memo->Top = 5;
    memo->Width = 120;
    memo->AutoStretch = true;
    // The empty string takes a printed line of its own and the long third entry wraps at 120
    // pixels, which brings the total to at least four.
    memo->Lines =
        QStringList{"Pierwsza linia notatki", "", "trzecia linia, która jest długa i zawija się na kilka wierszy"};
    band(rbSummary, 20, "Podsumowanie");
    report.Prepare();

    const QStringList lines = memo->PrintedLines();
    ASSERT_GE(lines.size(), 4);
    const double lineHeight = pixels(ReportCanvas::Metrics(report.Font).height());
    const int stretched = int(std::ceil(lineHeight * lines.size()));
    // The band grows by what the memo gains over its own Height, not by the full text height. Five
    // lines of 15.2, say, round up to 76; with a memo Height of 16 that adds 60 to the 30.
    EXPECT_EQ(detail->PrintedHeight(), 30 + stretched - memo->Height);
    EXPECT_NEAR(top(1, "Podsumowanie"), kMarginPixels + detail->PrintedHeight(), 0.01);
    for (int i = 0; i < lines.size(); ++i) {
        // A blank line leaves no text to look up, but it still counts in i and so moves the lines
        // after it down.
        if (!lines[i].isEmpty()) {
            EXPECT_NEAR(top(1, lines[i]), kMarginPixels + 5 + lineHeight * i, 0.01) << lines[i].toStdString();
        }
    }
}

TEST_F(QuickRepTest, NestedSubDetailsPrintTheirHeadersEvenWithoutRows)
{
    auto* works = rows(2, 20, nullptr, "Praca ");
    works->HeaderBand = band(rbGroupHeader, 20, "Nagłówek prac");
    auto* places = rows(0, 20, works, "Miejsce ");
    places->HeaderBand = band(rbGroupHeader, 20, "Nagłówek miejsc");
    auto* empty = rows(0, 20, nullptr, "Pusty ");
    empty->HeaderBand = band(rbGroupHeader, 20, "Nagłówek pusty");
    report.Prepare();

    // A header prints where its sub-detail starts. The inner one runs once for each of the two
    // master rows, so its header comes twice although it has no rows, and the header of the empty
    // top-level sub-detail comes once.
    EXPECT_EQ(
        textsOf(*report.QRPrinter()->Page(1)),
        (QStringList{"Nagłówek prac", "Praca 1", "Nagłówek miejsc", "Praca 2", "Nagłówek miejsc", "Nagłówek pusty"}));

    // The flag is per sub-detail: switching it off here takes away just this header.
    empty->PrintIfEmpty = false;
    report.Prepare();
    EXPECT_FALSE(findText(*report.QRPrinter()->Page(1), "Nagłówek pusty"));
}

TEST_F(QuickRepTest, NestedSubDetailRowsFollowEachMasterRow)
{
    auto* works = rows(2, 20, nullptr, "Praca ");
    rows(2, 20, works, "Miejsce ");
    report.Prepare();
    // The inner numbers start over at 1 under the second master row because the row source resets
    // its counter when it runs out.
    EXPECT_EQ(textsOf(*report.QRPrinter()->Page(1)),
              (QStringList{"Praca 1", "Miejsce 1", "Miejsce 2", "Praca 2", "Miejsce 1", "Miejsce 2"}));
}

TEST_F(QuickRepTest, ChildChainIsSwitchedAndRelinkedAtRunTime)
{
    auto* parent = band(rbTitle, 20, "A");
    auto* b = new TQRChildBand(&report, parent);
    new TQRLabel(b, "B");
    auto* c = new TQRChildBand(&report, b);
    new TQRLabel(c, "C");
    // Made without a parent, so D stays out of the output until a case links it.
    auto* d = new TQRChildBand(&report);
    new TQRLabel(d, "D");

    // One step of the scenario: change edits the links, then the report is prepared again and its
    // texts are compared with expected.
    struct Case {
        const char* name;
        std::function<void()> change;
        QStringList expected;
    };
    // The steps build on each other, so their order matters. A disabled band is passed over but
    // still leads on to its child. Linking D behind A pushes B out, and C goes with it because C
    // hangs on B. Moving B behind D brings both back, and detaching D then takes all three away.
    const std::vector<Case> cases{
        {"as linked", [] {}, {"A", "B", "C"}},
        {"middle band disabled keeps the rest", [&] { b->Enabled = false; }, {"A", "C"}},
        {"D linked behind A takes B's place",
         [&] {
             b->Enabled = true;
             d->SetParentBand(parent);
         },
         {"A", "D"}},
        {"B linked behind D", [&] { b->SetParentBand(d); }, {"A", "D", "B", "C"}},
        {"D detached", [&] { d->SetParentBand(nullptr); }, {"A"}},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        item.change();
        report.Prepare();
        EXPECT_EQ(textsOf(*report.QRPrinter()->Page(1)), item.expected);
    }
}

TEST_F(QuickRepTest, ChildChainLinkedIntoALoopPrintsEachBandOnce)
{
    auto* parent = band(rbTitle, 20, "A");
    auto* b = new TQRChildBand(&report, parent);
    new TQRLabel(b, "B");
    auto* c = new TQRChildBand(&report, b);
    new TQRLabel(c, "C");
    // B now follows C while C follows B, so A has lost its child and the two form a ring of their
    // own. Prepare() still has to return, with A as the one printed text.
    b->SetParentBand(c);
    report.Prepare();
    EXPECT_EQ(textsOf(*report.QRPrinter()->Page(1)), QStringList{"A"});
}

TEST_F(QuickRepTest, BeforePrintChangesHeightOrSkipsTheBand)
{
    auto* first = band(rbTitle, 20, "Pierwszy");
    auto* skipped = band(rbDetail, 20, "Pominięty");
    band(rbSummary, 20, "Ostatni");
    std::vector<std::pair<TQRBand*, bool>> after;
    // The height set here counts for the print that is about to happen: the summary ends up 70
    // below the margin, not 20, and the refused detail band adds nothing.
    first->BeforePrint = [](TQRBand* sender, bool&) { sender->Height = 70; };
    skipped->BeforePrint = [](TQRBand*, bool& printBand) { printBand = false; };
    // The handler is called for a refused band too, with printed false, so three entries arrive in
    // print order.
    for (TQRBand* item : report.Bands())
        item->AfterPrint = [&after](TQRBand* sender, bool printed) { after.emplace_back(sender, printed); };
    report.Prepare();

    EXPECT_FALSE(findText(*report.QRPrinter()->Page(1), "Pominięty"));
    EXPECT_NEAR(top(1, "Ostatni"), kMarginPixels + 70, 0.01);
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[1], std::make_pair(skipped, false));
    EXPECT_TRUE(after[2].second);
}

TEST_F(QuickRepTest, ForceNewPageStartsEveryRowButTheFirstOnItsPage)
{
    band(rbPageHeader, 40, "Nagłówek strony");
    auto* subDetail = rows(3, 20);
    subDetail->ForceNewPage = true;
    report.Prepare();

    // Three pages and not four: the first row uses the page that is already open instead of
    // leaving it blank.
    ASSERT_EQ(report.PageCount(), 3);
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        EXPECT_NEAR(top(page, "Wiersz " + QString::number(page)), kMarginPixels + 40, 0.01);
    }
}

TEST_F(QuickRepTest, BandThatDoesNotFitMovesToTheNextPage)
{
    band(rbPageFooter, 50, "Stopka");
    const double pageHeight = 297 / 25.4 * 96;
    // Comes to 959, the whole pixels of about 959.13. A title of 929 then leaves room for a
    // summary of 30 but not for one of 31.
    const int room = int(pageHeight - 2 * kMarginPixels - 50);
    band(rbTitle, room - 30, "Duży tytuł");
    band(rbSummary, 31, "Podsumowanie");
    report.Prepare();
    ASSERT_EQ(report.PageCount(), 2);
    EXPECT_NEAR(top(2, "Podsumowanie"), kMarginPixels, 0.01);

    // The summary was created last, so it is the last entry of Bands(). One pixel less and 929 +
    // 30 fits on the page.
    report.Bands().back()->Height = 30;
    report.Prepare();
    EXPECT_EQ(report.PageCount(), 1);
}

TEST_F(QuickRepTest, HeaderLinkedToTheNextBandMovesWithIt)
{
    band(rbPageFooter, 50, "Stopka");
    const double pageHeight = 297 / 25.4 * 96;
    const int room = int(pageHeight - 2 * kMarginPixels - 50);
    band(rbTitle, room - 60, "Duży tytuł");
    auto* header = band(rbDetail, 30, "Nagłówek");
    auto* actions = new TQRChildBand(&report, header);
    actions->Height = 40;
    new TQRLabel(actions, "Środki");
    // About 60 pixels are left under the title: enough for the 30 of the header alone, not for 30
    // + 40. The link makes the header give up its place and move over together with its child
    // band.
    header->LinkBand = actions;
    report.Prepare();
    ASSERT_EQ(report.PageCount(), 2);
    EXPECT_NEAR(top(2, "Nagłówek"), kMarginPixels, 0.01);
    EXPECT_NEAR(top(2, "Środki"), kMarginPixels + 30, 0.01);
}

// The report form stores the first prepare's page count and prints "<page>/<total>".
TEST_F(QuickRepTest, SecondPrepareKnowsThePageTotalOfTheFirst)
{
    auto* footer = band(rbPageFooter, 30, QString());
    auto* counter = new TQRLabel(footer);
    int pageTotal = 0;
    // Called before the footer of the same page is printed, so the caption set here appears on
    // that page.
    report.OnStartPage = [&](TQuickRep* sender) {
        // Keeps the highest number seen. In the first run that is the current page, hence 2/2 on
        // page 2. Once pageTotal is preset with the real total, the maximum leaves it unchanged.
        pageTotal = std::max(pageTotal, sender->PageNumber());
        counter->Caption = QString("%1/%2").arg(sender->PageNumber()).arg(pageTotal);
    };
    rows(100, 20);
    report.Prepare();
    const int total = report.PageCount();
    ASSERT_GE(total, 3);
    EXPECT_TRUE(findText(*report.QRPrinter()->Page(2), "2/2"));

    pageTotal = total;
    report.Prepare();
    ASSERT_EQ(report.PageCount(), total);
    for (int page = 1; page <= total; ++page)
        EXPECT_TRUE(findText(*report.QRPrinter()->Page(page), QString("%1/%2").arg(page).arg(total))) << page;
}

TEST_F(QuickRepTest, StartAndEndPageEventsBracketEveryPage)
{
    QStringList events;
    report.OnStartPage = [&](TQuickRep* sender) { events << "start " + QString::number(sender->PageNumber()); };
    report.OnEndPage = [&](TQuickRep* sender) {
        events << "end " + QString::number(sender->PageNumber());
        // A page is already counted when its end is announced, so both numbers agree.
        EXPECT_EQ(sender->PageCount(), sender->PageNumber());
    };
    auto* subDetail = rows(2, 20);
    subDetail->ForceNewPage = true;
    report.Prepare();
    EXPECT_EQ(events, (QStringList{"start 1", "end 1", "start 2", "end 2"}));
}

TEST_F(QuickRepTest, ReportRecordsComeFromNeedDataAndPrintIfEmptyDecidesAnEmptyReport)
{
    band(rbTitle, 20, "Tytuł");
    auto* detail = band(rbDetail, 20, QString());
    auto* label = new TQRLabel(detail);
    int records = 0;
    int wanted = 3;
    report.OnNeedData = [&](TQuickRep*, bool& more) {
        more = records < wanted;
        // Goes up on the refusing call as well: three printed records leave it at 4. That is why
        // it is set back to 0 before each later Prepare().
        label->Caption = "Rekord " + QString::number(++records);
    };
    report.Prepare();
    EXPECT_EQ(textsOf(*report.QRPrinter()->Page(1)), (QStringList{"Tytuł", "Rekord 1", "Rekord 2", "Rekord 3"}));

    records = 0;
    wanted = 0;
    report.Prepare();
    // No records still give one page with the title while PrintIfEmpty has its default.
    ASSERT_EQ(report.PageCount(), 1);
    EXPECT_EQ(textsOf(*report.QRPrinter()->Page(1)), QStringList{"Tytuł"});

    records = 0;
    // wanted is still 0, so this flag alone turns the one page into none.
    report.PrintIfEmpty = false;
    report.Prepare();
    EXPECT_EQ(report.PageCount(), 0);
}

TEST_F(QuickRepTest, LandscapeTurnsThePageAndWidensTheBands)
{
    report.Page.Orientation = QPageLayout::Landscape;
    const QSizeF size = report.PageSizeDots();
    EXPECT_NEAR(size.width() / kPageDotsPerInch * 25.4, 297, 0.1);
    EXPECT_NEAR(size.height() / kPageDotsPerInch * 25.4, 210, 0.1);
    // The long side less both 15 mm margins: 267 / 25.4 * 96 is 1009.13, cut to 1009.
    EXPECT_EQ(report.BandWidth(), int((297 - 30) / 25.4 * 96));
    band(rbDetail, 20, "Wiersz");
    report.Prepare();
    EXPECT_EQ(report.QRPrinter()->Pages().pageSize, size);
}

TEST_F(QuickRepTest, NeedDataThatNeverEndsIsStoppedWithAnError)
{
    auto* subDetail = new TQRSubDetail(&report);
    subDetail->OnNeedData = [](TQRSubDetail*, bool& more) { more = true; };
    // Rows of 400 pixels keep adding pages, while rows of height 0 never fill one, so a limit on
    // the page count alone would not end the second case.
    for (int height : {400, 0}) {
        SCOPED_TRACE(height);
        subDetail->Height = height;
        EXPECT_THROW(report.Prepare(), Exception);
    }
}

// Rows whose band before-print skips place nothing, yet the answers are counted.
TEST_F(QuickRepTest, NeedDataThatNeverEndsBehindSkippedBandsIsStopped)
{
    auto* subDetail = new TQRSubDetail(&report);
    auto* detail = band(rbDetail, 20, QString());
    // The endless answers come from the sub-detail first, then from the report itself with the
    // sub-detail disabled.
    for (bool fromReport : {false, true}) {
        SCOPED_TRACE(fromReport);
        long answers = 0;
        // The cap throws std::logic_error, which is not an Exception, so reaching it fails the
        // expectation below instead of hanging the run.
        auto endless = [&answers](bool& more) {
            // Far beyond the engine's own limit: the guard has failed, not the test.
            if (++answers > 50'000'000)
                throw std::logic_error("need-data never stopped");
            more = true;
        };
        subDetail->Enabled = !fromReport;
        // This handler and the report's one refer to locals of the loop pass, so both are set anew
        // before each Prepare().
        subDetail->OnNeedData = [&](TQRSubDetail*, bool& more) { endless(more); };
        subDetail->BeforePrint = [](TQRBand*, bool& print) { print = false; };
        detail->BeforePrint = [](TQRBand*, bool& print) { print = false; };
        // In the first case the report offers records just until the sub-detail has been asked
        // once, which leaves the sub-detail as the one endless source.
        report.OnNeedData = [&, fromReport](TQuickRep*, bool& more) {
            if (fromReport)
                endless(more);
            else
                more = answers == 0;
        };
        EXPECT_THROW(report.Prepare(), Exception);
    }
}

TEST_F(QuickRepTest, PrepareThatFailsPartWayKeepsThePagesOfTheLastOne)
{
    auto* works = rows(300, 20);
    band(rbPageFooter, 20, "Stopka");
    report.Prepare();
    // Taken as a copy, to have something to compare with after the failing run.
    const ReportPages before = report.QRPrinter()->Pages();
    ASSERT_GE(before.pages.size(), 3u);
    const int pages = int(before.pages.size());
    int announced = -1;
    // Starts at -1, so a match at the end proves that the signal came after the failure and
    // carried the old count.
    QObject::connect(report.QRPrinter(), &TQRPrinter::PagesReady, [&announced](int count) { announced = count; });
    // The copy shares its row counter with the original, and the completed first run has set that
    // counter back to 0.
    const auto rowsOf = works->OnNeedData;
    int calls = 0;
    works->OnNeedData = [&](TQRSubDetail* sender, bool& more) {
        // Fails after 199 rows. About 49 fit on a page, so several new pages are already laid out
        // by then and have to be dropped.
        if (++calls == 200)
            throw Exception("Błąd odczytu tabeli");
        rowsOf(sender, more);
    };
    EXPECT_THROW(report.Prepare(), Exception);
    EXPECT_TRUE(report.QRPrinter()->Pages() == before);
    EXPECT_EQ(report.PageCount(), pages);
    EXPECT_EQ(report.PageNumber(), pages);
    EXPECT_EQ(announced, pages);
}

TEST_F(QuickRepTest, DeletedBandLeavesNoLinkBehind)
{
    auto* works = rows(1, 20, nullptr, "Praca ");
    auto* header = band(rbGroupHeader, 20, "Nagłówek");
    works->HeaderBand = header;
    works->LinkBand = header;
    auto* child = new TQRChildBand(&report, header);
    // Has to clear the links of other bands that point to it; the Prepare() below would otherwise
    // follow them to a deleted object.
    delete header;
    EXPECT_EQ(works->HeaderBand, nullptr);
    EXPECT_EQ(works->LinkBand, nullptr);
    EXPECT_EQ(child->ParentBand(), nullptr);
    report.Prepare();
    EXPECT_EQ(textsOf(*report.QRPrinter()->Page(1)), QStringList{"Praca 1"});
}

} // namespace

namespace {

TEST_F(QuickRepTest, BandTallerThanAPageRunsOnInSlicesCutBetweenLines)
{
    band(rbPageHeader, 40, "Nagłówek strony");
    band(rbPageFooter, 50, "Stopka");
    auto* detail = band(rbDetail, 30, QString());
    auto* memo = new TQRMemo(detail);
    memo->Top = 3;
    memo->Width = 400;
    memo->AutoStretch = true;
    for (int i = 1; i <= 150; ++i)
        memo->Lines << "Linia notatki " + QString::number(i);
    band(rbSummary, 20, "Podsumowanie");
    report.Prepare();

    ASSERT_EQ(report.PageCount(), 3);
    const double pageHeight = 297 / 25.4 * 96;
    const double bottom = pageHeight - kMarginPixels - 50;
    const double lineHeight = pixels(ReportCanvas::Metrics(report.Font).height());
    int expected = 1;
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        const ReportPage& content = *report.QRPrinter()->Page(page);
        const auto clips = primitivesOf<ClipPrimitive>(content);
        // The first clip is taken as the window of the slice: it opens right under the 40-pixel
        // page header and may not reach into the footer.
        ASSERT_EQ(clips.size(), 2u);
        const double clipTop = pixels(clips[0].rect.top());
        const double clipBottom = pixels(clips[0].rect.bottom());
        EXPECT_NEAR(clipTop, kMarginPixels + 40, 0.01);
        EXPECT_LE(clipBottom, bottom + 0.01);
        for (const QString& text : textsOf(content)) {
            if (!text.startsWith("Linia"))
                continue;
            // One counter over all three pages shows that each line is printed once and in order.
            EXPECT_EQ(text, "Linia notatki " + QString::number(expected++));
            const double lineTop = top(page, text);
            // Both edges of a line have to lie inside the window, so a page break cannot cut
            // through the text.
            EXPECT_GE(lineTop, clipTop - 0.01);
            EXPECT_LE(lineTop + lineHeight, clipBottom + 0.01);
        }
        EXPECT_TRUE(findText(content, "Stopka"));
    }
    EXPECT_EQ(expected, 151);
    EXPECT_TRUE(findText(*report.QRPrinter()->Page(3), "Podsumowanie"));
}

} // namespace
