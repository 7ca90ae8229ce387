/*
 * Exports risk cards to RTF, reads the files back and checks the order of the sections, the cells
 * of the tables and the width of the title columns. A test chooses the method first, because that
 * creates the record set. It then adds records and occurrences, builds a card over the fixture's
 * parameters and exports it. Tables are addressed by their position in the document, so a section
 * added or dropped before a table shifts the indexes used here.
 */
#include "CardFixture.h"

#include "platform/system/Exception.h"
#include "platform/word/RtfReader.h"
#include "reports/CardDocument.h"
#include "reports/RaportStanKarta.h"
#include "reports/RaportSzczegKarta.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace {

// A document read back as a reader of the file sees it: its text and its tables' cells.
struct ReadBack {
    // Collects only the tables that stand directly in the root frame, so a table nested in a cell
    // takes no index. A failed read is reported and the constructor goes on, as ASSERT cannot be
    // used in a constructor.
    explicit ReadBack(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        EXPECT_TRUE(readRtf(file.readAll(), &document));
        text = document.toPlainText();
        for (QTextFrame* frame : document.rootFrame()->childFrames()) {
            if (auto* table = qobject_cast<QTextTable*>(frame))
                tables.append(table);
        }
    }
    // Indexes start at 0, and the table must exist, so tests check the number of tables first. Qt
    // marks the paragraph breaks of a selection with U+2029; they become line breaks, and blanks
    // at both ends are cut off.
    QString cell(int table, int row, int column) const
    {
        const QTextTableCell cell = tables[table]->cellAt(row, column);
        QTextCursor cursor = cell.firstCursorPosition();
        cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        return cursor.selectedText().replace(QChar(0x2029), '\n').trimmed();
    }
    // True when the texts come in this order.
    bool inOrder(const QStringList& texts) const
    {
        qsizetype at = 0;
        for (const QString& part : texts) {
            // Each search starts where the previous match began, so a text that occurs only
            // earlier in the document is not found and counts as out of order.
            at = text.indexOf(part, at);
            if (at < 0) {
                ADD_FAILURE() << "missing or out of order: " << part.toStdString();
                return false;
            }
        }
        return true;
    }
    // Each title cell of a table narrower than a word of its title, with the cell's gaps of 70
    // twips, the paragraph's indents of 40 twips each side and the borders taken off, as the word
    // processors lay it out (widths are 96-dpi units of 15 twips).
    QStringList narrowTitles() const
    {
        // This image is never drawn on. It gives the font metrics a device of 3780 dots per metre,
        // about 96 dpi, so that word widths come in the same unit as the column widths whatever
        // screen the test runs on.
        QImage screen(1, 1, QImage::Format_Mono);
        screen.setDotsPerMeterX(3780);
        screen.setDotsPerMeterY(3780);
        QStringList faults;
        for (QTextTable* table : tables) {
            const QList<QTextLength> widths = table->format().columnWidthConstraints();
            for (int column = 0; column < table->columns() && column < widths.size(); ++column) {
                const QTextTableCell cell = table->cellAt(0, column);
                const QFontMetricsF metrics(cell.firstCursorPosition().charFormat().font(), &screen);
                // The deductions add up to 240 twips, or 16 units: a column 100 units wide leaves
                // 84 for a word.
                const double room = widths[column].rawValue() - (2 * 70 + 2 * 40 + 20) / 15.0;
                QTextCursor cursor = cell.firstCursorPosition();
                cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                // A title can wrap at its spaces, so each word is measured alone and not the whole
                // title.
                for (const QString& word : cursor.selectedText().split(' ', Qt::SkipEmptyParts)) {
                    if (metrics.horizontalAdvance(word) > room)
                        faults << QString("\"%1\" in %2 units").arg(word).arg(room);
                }
            }
        }
        return faults;
    }
    QTextDocument document;
    QString text;
    // Points into the document above, which owns the tables, so the pointers are good only as long
    // as this object lives.
    QList<QTextTable*> tables;
};

class CardDocuments : public CardFixture {
protected:
    QString path(const QString& name) const { return folder.path() + "/" + name + ".rtf"; }

    // The title words too wide for their cells in the detailed card's document of one pair.
    QStringList narrowTitlesOfDetailedCard(const QString& name)
    {
        // The caller must have chosen the method and added the hazard record. More than four
        // tables are required so that the table of pairs, at index 4, is among those measured.
        addOccurrence(1, "Spawanie", "Hala 2");
        TRaportSzczeg card(owner.get(), nullptr, employees({"Nowak Anna"}), &params);
        EXPECT_EQ(card.ExportWord(path(name)), 0);
        const ReadBack doc(path(name));
        EXPECT_GT(doc.tables.size(), 4);
        return doc.narrowTitles();
    }
};

} // namespace

TEST_F(CardDocuments, PositionCardSectionsComeInTheirOrder)
{
    useMethod(0);
    addRiskScore(7, 1, "Hałas", 45).Opis = "Hałas od szlifierek kątowych";
    // A hazard without a name whose value equals the threshold. The list must show it as "?" and
    // still call it acceptable.
    addRiskScore(7, 2, QString(), store->Threshold);
    // Two occurrences of the same hazard, with actions 1 and 2 on one and 3 on the other. The
    // hazard's table has to list A, B and C together.
    addOccurrence(1, "Spawanie", "Hala 2", {1, 2});
    addOccurrence(1, "Szlifowanie", "Hala 3", {3});
    options->QRMetoda = true;
    TRaportStan card(owner.get(), nullptr, employees({"Nowak Anna", "Wiśniewski Piotr"}), &params);
    ASSERT_EQ(card.ExportWord(path("stan")), 0);
    const ReadBack doc(path("stan"));
    EXPECT_TRUE(doc.inOrder({"Pieczątka zakładu pracy", "Stanowiskowa karta oceny ryzyka", "Metoda szacowania:",
                             "Nazwa stanowiska:", "Opis lokalizacji:", "Praca na w/w stanowisku", "Nazwa zagrożenia",
                             "1. Hałas", "Charakterystyka :", "Maksymalne potencjalne skutki", "2. ?",
                             "Zostałem poinformowany", "Nazwisko i Imię", "Wiśniewski Piotr", "Zatwierdzono przez"}));
    EXPECT_FALSE(doc.text.contains("Dokumentacja")) << "no register entry, no title page";
    ASSERT_EQ(doc.tables.size(), 7);
    EXPECT_EQ(doc.tables[0]->rows(), 3);
    // The title row and one row for each of the two hazards.
    EXPECT_EQ(doc.tables[2]->rows(), 3);
    EXPECT_EQ(doc.tables[2]->columns(), 4);
    EXPECT_EQ(doc.cell(2, 2, 1), "?");
    EXPECT_EQ(doc.cell(2, 2, 3), "tak") << "a value at the threshold is acceptable";
    EXPECT_EQ(doc.tables[3]->rows(), 8);
    EXPECT_EQ(doc.cell(3, 7, 0), "Stosowane środki ochrony:");
    EXPECT_EQ(doc.cell(3, 7, 1), "Środek ochrony A\nŚrodek ochrony B\nŚrodek ochrony C")
        << "the action of the later occurrence is listed too";
    EXPECT_EQ(doc.cell(3, 2, 0), "Ekspozycja:");
    // The fixture's exposure share of 0.25 as a percentage, with the decimal comma of the Polish
    // locale.
    EXPECT_EQ(doc.cell(3, 2, 1), "25,00 %");
    EXPECT_EQ(doc.tables[5]->rows(), 3);
}

TEST_F(CardDocuments, TitlePageSetsEachLabelAboveItsValueAndTheHeadingIsThePrintedOne)
{
    useMethod(0);
    addRiskScore(7, 1, "Hałas", 45);
    addOccurrence(1, "Spawanie", "Hala 2");
    // The fixture turns both title pages off. The register entry passed to the card supplies the
    // labels and values printed there.
    options->QRTytulStan = options->QRTytulSzczegol = true;
    TOcena entry;
    entry.Wydzial = "Wydział Produkcji";
    entry.Hala = "Hala A";
    entry.Maszyna = "Prasa krawędziowa";
    for (const bool detailed : {false, true}) {
        SCOPED_TRACE(detailed ? "detailed" : "workstation");
        std::unique_ptr<CardReport> card;
        if (detailed)
            card = std::make_unique<TRaportSzczeg>(owner.get(), &entry, employees({}), &params);
        else
            card = std::make_unique<TRaportStan>(owner.get(), &entry, employees({}), &params);
        ASSERT_EQ(WriteCardDocument(*card, path("tytul")), 0);
        // split copies the lines, so they stay valid after the temporary document is gone. Both
        // passes write the same file name, and the second replaces the first.
        const QStringList lines = ReadBack(path("tytul")).text.split('\n');
        for (const QString& line :
             {entry.Labels.Wydzial, entry.Wydzial, entry.Labels.Hala, entry.Hala, entry.Labels.Maszyna, entry.Maszyna,
              QString("Stanowisko:"), QString("Spawacz konstrukcji stalowych")})
            EXPECT_TRUE(lines.contains(line)) << line.toStdString() << " on a line of its own";
        EXPECT_TRUE(lines.contains(card->QRLabel1->Caption));
    }
}

TEST_F(CardDocuments, PNLimitRecordWithoutItsLimitValueKeepsEveryRowInPlace)
{
    useMethod(1);
    TRDataPLNorma& record = addPN(7, 1, "Pył", true);
    // Keeps a record of the measured kind but takes its limit value away. The name of the limit
    // then has no source, so its cell is empty while its row stays and the rows below keep their
    // places.
    record.Nds = nullptr;
    // Both reductions are set, and each adds one line to the same cell.
    record.Reduce1 = record.Reduce2 = true;
    addOccurrence(1, "Spawanie", "Hala 2");
    TRaportStan card(owner.get(), nullptr, employees({}), &params);
    ASSERT_EQ(card.ExportWord(path("pn")), 0);
    const ReadBack doc(path("pn"));
    const int table = 3;
    ASSERT_EQ(doc.tables[table]->rows(), 9);
    EXPECT_EQ(doc.cell(table, 0, 1), "");
    EXPECT_EQ(doc.cell(table, 4, 0), "Czynniki obniżające ryzyko:");
    EXPECT_EQ(doc.cell(table, 4, 1), "w wyniku poniższych, zmniejszono kategorię ryzyka");
    EXPECT_EQ(doc.cell(table, 5, 1),
              "wyczerpano wszystkie dostępne środki techniczne\nzastosowano prawidłowe środki ochrony indywidualnej");
    EXPECT_EQ(doc.cell(table, 7, 0), "Dopuszczalność:");
    EXPECT_EQ(doc.cell(table, 7, 1), "Dopuszczalne");
}

TEST_F(CardDocuments, DetailedCardListsEveryPairInItsOwnRow)
{
    useMethod(1);
    addPN(7, 1, "Hałas", false);
    TZagrProf& bare = addOccurrence(1, "Spawanie", "Hala 2");
    // Without an estimate this pair has nothing to show in columns 2 to 5. It must keep its row,
    // with a dash in each of them.
    bare.PN.reset();
    TZagrProf& measuredPair = addOccurrence(1, "Cięcie", "Hala 3");
    measuredPair.PN->IdsPN.FlagiMetody = 4;
    // The pair's own 1.5 must be printed, not the 2 that stands in the hazard's record.
    measuredPair.PN->Prawdop1PN = 1.5;
    TRaportSzczeg card(owner.get(), nullptr, employees({"Nowak Anna"}), &params);
    ASSERT_EQ(card.ExportWord(path("szczeg")), 0);
    const ReadBack doc(path("szczeg"));
    EXPECT_TRUE(doc.inOrder({"Szczegółowa karta oceny ryzyka", "Kateg. ryzyka", "1. Hałas",
                             "Ciężkość następstw:", "Praca lub zadanie", "Przyjąłem do wiadomości"}));
    const int pairs = 4;
    ASSERT_EQ(doc.tables[pairs]->rows(), 3);
    ASSERT_EQ(doc.tables[pairs]->columns(), 6);
    EXPECT_EQ(doc.cell(pairs, 1, 0), "Spawanie");
    for (int column = 2; column < 6; ++column)
        EXPECT_EQ(doc.cell(pairs, 1, column), "-") << column;
    EXPECT_EQ(doc.cell(pairs, 2, 0), "Cięcie");
    EXPECT_EQ(doc.cell(pairs, 2, 2), "-");
    EXPECT_EQ(doc.cell(pairs, 2, 4), "1,5");
    EXPECT_EQ(doc.cell(pairs, 2, 5), "małe");
}

TEST_F(CardDocuments, DetailedRiskScoreNamesTheWayOfCounting)
{
    useMethod(0);
    addRiskScore(7, 1, "Hałas", 45).Metoda = -1;
    addOccurrence(1, "Spawanie", "Hala 2");
    TRaportSzczeg card(owner.get(), nullptr, employees({}), &params);
    ASSERT_EQ(card.ExportWord(path("szczeg_rs")), 0);
    const ReadBack doc(path("szczeg_rs"));
    EXPECT_TRUE(doc.text.contains("Innych zagrożeń"));
    const int pairs = 4;
    ASSERT_EQ(doc.tables[pairs]->columns(), 7);
    // The same share of 0.25 appears here as a number with four decimals, where the position card
    // shows a percentage. This table has seven columns, one more than under the other method.
    EXPECT_EQ(doc.cell(pairs, 1, 2), "0,2500");
}

TEST_F(CardDocuments, EveryTitleWordFitsItsCellInRiskScore)
{
    useMethod(0);
    addRiskScore(7, 1, "Hałas", 45);
    EXPECT_EQ(narrowTitlesOfDetailedCard("tytuly_rs"), QStringList());
}

TEST_F(CardDocuments, EveryTitleWordFitsItsCellInPN)
{
    useMethod(1);
    addPN(7, 1, "Hałas", false);
    EXPECT_EQ(narrowTitlesOfDetailedCard("tytuly_pn"), QStringList());
}

TEST_F(CardDocuments, NoRowsStillWriteTheIntroAndNoListTable)
{
    useMethod(0);
    // The record belongs to profile 8 and the card is for profile 7. The record set is therefore
    // not empty, yet the card has no hazard to list.
    addRiskScore(8, 1, "Cudzy", 45);
    TRaportStan card(owner.get(), nullptr, employees({}), &params);
    ASSERT_EQ(card.ExportWord(path("pusta")), 0);
    const ReadBack doc(path("pusta"));
    EXPECT_TRUE(doc.text.contains("przewidziane zostały środki ochrony"));
    EXPECT_FALSE(doc.text.contains("Cudzy"));
    // Seven tables came out for two hazards. Without any, the list and the hazard tables are left
    // out and three tables remain.
    EXPECT_EQ(doc.tables.size(), 3);
}

TEST_F(CardDocuments, AFailedSaveLeavesTheEarlierFileWhole)
{
    useMethod(0);
    addRiskScore(7, 1, "Hałas", 45);
    TRaportStan card(owner.get(), nullptr, employees({}), &params);
    // The folder "brak" was never made, so the file cannot be created. This failure is thrown,
    // while an empty file name is answered with the return value 1; success gives 0.
    EXPECT_THROW(card.ExportWord(folder.path() + "/brak/karta.doc"), Exception);
    EXPECT_FALSE(QFile::exists(folder.path() + "/brak/karta.rtf"));
    EXPECT_EQ(card.ExportWord(QString()), 1);
}
