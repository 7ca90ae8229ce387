#include "tests/converter/ConversionFixture.h"

#include "converter/StorePair.h"
#include "data/FirmSession.h"
#include "platform/db/Table.h"
#include "platform/system/NumberFormat.h"

namespace {

using CompanyHazards = ConversionFixture;

// The risk columns of a company hazard come over as the hazard session reads them: a group
// the old layout lacks gives the hazard's defaults, and the consequence is worked out again.
TEST_F(CompanyHazards, RiskColumnsFollowTheOldLayoutsGroups)
{
    const QStringList columns{"Skutki", "USD",        "Metoda",          "Ekspozycja1", "CzynnikExtra",
                              "IdsPN",  "NDS_Max1PN", "CzynnikExtraPN1", "Opis"};
    // An older layout lacks CzynnikExtra until the check upgrades the table; extra adds it. A float
    // reads as text in the user's notation.
    const QString oneAndAHalf = floatToText(1.5);
    const struct {
        QStringList dropped;
        bool extra;
        QString expected;
    } cases[] = {
        {{}, true, QString("8|7|1|6|1|%1|85|1|hala").arg(oneAndAHalf)},
        {{"Ekspozycja1"}, true, QString("8|4|2|-1|0|%1|85|1|hala").arg(oneAndAHalf)},
        {{}, false, QString("8|7|1|6|0|%1|85|1|hala").arg(oneAndAHalf)},
        {{"IdsPN"}, true, "8|7|1|6|1|0|0|0|hala"},
        {{"CzynnikExtraPN1"}, true, QString("8|7|1|6|1|%1|85|0|hala").arg(oneAndAHalf)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dropped.join(",").toStdString());
        TearDown();
        QDir(folder.path() + "/old").removeRecursively();
        QDir(folder.path() + "/staging").removeRecursively();
        SetUp();
        old->create("Zagr_1.db", 1, 1, c.dropped);
        TTable table;
        table.SetDirectory(old->folder());
        table.SetTableName("Zagr_1.db");
        if (c.extra)
            table.AddFields({{"CzynnikExtra", ftInteger, 0, false}});
        // The values of the columns this layout has.
        const int key =
            old->row("Zagr_1.db", {{"Skutki_ludz", 3}, {"Skutki_mat", 8}, {"Skutki", 99}, {"Opis", QString("hala")}});
        table.Open();
        table.Locate("Id_zagr", key);
        table.Edit();
        for (const auto& [column, value] : {std::pair{"Ekspozycja", 2.0},
                                            {"Prawdop", 1.0},
                                            {"USD", 7.0},
                                            {"Metoda", 1.0},
                                            {"Ekspozycja1", 6.0},
                                            {"CzynnikExtra", 1.0},
                                            {"IdsPN", 1.5},
                                            {"NDS_Max1PN", 85.0},
                                            {"CzynnikExtraPN1", 1.0}}) {
            if (TField* field = table.FindField(column))
                field->DataType() == ftFloat ? field->SetAsFloat(value) : field->SetAsInteger(int(value));
        }
        table.Post();
        table.Close();
        // Nothing estimated yet: no consequence either.
        old->row("Zagr_1.db",
                 {{"Skutki_ludz", -1}, {"Skutki_mat", -1}, {"Skutki", 5}, {"Ekspozycja", -1.0}, {"Prawdop", 2.0}});
        int oldId = 1;
        int newId = 1;
        conversion->ZagrKonwert(oldId, newId);
        const QStringList rows = written("Zagr_1.db", columns);
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows[0], c.expected);
        EXPECT_EQ(rows[1].section('|', 0, 0), "-1");
    }
}

// A company of an edition that kept actions of its own linked its hazards to those; one of a
// later edition to the catalogue's, whose keys are the same numbers.
TEST_F(CompanyHazards, ActionLinksAreReadInTheActionTableOfTheCompanysEdition)
{
    oldCompanies({1100, 5900});
    old->create("Dor_0.db", 3, 0);
    old->row("Dor_0.db", {{"Opis", QString("Osłony maszyn")}});
    old->create("Dor_1.db", 3, 1);
    old->row("Dor_1.db", {{"Opis", QString("Badania okresowe")}});
    for (int firm : {1, 2}) {
        const QString hazards = QString("Zagr_%1.db").arg(firm);
        const QString links = QString("DorZagr_%1.db").arg(firm);
        old->create(hazards, 1, firm);
        const int hazard = old->row(hazards, {{"Opis", QString("hala")}});
        old->create(links, 2, firm);
        old->row(links, {{"Id_zagr", hazard}, {"Id_dor", 1}});
    }
    {
        ReadOnlyFolderGuard readOnly(conversion->SourceDir);
        StorePair pair("RiskScore0", conversion->SourceDir);
        TFirmSession firms(true);
        conversion->ReadDorCatalogue(&firms);
    }
    ASSERT_EQ(written("Dor_0.db", {"Id_dor", "Opis"}), QStringList({"1|Badania okresowe", "2|Osłony maszyn"}));
    for (int firm : {1, 2}) {
        int oldId = firm;
        int newId = firm;
        conversion->ZagrKonwert(oldId, newId);
    }
    EXPECT_EQ(written("DorZagr_1.db", {"Id_zagr", "Id_dor"}), QStringList({"1|1"}));
    EXPECT_EQ(written("DorZagr_2.db", {"Id_zagr", "Id_dor"}), QStringList({"1|2"}));
}

} // namespace
