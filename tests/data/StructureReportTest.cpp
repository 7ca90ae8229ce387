/*
 * Builds small companies row by row in the session tables, runs ReportDataStructure and compares
 * the bytes of the text file it writes. The rows refer to one another by key, so they are added in
 * an order that makes the keys predictable: company, places, works, profiles, the links between
 * them, then hazards and actions. Other tests overwrite a table file with plain text to see which
 * damage is marked in the report, which opens a message box and how the return value changes.
 */
#include "tests/data/MaintenanceRows.h"
#include "tests/data/ReportFixture.h"

#include "data/DorSession.h"
#include "data/DorZagrSession.h"
#include "data/FirmSession.h"
#include "data/MOPPzpProfSession.h"
#include "data/MOPSession.h"
#include "data/PolskaNorma.h"
#include "data/ProfSession.h"
#include "data/PzpProfSession.h"
#include "data/PzpSession.h"
#include "data/ZagrSession.h"

#include "platform/system/TextFile.h"

#include <QFile>
#include <QLocale>

namespace {

class StructureReportTest : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        // Set after the base fixture, so that numbers are written with a dot, as in 85.5, whatever
        // the locale of the machine.
        QLocale::setDefault(QLocale::c());
    }

    void addCompany(const QString& name, const QString& password = QString())
    {
        TFirmSession firms(false);
        addRow(firms,
               {{"Nazwa", name},
                {"Opis", QString("Zakład")},
                {"City", QString("Łódź")},
                {"Haslo", password},
                {"Branza", 3},
                {"Poziom", 70.0}});
    }

    // Gives raw bytes: the report is in Windows-1250, so expected Polish text has to be converted
    // before it is compared.
    QByteArray report() const { return readAll(folder.file("raport_struktury.txt")); }
};

// Company 1: a root with a child and a grandchild, one profile with one work at the child,
// one hazard there with two actions of the catalogue.
TEST_F(StructureReportTest, ReportMatchesTheGoldenFile)
{
    addCompany("Firma", "tajne");
    {
        TMOPSession places(1, false);
        // A new place table already holds two roots, so this row gets key 3. The next row names 3
        // as its parent, and the links below use 3 for the same place.
        addRow(places, {{"Nazwa", QString("Hala")}, {"Opis", QString("parter")}, {"Id_premop", 1}, {"Poziom", 1}});
        addRow(places, {{"Nazwa", QString("Stanowisko")}, {"Opis", QString("")}, {"Id_premop", 3}, {"Poziom", 2}});
        TPzpSession works(1, false);
        addRow(works, {{"Opis", QString("Spawanie")}});
        TProfSession profiles(1, false);
        addRow(profiles,
               {{"Nazwa", QString("Spawacz")},
                {"Opis", QString("opis")},
                {"Data", 46088.0},
                {"Wymagania", QString("wymagania")}});
        TPzpProfSession profileLinks(1, false);
        // The ones are the keys of the first profile and the first work, both added just above to
        // empty tables.
        addRow(profileLinks, {{"Id_profil", 1}, {"Id_pzp", 1}, {"Udz_pzp", 0.25}});
        TMOPPzpProfSession placeLinks(1, false);
        addRow(
            placeLinks,
            {{"Id_pzpprofil", 1}, {"Id_profil", 1}, {"Id_pzp", 1}, {"Id_mop", 3}, {"Udz_pzp", 0.25}, {"Udz_mop", 0.5}});
        // Company 0 is the catalogue. The company's hazard below has no name of its own; its
        // Id_gzagr of 1 points to this template, which supplies it.
        TZagrSession catalogue(0, -1, false);
        addRow(catalogue,
               {{"Nazwa", QString("Hałas")}, {"Id_gzagr", -1}, {"Id_pzp", -1}, {"Id_mop", -1}, {"Id_parent", 0}});
        TZagrSession hazards(1, -1, false);
        addRow(hazards,
               {{"Id_gzagr", 1},
                {"Id_pzp", 1},
                {"Id_mop", 3},
                {"Id_parent", 0},
                {"Opis", QString("85 dB")},
                {"Skutki_ludz", 15},
                {"Skutki_mat", 1},
                {"Ekspozycja", 6.0},
                {"Prawdop", 3.0}});
        TDorSession actions(false);
        addRow(actions, {{"Opis", QString("Ochronniki słuchu")}});
        addRow(actions, {{"Opis", QString("Obudowa maszyny")}});
        TDorZagrSession links(1, false);
        // Both links name hazard 1, so the report has to list two actions under a single hazard.
        addRow(links, {{"Id_dor", 1}, {"Id_zagr", 1}});
        addRow(links, {{"Id_dor", 2}, {"Id_zagr", 1}});
    }
    // The argument picks the file name: true writes raport_struktury.txt, false the one that
    // starts with Konwersja_.
    EXPECT_TRUE(store->ReportDataStructure(true));
    EXPECT_EQ(report(), readAll(RISK_TEST_DATA "/raport_struktury.txt"));
    EXPECT_TRUE(store->ReportTexts->isEmpty());
}

TEST_F(StructureReportTest, EmptyCompanyGivesItsFieldsAndTheEmptyTree)
{
    addCompany("Pusta");
    {
        TMOPSession places(1, false);
        // The table starts with its roots, so they are removed to get an empty tree. One First is
        // enough, because the cursor stands on a remaining row after each Delete.
        places.Table->First();
        while (!places.Table->IsEmpty())
            places.Table->Delete();
    }
    EXPECT_TRUE(store->ReportDataStructure(false));
    const QByteArray text = readAll(folder.file("Konwersja_raport_struktury.txt"));
    const QByteArray dash(75, '-');
    // The literal is split after \xea because a hex escape takes in every hex digit that follows,
    // and the b of the next piece is one. The byte is the letter ę in Windows-1250.
    EXPECT_TRUE(text.endsWith("Haslo: \r\nBranza: 3\r\nPoziom: 70\r\n\r\n" + dash
                              + "\r\nMiejsca i obszary przedsi\xea"
                                "biorstwa\r\n"
                              + dash + "\r\n\r\n\r\n\r\n\r\n\r\n\r\n"));
    EXPECT_FALSE(QFile::exists(folder.file("raport_struktury.txt")));
}

TEST_F(StructureReportTest, UnsetThresholdShowsNothingAfterItsLabel)
{
    {
        TFirmSession firms(false);
        // Poziom is left unset, which differs from zero: the label must be followed by nothing at
        // all.
        addRow(firms, {{"Nazwa", QString("Bez progu")}});
    }
    EXPECT_TRUE(store->ReportDataStructure(true));
    EXPECT_TRUE(report().contains("\r\nPoziom: \r\n"));
}

TEST_F(StructureReportTest, PlacesInACircleGetADamageLine)
{
    addCompany("Firma");
    {
        TMOPSession places(1, false);
        // The first place gets key 3 and names 4 as its parent, the second gets 4 and names 3. No
        // root leads to either, so the report names the loop; the call still answers true.
        addRow(places, {{"Nazwa", QString("A")}, {"Id_premop", 4}, {"Poziom", 1}});
        addRow(places, {{"Nazwa", QString("B")}, {"Id_premop", 3}, {"Poziom", 1}});
    }
    EXPECT_TRUE(store->ReportDataStructure(true));
    EXPECT_TRUE(report().contains(toWindows1250("Uszkodzone drzewo miejsc i obszarów: pętla Id_mop = 3, 4\r\n")));
}

TEST_F(StructureReportTest, DamagedProfileTableIsMarkedAndOtherCompaniesStillWritten)
{
    addCompany("Pierwsza");
    addCompany("Druga");
    QFile damaged(dataFile("Prof_1.db"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The file exists but is no table, so opening it fails for company 1 only. The damage makes
    // the result false without stopping the run, and the second company must still appear.
    damaged.write("to nie jest tabela");
    damaged.close();
    EXPECT_FALSE(store->ReportDataStructure(true));
    const QByteArray mark(75, '!');
    EXPECT_TRUE(report().contains(mark + "\r\nUszkodzona baza profili!\r\n" + mark + "\r\n"));
    EXPECT_TRUE(report().contains("Nazwa firmy: Druga\r\n"));
}

TEST_F(StructureReportTest, UnreadablePlaceTableClearsTheResultAndShowsItsBox)
{
    addCompany("Firma");
    QFile damaged(dataFile("Mop_1.db"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("to nie jest tabela");
    damaged.close();
    EXPECT_FALSE(store->ReportDataStructure(true));
    // Only the first box matters here; the test leaves open whether more follow.
    ASSERT_FALSE(sink.boxes().isEmpty());
    EXPECT_EQ(sink.boxes()[0].text, "pGetTreeMop: Brak dostępu do baz");
    EXPECT_EQ(sink.boxes()[0].caption, "Błąd: Raport struktury");
}

TEST_F(StructureReportTest, MissingCompanyTableIsMarkedWithoutHeader)
{
    QFile damaged(dataFile("Firma.db"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("to nie jest tabela");
    damaged.close();
    EXPECT_FALSE(store->ReportDataStructure(true));
    const QByteArray mark(75, '!');
    // The whole file is compared, so neither a header nor a company may come before or after the
    // mark.
    EXPECT_EQ(report(), mark + "\r\nUszkodzona baza firm!\r\n" + mark + "\r\n");
}

TEST_F(StructureReportTest, HazardAssessedByLimitValuesShowsItsLimitEntry)
{
    addCompany("Firma");
    {
        QFile nds(dataFile("NDS.txt"));
        ASSERT_TRUE(nds.open(QIODevice::WriteOnly));
        // The fields after the key come back in the report as name, description and unit.
        nds.write(toWindows1250("1;Hałas;ciągły;dB;1\r\n"));
    }
    // The store was built before this file was written, so its list has to be loaded again.
    store->NdsList->LoadFromFile();
    TIdsPN ids;
    ids.IdWsk1 = 1;
    ids.FlagiMetody = 2;
    {
        TPzpSession works(1, false);
        addRow(works, {{"Opis", QString("Szlifowanie")}});
        TProfSession profiles(1, false);
        addRow(profiles, {{"Nazwa", QString("Szlifierz")}});
        TPzpProfSession profileLinks(1, false);
        addRow(profileLinks, {{"Id_profil", 1}, {"Id_pzp", 1}, {"Udz_pzp", 1.0}});
        TMOPPzpProfSession placeLinks(1, false);
        // Place 1 is a root that a new table already holds, so no place has to be added.
        addRow(placeLinks, {{"Id_pzpprofil", 1}, {"Id_profil", 1}, {"Id_pzp", 1}, {"Id_mop", 1}, {"Udz_mop", 1.0}});
        TZagrSession hazards(1, -1, false);
        // The three numbers can be followed into the text: 85.5 ends up as the permitted value, 80
        // as the maximum and 85 as the reference maximum. The catalogue stays empty, so Id_gzagr 1
        // finds no template.
        addRow(hazards,
               {{"Id_gzagr", 1},
                {"Id_pzp", 1},
                {"Id_mop", 1},
                {"Id_parent", 0},
                {"IdsPN", ids.ToDouble()},
                {"Prawdop1PN", 85.5},
                {"Skutki1PN", 80.0},
                {"NDS_Max1PN", 85.0}});
    }
    EXPECT_TRUE(store->ReportDataStructure(true));
    EXPECT_TRUE(
        report().contains(toWindows1250("\t\t\t\tSzacowanie ryzyka: wg. NDS/NDN\r\n"
                                        "\t\t\t\t  Wartość dopuszczalna:85.5\r\n"
                                        "\t\t\t\t  Wartość maksymalna:80\r\n"
                                        "\t\t\t\t  NDS/NDN wariant 1:  Nazwa - Hałas, Opis - ciągły, Jednostka - dB\r\n"
                                        "\t\t\t\t  Wartość maksymalna wzorcowa 1: 85\r\n"
                                        "\t\t\t\tOgraniczenie ryzyka: \r\n")));
    // A template missing from the catalogue gives the name "?".
    EXPECT_TRUE(report().contains("\t\t\t\tZagro\xbf"
                                  "enie: ?\r\n"));
}

} // namespace
