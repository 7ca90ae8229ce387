/*
 * Runs the profile summary report over records kept in memory and checks its grid cells, its page
 * numbers and its RTF export. The fixture supplies three profiles and an empty record set. A test
 * fills the set first, because the form receives records and profiles in its constructor, and then
 * reads the result back through the grid. One row always stands before the blocks, and each block
 * is a profile title, a row of column headings and one row per record.
 */
#include "registers/RaportZestawProfil.h"
#include "components/QRGridEx.h"
#include "data/Options.h"
#include "platform/report/QRPrinter.h"
#include "platform/word/RtfReader.h"
#include "reports/ReportRecords.h"
#include "tests/reports/ReportsFixture.h"

#include <QFile>
#include <QLocale>
#include <QTextDocument>
#include <QTextTable>

namespace {

// Three profiles in list order 1, 2, 12 and Risk Score records of profiles 1, 2 and 12.
class SummaryReport : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // The expected texts use Polish number formatting, such as "1440,00" with a decimal comma.
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        store->Options->Date_Kind = 0;
        store->Threshold = 70.0;
        // The digits of 12 contain 1 and 2, so a choice matched as plain text would show: "12;1;"
        // contains "2;" and would wrongly bring in profile 2.
        for (auto [id, name] : {std::pair{1, "Spawacz"}, {2, "Tokarz"}, {12, "Ślusarz"}}) {
            auto* profile = new TNazwaOpis;
            profile->Id = id;
            profile->Nazwa = QString::fromUtf8(name);
            hazards.AddProfName(profile);
        }
        // ZagrCount is kept by hand next to the vector, so both have to change together.
        hazards.Zagr.push_back(std::make_unique<TZagrProf>());
        hazards.ZagrCount = 1;
    }

    // The group ends up in Metoda, which decides the last column: 0 gives "chor.", 1 "wyp." and 2
    // or 5 "inne".
    void addRScore(int profil, const QString& name, double value, int group = 0)
    {
        auto record = std::make_unique<TRDataRScore>();
        record->Id_profil = profil;
        record->Nazwa = name;
        record->Value = value;
        record->Metoda = group;
        rscore.AddRScore(std::move(record));
    }

    // Here the row comes first and the item within the row second.
    QString cellText(const TRaport_ZestawProfil& form, int row, int item)
    {
        return form.QRGrid->GetQRInCell(row, item, 0, 0)->Text;
    }

    TSetOfZagrProf hazards;
    TSetOfRData rscore{0, 200};
};

} // namespace

TEST_F(SummaryReport, BlocksOnlyForChosenProfilesWithRecordsInListOrder)
{
    addRScore(12, "Pożar", 300, 2);
    addRScore(1, "Hałas", 1440, 0);
    addRScore(2, "Upadek", 60, 1);
    addRScore(1, "Upadek", 20, 1);
    TRaport_ZestawProfil form(owner.get(), "12;1;", &rscore, &hazards);
    // One leading row, then 4 for profile 1 (title, headings, two records) and 3 for profile 12
    // (title, headings, one record). Profile 2 has a record but was not chosen.
    ASSERT_EQ(form.QRGrid->RowCount(), 1 + 4 + 3);
    EXPECT_EQ(cellText(form, 1, 0), "Profil: Spawacz");
    EXPECT_EQ(form.QRGrid->GetQRInCell(1, 0, 0, 0)->Color, QColor(0xC0, 0xC0, 0xC0));
    EXPECT_TRUE(form.QRGrid->GetQRInCell(2, 1, 0, 0)->Font.bold());
    EXPECT_EQ(cellText(form, 2, 4), "Opt.");
    EXPECT_EQ(cellText(form, 3, 0), "Hałas");
    EXPECT_EQ(cellText(form, 4, 0), "Upadek");
    EXPECT_EQ(cellText(form, 5, 0), "Profil: Ślusarz");
    EXPECT_EQ(cellText(form, 7, 0), "Pożar");

    // Profile 2 has a record here, but without a profile list no block is made.
    TRaport_ZestawProfil none(owner.get(), "2;", &rscore, nullptr);
    EXPECT_EQ(none.QRGrid->RowCount(), 1);
    TSetOfRData empty(0, 1);
    TRaport_ZestawProfil emptySet(owner.get(), "1;2;12;", &empty, &hazards);
    EXPECT_EQ(emptySet.QRGrid->RowCount(), 1);
}

TEST_F(SummaryReport, RiskScoreCellTexts)
{
    // The threshold of 70 is itself still admissible, so 70 gives "Tak" and 70.01 "Nie". Zero is a
    // real estimate and reads "minimalne", while -1 shows dashes.
    struct Case {
        double value;
        int group;
        QStringList texts;
    } cases[]{
        {1440, 0, {"1440,00", "bardzo wysokie", "Nie", "chor."}},
        {70, 1, {"70,00", "średnie", "Tak", "wyp."}},
        {70.01, 2, {"70,01", "średnie", "Nie", "inne"}},
        {0, 2, {"0,00", "minimalne", "Tak", "inne"}},
        {-1, 5, {"-", "nie oszacowano", "-", "inne"}}, // not estimated
    };
    for (const Case& c : cases)
        addRScore(1, "Zagrożenie", c.value, c.group);
    TRaport_ZestawProfil form(owner.get(), "1;", &rscore, &hazards);
    // Records begin at row 3, after the leading row, the profile title and the headings. They
    // share one name and still stay separate rows in the order added.
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].value);
        // Item 0 holds the name, so the expected texts are shifted by one.
        for (int item = 1; item < 5; ++item)
            EXPECT_EQ(cellText(form, 3 + i, item), cases[i].texts[item - 1]);
        EXPECT_EQ(form.QRGrid->GetQRInCell(3 + i, 1, 0, 0)->Alignment, taRightJustify);
    }
}

TEST_F(SummaryReport, PolishNormCellTextsOnTheThreeLevelScale)
{
    store->Options->PN_Skala = 0;
    TSetOfRData pn(1, 4);
    // Admissibility comes from the record and not from the level: value 3 reads "duże" and still
    // "Tak". Methods 0 and 1 share one text, and -1 leaves the level blank.
    struct Case {
        int value;
        int metoda;
        bool admissible;
        QString name;
        QStringList texts;
    } cases[]{
        {2, 2, false, "Hałas", {"Hałas", "średnie", "wg NDS/NDN", "Nie"}},
        {-1, 1, true, "", {"", "", "wg ciężkości następstw", "Tak"}},
        {3, 0, true, "Pył", {"Pył", "duże", "wg ciężkości następstw", "Tak"}},
    };
    for (const Case& c : cases) {
        auto record = std::make_unique<TRDataPLNorma>();
        record->Id_profil = 2;
        record->Value = c.value;
        record->Metoda = c.metoda;
        record->Admissible = c.admissible;
        record->Nazwa = c.name;
        pn.AddPLNorma(std::move(record));
    }
    TRaport_ZestawProfil form(owner.get(), "2;", &pn, &hazards);
    EXPECT_EQ(cellText(form, 2, 3), "Dopuszczalność");
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(i);
        for (int item = 0; item < 4; ++item)
            EXPECT_EQ(cellText(form, 3 + i, item), cases[i].texts[item]);
    }
}

TEST_F(SummaryReport, PagesCountAfterTwoPreparations)
{
    // Odd numbers go to profile 1 and even ones to 12, 75 records each. Profile 2 is chosen but
    // has none.
    for (int i = 0; i < 150; ++i)
        addRScore(i % 2 ? 1 : 12, QString("Zagrożenie żółte nr %1").arg(i), i * 10.0, i % 3);
    TRaport_ZestawProfil form(owner.get(), "1;2;12;", &rscore, &hazards);
    EXPECT_EQ(form.QRWersja->Caption, "Wydruk z programu Ruruvavoved ORBEX  Rovir iravid ozuzudaver (wersja 6.1.0.0)");
    EXPECT_TRUE(form.QRData->Caption.startsWith("Data wydruku : "));
    form.Prepare();
    // Preparing a second time must not upset the page total, which every page prints as
    // "page/total".
    form.QuickRep1->Prepare();
    const int pages = form.QuickRep1->PageCount();
    ASSERT_GT(pages, 1);
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        EXPECT_TRUE(
            pageTexts(*form.QuickRep1->QRPrinter()->Page(page)).contains(QString("%1/%2").arg(page).arg(pages)));
    }
    writeSample(*form.QuickRep1, "zestawienie_profili");
}

TEST_F(SummaryReport, TheDocumentHoldsTitleAndTable)
{
    store->Options->WydrukData = false;
    addRScore(1, "Hałas", 1440, 0);
    TRaport_ZestawProfil form(owner.get(), "1;", &rscore, &hazards);
    // An empty path yields 1 and a completed export 0. The .doc name passed below produces a file
    // ending in .rtf.
    EXPECT_EQ(form.ExportWord(QString()), 1);
    EXPECT_EQ(form.ExportWord(folder.path() + "/zestawienie.doc"), 0);
    QFile file(folder.path() + "/zestawienie.rtf");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray rtf = file.readAll();
    EXPECT_FALSE(rtf.contains("Data wydruku"));
    QTextDocument doc;
    ASSERT_TRUE(readRtf(rtf, &doc));
    EXPECT_TRUE(doc.toPlainText().contains("Zestawienie profili"));
    // Walks the top-level frames and stops at the first one that is a table; plain text blocks
    // give a null frame and are passed over.
    QTextTable* table = nullptr;
    for (auto it = doc.rootFrame()->begin(); !it.atEnd() && !table; ++it)
        table = qobject_cast<QTextTable*>(it.currentFrame());
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(doc.toPlainText().contains("Profil: Spawacz"));
    EXPECT_TRUE(doc.toPlainText().contains("1440,00"));
    // The folder "brak" was never created, so the export must throw instead of returning a code.
    EXPECT_THROW(form.ExportWord(folder.path() + "/brak/zestawienie.doc"), std::exception);
}
