/*
 * Checks TRaportRejestr, one report form that lays itself out differently for an employment
 * record, a register header or a measurement card, depending on which record its constructor
 * receives. Tests fill a record in memory, build the form, and compare rows, widths and texts of
 * its grid. Some then prepare the pages or export the form to RTF and read the document back.
 * Whether the grid is enabled shows whether the record held anything to tabulate.
 */
#include "registers/RaportRejestr.h"
#include "components/QRGridEx.h"
#include "data/Options.h"
#include "data/Rejestr.h"
#include "platform/report/QRPrinter.h"
#include "platform/system/DateTime.h"
#include "platform/word/RtfReader.h"
#include "tests/reports/ReportsFixture.h"

#include <QFile>
#include <QTextDocument>
#include <QTextTable>

namespace {

class RegisterPrints : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        // Fresh options replace those of the base fixture, so a test starts from the defaults of
        // TOptions and a change such as QRFooter = false does not carry over.
        delete store->Options;
        store->Options = new TOptions;
        store->ProgramNumber = 6100;
    }

    QList<int> widths(const TRaportRejestr& form, int row)
    {
        QList<int> list;
        const TQRRowItem* line = form.QRGridEx1->RowAt(row);
        for (const auto& item : line->Items)
            list.append(item->Width);
        return list;
    }

    // An item is one column position in a row, and cell picks one of the parts stacked inside it;
    // leaving it out reads the first.
    QString text(const TRaportRejestr& form, int row, int item, int cell = 0)
    {
        return form.QRGridEx1->GetQRInCell(row, item, cell, 0)->Text;
    }

    // The form gets a .doc name but writes .rtf, so the second path differs from the first. The
    // document is returned with its ownership.
    std::unique_ptr<QTextDocument> exported(TRaportRejestr& form, const QString& name)
    {
        EXPECT_EQ(form.ExportWord(folder.path() + "/" + name + ".doc"), 0);
        QFile file(folder.path() + "/" + name + ".rtf");
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        auto doc = std::make_unique<QTextDocument>();
        EXPECT_TRUE(readRtf(file.readAll(), doc.get()));
        return doc;
    }

    // Looks only at the top level of the document and returns its first table, or null. The table
    // belongs to the document, so the caller must keep the document alive while using it.
    static QTextTable* tableOf(const QTextDocument& doc)
    {
        for (auto it = doc.rootFrame()->begin(); !it.atEnd(); ++it)
            if (auto* table = qobject_cast<QTextTable*>(it.currentFrame()))
                return table;
        return nullptr;
    }
};

// The list made by the record's constructor is deleted before it is replaced. With 0 years Lata
// stays null and the loop does not run, which gives the report a record without years. The values
// grow by year: for 4 years the last one is 2023, with Zatr_Ogol 13 and Zatr_Nocna 3.
TZatrudnienie employmentOf(int years)
{
    TZatrudnienie record;
    delete record.Lata;
    record.Lata = years ? new TSetOfZatrudRok(years) : nullptr;
    for (int i = 0; i < years; ++i) {
        record.Lata->Get(i)->Rok = 2020 + i;
        record.Lata->Get(i)->Zatr_Ogol = 10 + i;
        record.Lata->Get(i)->Zatr_Nocna = i;
    }
    return record;
}

} // namespace

TEST_F(RegisterPrints, YearColumnsShareTheBandByTheirNumber)
{
    TZatrudnienie none = employmentOf(0);
    TRaportRejestr empty(owner.get(), &none);
    // Without years the table and the page header are switched off, but the title is still set.
    EXPECT_FALSE(empty.QRGridEx1->Enabled);
    EXPECT_FALSE(empty.PageHeaderBand1->Enabled);
    EXPECT_EQ(empty.QuickRep1->ReportTitle, "Zatrudnienie na stanowisku");

    // The width of the disabled grid is still valid and serves as the reference for the cases
    // below.
    const int band = empty.QRGridEx1->Width();
    const struct {
        int years;
        QList<int> row0;
        QList<int> row2;
    } cases[] = {
        {1, {181, band - 181}, {85, 96, band - 181}},
        {4, {181, 125, 125, 125, band - 556}, {85, 96, 125, 125, 125, band - 556}},
        {6, {181, 83, 83, 83, 83, 83, band - 181 - 5 * 83}, {85, 96, 83, 83, 83, 83, 83, band - 181 - 5 * 83}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.years);
        TZatrudnienie record = employmentOf(c.years);
        TRaportRejestr form(owner.get(), &record);
        ASSERT_EQ(form.QRGridEx1->RowCount(), 5);
        EXPECT_EQ(widths(form, 0), c.row0);
        EXPECT_EQ(widths(form, 2), c.row2);
        EXPECT_EQ(text(form, 2, 1, 2), "pracujących na nocnej zmianie");
        EXPECT_EQ(text(form, 0, c.years), QString::number(2019 + c.years));
        // Row 2 has two label items where row 0 has one, so the last year sits one position
        // further right. Its night shift figure is years - 1, as employmentOf counts from 0.
        EXPECT_EQ(text(form, 2, c.years + 1, 2), QString::number(c.years - 1));
        EXPECT_EQ(form.QRGridEx1->GetQRInCell(1, 1, 0, 0)->Alignment, taRightJustify);
    }
    EXPECT_NEAR(band, 681, 1);
}

TEST_F(RegisterPrints, TheHeaderListsCardCodesDownTheirKinds)
{
    TRejestr entry;
    entry.Nr_Karty = "7/2024";
    entry.Regon = "471234567";
    entry.Data_Zaloz = toDateTimeValue(QDate(2024, 2, 29));
    entry.Charakterystyka = "Spawanie łukowe w osłonie gazów";
    entry.Karty = new TSetOfKarta(5);
    // Kinds are mixed on purpose: the three codes of kind 1 must come together in column 0 in
    // their original order, and the code of kind 0 must not slip in among them.
    const std::pair<int, const char*> cards[] = {
        {1, "Toluen"}, {3, "Hałas"}, {1, "Ksylen"}, {0, "Bez typu"}, {1, "Żywice"}};
    for (int i = 0; i < 5; ++i) {
        entry.Karty->Get(i)->KartaTyp = cards[i].first;
        entry.Karty->Get(i)->Kod = QString::fromUtf8(cards[i].second);
    }
    TRaportRejestr form(owner.get(), &entry);
    EXPECT_EQ(form.QuickRep1->ReportTitle, "Nagłówek rejestru");
    EXPECT_TRUE(form.SummaryBand1->Enabled);
    // Four fixed rows are followed by as many rows as the fullest kind needs, here three for kind
    // 1.
    ASSERT_EQ(form.QRGridEx1->RowCount(), 7);
    EXPECT_EQ(text(form, 0, 0, 1), "Nr statystyczny REGON\n471234567");
    EXPECT_EQ(text(form, 0, 2, 1), "Data założenia rejestru:\n2024-02-29");
    EXPECT_FALSE(form.QRGridEx1->GetQRInCell(1, 0, 0, 0)->WordWrap);
    EXPECT_TRUE(form.QRGridEx1->GetQRInCell(4, 0, 0, 0)->WordWrap);
    const QStringList column0{text(form, 4, 0), text(form, 5, 0), text(form, 6, 0)};
    EXPECT_EQ(column0, QStringList({"Toluen", "Ksylen", "Żywice"}));
    EXPECT_EQ(text(form, 4, 2), "Hałas");
    // Kind 3 has a single code, so its column is empty from the second code row on.
    EXPECT_TRUE(text(form, 5, 2).isEmpty());
    form.QuickRep1->Prepare();
    const QStringList page = pageTexts(*form.QuickRep1->QRPrinter()->Page(1));
    EXPECT_TRUE(page.contains("*) według PN-Z-08052:80 (uzupełnienie o pyły)"));
    EXPECT_EQ(form.QRWersja->Caption, "Wydruk z programu Ruruvavoved ORBEX  Rovir iravid ozuzudaver (wersja 6.1.0.0)");
    // The version is only part of a longer text, so the items are joined to allow a search inside
    // them.
    EXPECT_TRUE(page.join("|").contains("(wersja 6.1.0.0)"));
    writeSample(*form.QuickRep1, "rejestr_naglowek");

    const auto doc = exported(form, "naglowek");
    const QTextTable* table = tableOf(*doc);
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(doc->toPlainText().contains("*) według PN-Z-08052:80"));
    EXPECT_TRUE(doc->toPlainText().contains("Żywice"));
}

TEST_F(RegisterPrints, ACardPrintsItsMeasurementsAcrossUnderItsKind)
{
    TKarta card;
    card.KartaTyp = 3;
    card.Kod = "Hałas";
    card.Pomiary->Get(0)->Wynik_Pom = "87 dB";
    // Measurements run across the row: after two label items, measurement 0 stands at item 2 and
    // measurement 3 at item 5.
    card.Pomiary->Get(3)->Inter_wyniku = "Przekroczenie o 2 dB";
    store->Options->QRFooter = false;
    TRaportRejestr form(owner.get(), &card);
    EXPECT_EQ(form.QRTitle->Caption, "KARTA POMIARÓW CZYNNIKÓW FIZYCZNYCH");
    ASSERT_EQ(form.QRGridEx1->RowCount(), 7);
    // 50 + 131 makes the same 181 for labels as in the employment table. Three columns of 125
    // bring the total to 556, and the fourth measurement takes what is left.
    EXPECT_EQ(widths(form, 6), QList<int>({50, 131, 125, 125, 125, form.QRGridEx1->Width() - 556}));
    EXPECT_EQ(text(form, 0, 5), "Hałas");
    EXPECT_EQ(text(form, 5, 2), "87 dB");
    EXPECT_EQ(text(form, 6, 5), "Przekroczenie o 2 dB");
    form.QuickRep1->Prepare();
    EXPECT_FALSE(pageTexts(*form.QuickRep1->QRPrinter()->Page(1)).join("|").contains("Wydruk z programu"));
    writeSample(*form.QuickRep1, "rejestr_karta");
    const auto doc = exported(form, "karta");
    EXPECT_TRUE(doc->toPlainText().contains("KARTA POMIARÓW CZYNNIKÓW FIZYCZNYCH"));
    const QTextTable* table = tableOf(*doc);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 7);
    EXPECT_EQ(table->columns(), 6);
    QFile rtf(folder.path() + "/karta.rtf");
    ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
    // Switching QRFooter off removes the program line from the printed page, but the exported
    // document still carries the version.
    EXPECT_TRUE(rtf.readAll().contains("wersja 6.1.0.0"));

    TKarta dust;
    dust.KartaTyp = 2;
    // A card without measurements keeps the title of its kind and loses only the table.
    delete dust.Pomiary;
    dust.Pomiary = nullptr;
    TRaportRejestr bare(owner.get(), &dust);
    EXPECT_EQ(bare.QRTitle->Caption, "KARTA POMIARÓW PYŁÓW");
    EXPECT_FALSE(bare.QRGridEx1->Enabled);
    // The same record, still without measurements, is reused with kinds that have no title of
    // their own; the empty caption is what sets them apart from kind 2 above.
    for (int kind : {0, 4, 5, 9}) {
        SCOPED_TRACE(kind);
        dust.KartaTyp = kind;
        TRaportRejestr none(owner.get(), &dust);
        EXPECT_TRUE(none.QRTitle->Caption.isEmpty());
        EXPECT_FALSE(none.QRGridEx1->Enabled);
    }
}

TEST_F(RegisterPrints, TheYearsPrintAsAPage)
{
    TZatrudnienie record = employmentOf(4);
    TRaportRejestr form(owner.get(), &record);
    form.QuickRep1->Prepare();
    writeSample(*form.QuickRep1, "rejestr_zatrudnienie");
    EXPECT_EQ(form.ExportWord(QString()), 1);
    const auto doc = exported(form, "zatrudnienie");
    const QTextTable* table = tableOf(*doc);
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(doc->toPlainText().contains("pracujących na nocnej zmianie"));
}
