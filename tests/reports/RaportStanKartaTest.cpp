/*
 * Checks the workstation risk card by preparing it from hazards, occurrences and options held in
 * the card fixture and reading the texts and frames of its pages. Each test first chooses a method
 * with useMethod, then adds hazards and the occurrences that refer to them by id, and only then
 * creates the form. A second preparation is used where page totals matter. One test also builds
 * the detailed card, since both kinds must draw their tables without doubled lines, and another
 * takes the full card through export and the viewer.
 */
#include "CardFixture.h"

#include "components/QRMemoEx.h"
#include "platform/report/QRRichText.h"
#include "platform/report/QRShape.h"
#include "platform/system/DateTime.h"
#include "reports/RaportStanKarta.h"
#include "reports/RaportSzczegKarta.h"
#include "reports/Reportviewer.h"
#include "reports/ViewChoiceDate.h"

#include <QDir>
#include <QFile>
#include <QTimer>

#include <QRegularExpression>

namespace {

class StanCard : public CardFixture {
protected:
    // Builds a card without a title entry and prepares it once, which is enough for its texts.
    // Options and hazards must be set before the call.
    std::unique_ptr<TRaportStan> card(const QStringList& names = {})
    {
        auto form = std::make_unique<TRaportStan>(owner.get(), nullptr, employees(names), &params);
        form->QuickRep1->Prepare();
        return form;
    }
};

// Cell frames that nearly meet but do not share their line: each such pair prints as two
// hairlines with a gap between them.
QStringList doubledLines(const ReportPage& page)
{
    std::vector<QRectF> cells;
    for (const PagePrimitive& primitive : page.primitives) {
        if (const auto* rect = std::get_if<RectPrimitive>(&primitive))
            cells.push_back(rect->rect);
    }
    // Edges count as doubled when they are more than 0.01 but less than three layout pixels apart.
    // Edges within 0.01 are one shared line, and a wider gap is taken as intended spacing.
    const double near = 3 * kDotsPerLayoutPixel;
    const auto apart = [near](double a, double b) { return std::abs(a - b) > 0.01 && std::abs(a - b) < near; };
    const auto overlap = [](double from1, double to1, double from2, double to2) {
        // Cells must run side by side for more than one unit; those that only touch at a corner
        // form no doubled line.
        return std::min(to1, to2) - std::max(from1, from2) > 1;
    };
    QStringList found;
    for (const QRectF& a : cells) {
        // The inner loop covers both orders of a pair, so it is enough to compare the bottom of
        // one cell with the top of the other, and right with left.
        for (const QRectF& b : cells) {
            if (apart(a.bottom(), b.top()) && overlap(a.left(), a.right(), b.left(), b.right()))
                found.append(QString("bottom %1 over top %2").arg(a.bottom()).arg(b.top()));
            if (apart(a.right(), b.left()) && overlap(a.top(), a.bottom(), b.top(), b.bottom()))
                found.append(QString("right %1 beside left %2").arg(a.right()).arg(b.left()));
        }
    }
    return found;
}

} // namespace

TEST_F(StanCard, TableCellsShareTheirLines)
{
    for (const bool detailed : {false, true}) {
        for (const int method : {0, 1}) {
            SCOPED_TRACE(
                QString("%1 card, method %2").arg(detailed ? "detailed" : "workstation").arg(method).toStdString());
            useMethod(method);
            // All four combinations use the same fixture data, so the hazards of the round before
            // are removed first.
            hazards.Zagr.clear();
            for (int id = 1; id <= 3; ++id) {
                // The name is long enough to need two lines, and one occurrence below has a long
                // place name too, so the frames are also checked in rows that had to grow.
                const QString name = QString("Zagrożenie %1 o nazwie dość długiej, by zająć w tabeli zagrożeń dwa "
                                             "wiersze tekstu karty oceny")
                                         .arg(id);
                if (method == 0)
                    addRiskScore(7, id, name, 20.0 * id);
                else
                    addPN(7, id, name, id == 2);
                addOccurrence(id, "Spawanie", "Hala 2");
                addOccurrence(id, "Szlifowanie", "Hala 3 – stanowisko przy suwnicy z długą nazwą obszaru pracy");
            }
            std::unique_ptr<CardReport> form;
            if (detailed)
                form = std::make_unique<TRaportSzczeg>(owner.get(), nullptr, employees({"Nowak Anna", "Kot Jan"}),
                                                       &params);
            else
                form =
                    std::make_unique<TRaportStan>(owner.get(), nullptr, employees({"Nowak Anna", "Kot Jan"}), &params);
            form->QuickRep1->Prepare();
            for (const ReportPage& page : form->QuickRep1->QRPrinter()->Pages().pages)
                EXPECT_EQ(doubledLines(page), QStringList());
            writeSample(*form->QuickRep1, QString("karta_linie_%1_%2").arg(detailed).arg(method));
        }
    }
}

TEST_F(StanCard, RowsOfTwoLineNamesKeepOneHeight)
{
    useMethod(0);
    const QString longName = "Porażenie prądem elektrycznym przy pracy spawarką w wilgotnym pomieszczeniu hali "
                             "produkcyjnej z metalową podłogą i przewodami";
    addRiskScore(7, 1, longName, 45);
    addRiskScore(7, 2, longName + " bis", 45);
    auto form = std::make_unique<TRaportStan>(owner.get(), nullptr, employees({}), &params);
    QList<int> heights;
    bool more = true;
    // The handler is called directly, without Prepare, so the height of each row can be read
    // before the next one changes it.
    for (form->DetailZagrNeedData(more); more; form->DetailZagrNeedData(more))
        heights.append(form->DetailZagr->Height);
    ASSERT_EQ(heights.size(), 2);
    EXPECT_EQ(heights[0], heights[1]);
    // 23 is the height of a row with a one-line name, so both rows must have grown, and by the
    // same amount.
    EXPECT_GT(heights[0], 23);
    EXPECT_EQ(form->RowFrames[0]->Height, heights[0]);
}

TEST_F(StanCard, RiskScoreDetailsFollowTheRecords)
{
    useMethod(0);
    // This hazard sits exactly on the threshold and the next one has the score 400, so that both
    // verdicts appear on one card.
    addRiskScore(7, 1, "Hałas", store->Threshold);
    TRDataRScore& spread = addRiskScore(7, 2, "Upadek z wysokości", 400);
    // Different lowest and highest values make the card print a range, and as only this hazard has
    // one, a single text beginning with "od" and a single one with "do" are expected.
    spread.PrawdopMin = 0.5;
    spread.PrawdopMax = 6;
    // The card is printed for profile 7, so a hazard of profile 8 must not appear on it.
    addRiskScore(8, 3, "Cudzy profil", 10);
    addOccurrence(1, "Spawanie", "Hala 2", {1, 2});
    addOccurrence(1, "Szlifowanie", "Hala 3", {3});
    // This occurrence repeats actions 1 and 2 in reverse order, to show that a hazard lists each
    // action once.
    addOccurrence(1, "Cięcie", "Hala 2", {2, 1});
    addOccurrence(2, "Montaż", "Rusztowanie", {2});
    auto form = card({"Nowak Anna", "Wiśniewski Piotr"});
    const QStringList texts = allTexts(*form->QuickRep1);
    EXPECT_FALSE(texts.contains("Cudzy profil"));
    EXPECT_TRUE(texts.contains("Tak"));
    EXPECT_TRUE(texts.contains("akceptowalne"));
    EXPECT_TRUE(texts.contains("nieakceptowalne"));
    EXPECT_EQ(texts.filter(QRegularExpression("^od ")).size(), 1);
    EXPECT_EQ(texts.filter(QRegularExpression("^do ")).size(), 1);
    EXPECT_EQ(texts.count("Środek ochrony A"), 1);
    // Hazard 1 collects {1, 2}, {3} and {2, 1} into A, B and C, and hazard 2 has {2}. B is
    // therefore printed twice, once per hazard, while A and C are printed once.
    EXPECT_EQ(texts.count("Środek ochrony B"), 2);
    EXPECT_EQ(texts.count("Środek ochrony C"), 1) << "the later occurrence's own action is listed too";
    EXPECT_TRUE(texts.contains("25,00 %"));
    EXPECT_TRUE(texts.contains("2. Wiśniewski Piotr") || texts.contains("Wiśniewski Piotr"));
    EXPECT_EQ(form->ActionTexts(1), (QStringList{"Środek ochrony A", "Środek ochrony B", "Środek ochrony C"}));
    writeSample(*form->QuickRep1, "karta_stan_rs");
}

TEST_F(StanCard, EachHazardOnANewPageWhenAsked)
{
    useMethod(0);
    for (int id = 1; id <= 3; ++id)
        addRiskScore(7, id, QString("Zagrożenie %1").arg(id), 20);
    options->QRZagNew = true;
    auto form = card();
    QList<int> pagesOfHeadings;
    const QList<QStringList> pages = pagesOf(*form->QuickRep1);
    for (int page = 0; page < pages.size(); ++page) {
        for (int id = 1; id <= 3; ++id) {
            // Both %1 marks take the same id, giving "1. Zagrożenie 1" for the first hazard. The
            // list is searched for whole texts, so the name without its number in the table is not
            // mistaken for a heading.
            if (pages[page].contains(QString("%1. Zagrożenie %1").arg(id)))
                pagesOfHeadings.append(page);
        }
    }
    ASSERT_EQ(pagesOfHeadings.size(), 3);
    EXPECT_LT(pagesOfHeadings[0], pagesOfHeadings[1]);
    EXPECT_LT(pagesOfHeadings[1], pagesOfHeadings[2]);
    EXPECT_TRUE(pages[0].contains("Zagrożenie 3")) << "the table stays together";
}

TEST_F(StanCard, PageCounterShowsTheTotalOfTheFirstPreparation)
{
    useMethod(0);
    addRiskScore(7, 1, "Hałas", 20);
    auto form = card({"Nowak Anna"});
    // card has already prepared the report once; this second run prints the total found by the
    // first.
    form->QuickRep1->Prepare();
    const QList<QStringList> pages = pagesOf(*form->QuickRep1);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains("1/2"));
    EXPECT_TRUE(pages[1].contains("2/2"));
}

TEST_F(StanCard, PNMatrixAndMeasurementTexts)
{
    useMethod(1);
    addPN(7, 1, "Hałas ciągły", false);
    // addPN returns the stored hazard by reference, so the flag reaches the card through the
    // hazard list.
    addPN(7, 2, "Pył spawalniczy", true).Reduce1 = true;
    auto form = card();
    const QStringList texts = allTexts(*form->QuickRep1);
    EXPECT_TRUE(texts.contains("Ciężkość następstw:"));
    EXPECT_TRUE(texts.contains("Dopuszczalne"));
    EXPECT_TRUE(texts.contains("Wyczerpano wszystkie dostępne środki techniczne"));
    // The controls are read after the pages are done, so they show what was last written into
    // them.
    EXPECT_EQ(form->QR_PN_DopMax->Lines, QStringList{"5,0 mg/m³"});
    EXPECT_EQ(form->QR_PN_PomiarWsk->Lines, QStringList{"3,25 mg/m³"});
    EXPECT_EQ(form->QRMetoda->Caption, "PN-N-18002");
    writeSample(*form->QuickRep1, "karta_stan_pn");
}

TEST_F(StanCard, PrintDateFollowsTheOptions)
{
    useMethod(0);
    options->WydrukData = false;
    auto form = card();
    // The page's texts are joined because the caption carries a date after these words, and a
    // search of the list itself would match whole texts only.
    EXPECT_FALSE(pagesOf(*form->QuickRep1)[0].join("|").contains("Data wydruku"));
}

TEST_F(StanCard, TitleAndMethodPagesComeFirstWhenTheirFilesAndEntryAreThere)
{
    useMethod(0);
    QDir().mkpath(store->ProgramDir + "/Akty");
    // The method description is looked for under the program folder, so the shipped file must be
    // copied there before the card is created.
    QFile::copy(QStringLiteral(RISK_SHIPPED_FOLDER) + "/Akty/OPIS METODY RS.rtf",
                store->ProgramDir + "/Akty/OPIS METODY RS.rtf");
    options->QRTytulStan = true;
    options->QRMetoda = true;
    TOcena entry;
    entry.Wydzial = "Wydział spawalni";
    entry.Hala = "Hala nr 2";
    entry.Maszyna = "Spawarka MIG-250";
    entry.DataOd = toDateTimeValue(QDate(2024, 3, 4));
    entry.DataDo = toDateTimeValue(QDate(2024, 3, 5));
    addRiskScore(7, 1, "Hałas od szlifierek kątowych i wentylatorów wyciągu", 45).Opis = "Poziom ekspozycji 87 dB(A)";
    TRDataRScore& fall = addRiskScore(7, 2, "Upadek z wysokości", 240);
    fall.PrawdopMin = 1;
    fall.PrawdopMax = 6;
    addOccurrence(1, "Spawanie", "Hala 2", {1, 2});
    addOccurrence(2, "Montaż", "Rusztowanie", {3});
    params.AuthorKind = 2;
    params.Authors = "Jan Kowalski, Ewa Zając";
    TRaportStan form(owner.get(), &entry, employees({"Nowak Anna", "Żółkiewski Łukasz"}), &params);
    form.QuickRep1->Prepare();
    // The first preparation finds the number of pages and the second prints it, as the check of
    // the last page requires.
    form.QuickRep1->Prepare();
    const QList<QStringList> pages = pagesOf(*form.QuickRep1);
    ASSERT_GE(pages.size(), 4);
    EXPECT_TRUE(pages[0].contains("Dokumentacja"));
    // Either way of writing the day and month passes, with or without leading zeros.
    EXPECT_TRUE(pages[0].contains("Ocenę ryzyka przeprowadzono w dniach od 4.03.2024 do 5.03.2024")
                || pages[0].join("|").contains("od 04.03.2024 do 05.03.2024"));
    // Page counts from 1 while the list of texts counts from 0, so this is the page after the
    // title, and pages[2] below is the one after it.
    const auto& methodPage = form.QuickRep1->QRPrinter()->Page(2)->primitives;
    EXPECT_TRUE(std::any_of(methodPage.begin(), methodPage.end(),
                            [](const PagePrimitive& p) { return std::holds_alternative<RichTextPrimitive>(p); }));
    EXPECT_TRUE(pages[2].contains("Stanowiskowa karta oceny ryzyka"));
    EXPECT_TRUE(pages.last().contains(QString("%1/%1").arg(pages.size())));
    writeSample(*form.QuickRep1, "karta_stan_pelna");
    EXPECT_EQ(form.ExportWord(QStringLiteral(RISK_TEST_OUTPUT) + "/karta_stan_pelna.doc"), 0);

    auto* viewer = new TQuickReportViewer(owner.get(), true);
    viewer->resize(1000, 760);
    // The timer is set before Preview so that it fires while the viewer is handling events; it
    // saves the picture and closes the window, which lets the test go on without a user.
    QTimer::singleShot(0, viewer, [viewer] {
        gui_testing::saveScreenshot(viewer, QStringLiteral(RISK_TEST_OUTPUT) + "/podglad_karty.png");
        viewer->close();
    });
    viewer->Preview(form.QuickRep1.get());
}

TEST_F(StanCard, RequirementsFollowTheAnswerToTheQuestion)
{
    useMethod(0);
    *hazards.ProfNames[0]->Wymagania = "{\\rtf1\\ansi Wymagane uprawnienia spawacza}";
    options->Wymagania = 1;
    for (MsgAnswer answer : {MsgAnswer::Yes, MsgAnswer::No}) {
        SCOPED_TRACE(int(answer));
        gui_testing::BoxResponder boxes;
        // The answer must be waiting before the form is created, because the question is asked
        // while it is being built; no preparation follows here.
        boxes.expect("Czy wydrukować sekcję \"Wymagania dotyczące stanowiska pracy?\"", answer, "Pytanie");
        TRaportStan form(owner.get(), nullptr, employees({}), &params);
        EXPECT_EQ(form.QRWymag->PlainText().contains("uprawnienia spawacza"), answer == MsgAnswer::Yes);
    }
}

TEST_F(StanCard, TheDateIsAskedOncePerCardHoweverOftenItIsPrepared)
{
    useMethod(0);
    options->Date_Kind = 1;
    int asked = 0;
    // The handler is set up before the card exists, since a modal dialog would otherwise wait for
    // a click that no one makes.
    gui_testing::whenModalShown([&](QWidget* dialog) {
        ++asked;
        gui_testing::click(dialog, "BitBtn2");
    });
    TRaportStan form(owner.get(), nullptr, employees({}), &params);
    form.QuickRep1->Prepare();
    form.QuickRep1->Prepare();
    // Two preparations ask only once, so the second prints the same date as the first.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(form.QRData->Caption, PrintDateCaption(currentDateValue()));
}

TEST_F(StanCard, ADamagedMethodDescriptionPrintsWhatCanBeRead)
{
    useMethod(0);
    QDir().mkpath(store->ProgramDir + "/Akty");
    QFile damaged(store->ProgramDir + "/Akty/OPIS METODY RS.rtf");
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The text breaks off inside a word and the RTF group is never closed.
    damaged.write("{\\rtf1\\ansi Opis metody urwany w poł");
    // Closing writes out the buffered text, so the card finds it when it opens the file.
    damaged.close();
    addRiskScore(7, 1, "Hałas", 45);
    TRaportStan form(owner.get(), nullptr, employees({}), &params);
    EXPECT_TRUE(form.TitleBand2->Enabled);
    EXPECT_NO_THROW(form.QuickRep1->Prepare());
    EXPECT_EQ(form.ExportWord(folder.path() + "/uszkodzony.rtf"), 0);
}
