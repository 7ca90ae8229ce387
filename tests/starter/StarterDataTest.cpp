/*
 * Seeds a fresh program folder from the shipped starter data and reads it back through the
 * program's own sessions, aggregation and reports, then checks when seeding holds back. The
 * fixture seeds first, builds the store on the result and loads the limit values; its helpers join
 * tables by walking them, and find ids by name so that the tests need not know them. Catalogue
 * sessions are opened with 0 as their first argument, those of the example's data with 1. The
 * StarterSeed tests use no store: they call Seed on temporary folders of their own and look at the
 * files.
 */
#include "data/StarterData.h"
#include "data/DorSession.h"
#include "data/DorZagrSession.h"
#include "data/DzkorSession.h"
#include "data/FirmSession.h"
#include "data/KatZagrSession.h"
#include "data/KatZagrZagrSession.h"
#include "data/NazwaOpis.h"
#include "data/Nds.h"
#include "data/Ocena.h"
#include "data/OcenaSession.h"
#include "data/OcenyPlanSession.h"
#include "data/Options.h"
#include "data/ProfSession.h"
#include "data/PzpSession.h"
#include "data/RiskScoreScale.h"
#include "data/RiskStore.h"
#include "data/Zagr.h"
#include "data/ZagrOpisSession.h"
#include "data/ZagrSession.h"
#include "hazards/ProfileAggregation.h"
#include "platform/db/Table.h"
#include "platform/report/QRPrinter.h"
#include "platform/report/QuickRep.h"
#include "platform/report/ReportPage.h"
#include "platform/system/Paths.h"
#include "platform/word/RtfReader.h"
#include "reports/RaportStanKarta.h"
#include "reports/RaportSzczegKarta.h"
#include "reports/ReportRecords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

// The build supplies the path as a macro, which has to be a string literal for QStringLiteral to
// take it.
const QString shipped = QStringLiteral(RISK_SHIPPED_FOLDER);

// Keeps the text primitives in their order on the page and drops the other kinds. Each text stays
// an entry of its own, so a caller can look for an entry that is exactly "?".
QStringList pageTexts(const ReportPage& page)
{
    QStringList texts;
    for (const PagePrimitive& primitive : page.primitives) {
        if (const auto* text = std::get_if<TextPrimitive>(&primitive))
            texts.append(text->text);
    }
    return texts;
}

// Walks with the table's own cursor and leaves it at the end, so the predicate must only read the
// current row and not move it.
int rowsWhere(TTable& table, const std::function<bool(TTable&)>& keep)
{
    int rows = 0;
    for (table.First(); !table.Eof(); table.Next())
        rows += keep(table) ? 1 : 0;
    return rows;
}

// Makes the parent folders first, so that a path such as data_60/Firma.db can be written into an
// empty folder. A file already there is emptied by WriteOnly.
void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// A fresh program folder seeded as the first start of the program seeds it.
class StarterFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        program = programFolder();
        QString error;
        // The seed comes before the store, so that the store is built on a folder that already has
        // its data. When it fails, the ASSERT ends SetUp and gtest skips the test body, so no test
        // meets the null store.
        ASSERT_TRUE(StarterData::Seed(program, program + "/data_61", shipped, &error)) << error.toStdString();
        store = std::make_unique<TRiskStore>(program);
        store->NdsList->LoadFromFile();
    }

    // Searches the catalogue only and answers the first row whose name matches exactly. An unknown
    // name gives -1, which callers pass on unchecked: it then shows as an empty list or a failed
    // read in the test.
    int hazardId(const QString& name)
    {
        TZagrSession catalogue(0, -1, true);
        TTable& t = *catalogue.Table;
        for (t.First(); !t.Eof(); t.Next()) {
            if (t.FieldByName("Nazwa")->AsString() == name)
                return t.FieldByName("Id_zagr")->AsInteger();
        }
        return -1;
    }

    // The values of a column in the rows whose key column holds the value.
    static QList<int> valuesWhere(TTable& t, const QString& key, int value, const QString& column)
    {
        QList<int> values;
        for (t.First(); !t.Eof(); t.Next()) {
            if (t.FieldByName(key)->AsInteger() == value)
                values.append(t.FieldByName(column)->AsInteger());
        }
        return values;
    }

    // The texts of a column in the rows whose key is one of the ids, in the order of the ids.
    static QStringList textsWhere(TTable& t, const QString& key, const QList<int>& ids, const QString& column)
    {
        // One full pass of the table for each id keeps the order of the ids. An id without a row
        // adds nothing, and an id listed twice adds its text twice.
        QStringList texts;
        for (int id : ids) {
            for (t.First(); !t.Eof(); t.Next())
                if (t.FieldByName(key)->AsInteger() == id)
                    texts.append(t.FieldByName(column)->AsString());
        }
        return texts;
    }

    // The texts of the template's actions and the names of its categories.
    QStringList actionsOf(const QString& hazard)
    {
        // Goes from the hazard's name to its Id_zagr, from there to the Id_dor of its link rows,
        // and from those to the Opis of the actions. The result follows the order of the link
        // rows.
        TDorZagrSession links(0, true);
        TDorSession actions(0, true);
        return textsWhere(*actions.Table, "Id_dor", valuesWhere(*links.Table, "Id_zagr", hazardId(hazard), "Id_dor"),
                          "Opis");
    }

    // The same two steps as in actionsOf, through the category links. The key columns are spelt
    // Id_Zagr and Id_KatZagr here, unlike Id_zagr in the hazard table.
    QStringList categoriesOf(const QString& hazard)
    {
        TKatZagrZagrSession links(true);
        TKatZagrSession categories(true);
        return textsWhere(*categories.Table, "Id_KatZagr",
                          valuesWhere(*links.Table, "Id_Zagr", hazardId(hazard), "Id_KatZagr"), "Nazwa");
    }

    // Works as hazardId does, but on the profiles of the example's data; -1 means that no profile
    // has the name.
    int profileId(const QString& name)
    {
        TProfSession profiles(1, true);
        TTable& t = *profiles.Table;
        for (t.First(); !t.Eof(); t.Next()) {
            if (t.FieldByName("Nazwa")->AsString() == name)
                return t.FieldByName("Id_profil")->AsInteger();
        }
        return -1;
    }

    // The register's assessment of the profile, as the card wizard takes it for the title page.
    std::unique_ptr<TOcena> assessmentOf(int profile)
    {
        TOcenaSession register_(1);
        TTable& t = *register_.Table;
        for (t.First(); !t.Eof(); t.Next()) {
            if (t.FieldByName("Id_profil")->AsInteger() != profile)
                continue;
            // Only the id is taken from the row; GetOcena fills in the rest. The first row of the
            // profile decides: if reading it fails, the answer is null and no later row is tried.
            // A profile without a row gives null too, so callers must test the result.
            auto ocena = std::make_unique<TOcena>();
            ocena->Id_oceny = t.FieldByName("Id_oceny")->AsInteger();
            return register_.GetOcena(*ocena) ? std::move(ocena) : nullptr;
        }
        return nullptr;
    }

    QString program;
    // Null until SetUp has seeded the folder, and made anew for each test.
    std::unique_ptr<TRiskStore> store;
};

} // namespace

TEST_F(StarterFolder, HoldsTheCataloguesAndTheExampleCompany)
{
    TFirmSession firms(true);
    ASSERT_TRUE(firms.Opened);
    ASSERT_EQ(firms.Table->RecordCount(), 1);
    firms.Table->First();
    EXPECT_EQ(firms.Table->FieldByName("Nazwa")->AsString(), "Przedsiębiorstwo przykładowe");
    EXPECT_EQ(firms.Table->FieldByName("Wersja")->AsInteger(), store->ProgramNumber);
    EXPECT_TRUE(firms.Table->FieldByName("Haslo")->AsString().isEmpty()) << "the first login needs no password";

    TZagrSession catalogue(0, -1, true);
    // A template is a catalogue row with Id_mop -1 and Id_parent 0. The count is used again below,
    // where the number of description documents must equal it exactly.
    const int templates = rowsWhere(*catalogue.Table, [](TTable& t) {
        return t.FieldByName("Id_mop")->AsInteger() == -1 && t.FieldByName("Id_parent")->AsInteger() == 0;
    });
    EXPECT_GE(templates, 40);
    TDorSession actions(0, true);
    EXPECT_GE(actions.Table->RecordCount(), 40);
    EXPECT_EQ(rowsWhere(*actions.Table, [](TTable& t) { return t.FieldByName("Id_katDor")->AsInteger() <= 0; }), 0)
        << "every action has its category";
    TKatZagrSession categories(true);
    // The caller owns what GetAllData returns, hence the unique_ptr here and for the documents
    // below.
    std::unique_ptr<TSetOfKatZagr> all(categories.GetAllData());
    ASSERT_TRUE(all);
    EXPECT_GE(all->Count, 10);

    // Every template has its description document, and the document is in Links.
    TZagrOpisSession documents(true);
    std::unique_ptr<TZagrOpis_Tab> files(documents.GetAllData());
    ASSERT_TRUE(files);
    EXPECT_EQ(files->Count, templates);
    // A size above 0 covers two faults at once, since QFileInfo gives 0 for a file that does not
    // exist.
    for (int i = 0; i < files->Count; ++i)
        EXPECT_TRUE(QFileInfo(program + "/Links/" + files->Get(i)->FileName).size() > 0)
            << files->Get(i)->FileName.toStdString();
    // One template is read back whole: only the id is set, and GetZagr fills in the nested parts.
    // The ASSERTs on those parts come before their fields are read, as each is reached through a
    // pointer.
    TZagr noise;
    noise.Id_zagr = hazardId("Hałas");
    ASSERT_TRUE(catalogue.GetZagr(noise, true, false, true));
    ASSERT_TRUE(noise.Opisy && noise.Opisy->Count == 1);
    EXPECT_GE(noise.LiczbaDor, 2);
    ASSERT_TRUE(noise.DanePN && noise.DanePN->Wsk1) << "the limit value is in NDS.txt";
    EXPECT_EQ(noise.DanePN->Wsk1->Nazwa.value_or(""), "NDN40");
    EXPECT_EQ(noise.DanePN->NDS_Max1PN, 85.0);
    EXPECT_EQ(noise.DaneRS->Skutki_ludz, 7);
}

// A template's actions are the ones its own description names, in the category it belongs to.
TEST_F(StarterFolder, TemplatesCarryTheActionsTheirDescriptionsName)
{
    EXPECT_EQ(categoriesOf("Kontakt z gorącymi powierzchniami"), QStringList{"Zagrożenia termiczne"});
    QStringList hot = actionsOf("Kontakt z gorącymi powierzchniami");
    // The order comes from the link rows and is no part of the check, so the list is sorted to
    // match the expected one, which is written in sorted order.
    hot.sort();
    EXPECT_EQ(
        hot,
        (QStringList{"Izolacja i osłonięcie gorących powierzchni urządzeń",
                     "Oznakowanie gorących powierzchni znakami ostrzegawczymi", "Rękawice chroniące przed gorącem"}));
    EXPECT_EQ(actionsOf("Mikroklimat umiarkowany niewłaściwy"),
              QStringList{"Regulacja ogrzewania i wentylacji pomieszczeń, usunięcie źródeł przeciągów"});
}

TEST_F(StarterFolder, LimitValuesOfTheBuiltInTableAreListed)
{
    QStringList kinds;
    // Name and unit are joined by one space, so a kind counts only together with its unit. A
    // missing unit leaves "NDS " with nothing after it, which does not match "NDS mg/m^3".
    for (int i = 0; i < store->NdsList->Count; ++i)
        kinds.append(store->NdsList->Get(i)->Nazwa.value_or("") + " " + store->NdsList->Get(i)->Jednostka.value_or(""));
    for (const char* kind : {"NDS mg/m^3", "NDSCh mg/m^3", "NDSP mg/m^3", "NDN40 dB", "NDNmax dB", "WBGT °C"})
        EXPECT_TRUE(kinds.contains(QString::fromUtf8(kind))) << kind;
}

TEST_F(StarterFolder, TheExampleHasAnUnacceptableRiskWithItsCorrectiveAction)
{
    TZagrSession hazards(1, -1, true);
    ASSERT_TRUE(hazards.Opened);
    EXPECT_GE(hazards.Table->RecordCount(), 15);
    TZagr dust;
    hazards.Table->First();
    bool found = false;
    for (; !hazards.Table->Eof() && !found; hazards.Table->Next()) {
        // Id_gzagr of an example hazard holds the Id_zagr of the template it was chosen from, so
        // the template's name leads to the hazard.
        if (hazards.Table->FieldByName("Id_gzagr")->AsInteger() == hazardId("Pyły spawalnicze")) {
            // The id is copied at once, because the loop still calls Next before it tests found,
            // and the cursor then stands past the row.
            dust.Id_zagr = hazards.Table->FieldByName("Id_zagr")->AsInteger();
            found = true;
        }
    }
    ASSERT_TRUE(found);
    ASSERT_TRUE(hazards.GetZagr(dust, true, true, true));
    EXPECT_FALSE(dust.DaneRS->Akceptowalne);
    ASSERT_EQ(dust.DzialaniaKor.Count, 2) << "one under each method";
    // The entry of type 1 belongs to Risk Score. The two may come in either order, so it is picked
    // by type; the count of 2 asserted above makes both indexes valid.
    const TDzkor& riskScore =
        dust.DzialaniaKor.Items[0].TypNiezgodnosci == 1 ? dust.DzialaniaKor.Items[0] : dust.DzialaniaKor.Items[1];
    EXPECT_EQ(riskScore.Doruza1, dust.DaneRS->WartoscRyzyka);
    EXPECT_FALSE(riskScore.Osoba1.isEmpty()) << "the person responsible is an employee";
}

// Every hazard of the example, read back whole, with the template it was chosen from.
std::vector<std::pair<std::unique_ptr<TZagr>, std::unique_ptr<TZagr>>> exampleHazards()
{
    // Each pair holds the example's hazard first and its template second. No folder is passed in,
    // so this is for StarterFolder tests, where SetUp has seeded the data and built the store.
    std::vector<std::pair<std::unique_ptr<TZagr>, std::unique_ptr<TZagr>>> all;
    TZagrSession hazards(1, -1, true);
    TZagrSession catalogue(0, -1, true);
    // The ids are gathered before any hazard is read, so that the walk does not depend on what
    // GetZagr does to the table's cursor.
    std::vector<int> ids;
    for (hazards.Table->First(); !hazards.Table->Eof(); hazards.Table->Next())
        ids.push_back(hazards.Table->FieldByName("Id_zagr")->AsInteger());
    for (const int id : ids) {
        auto zagr = std::make_unique<TZagr>();
        zagr->Id_zagr = id;
        // EXPECT and not ASSERT, which cannot be used in a function that returns a value. A failed
        // read is reported and the pair is still added.
        EXPECT_TRUE(hazards.GetZagr(*zagr, true, true, true));
        auto chosen = std::make_unique<TZagr>();
        chosen->Id_zagr = zagr->Id_gzagr;
        EXPECT_TRUE(catalogue.GetZagr(*chosen, true, true, false));
        all.emplace_back(std::move(zagr), std::move(chosen));
    }
    return all;
}

TEST_F(StarterFolder, TheExampleHazardsHaveTheirTemplatesGroups)
{
    const auto hazards = exampleHazards();
    ASSERT_GE(hazards.size(), 15u);
    std::set<int> groups;
    for (const auto& [zagr, chosen] : hazards) {
        SCOPED_TRACE(chosen->Nazwa.toStdString());
        EXPECT_EQ(zagr->DaneRS->Metoda, chosen->DaneRS->Metoda);
        // Collects the values met, because the comparison above would also pass if the whole
        // example had only one group.
        groups.insert(zagr->DaneRS->Metoda);
    }
    EXPECT_TRUE(groups.count(0) && groups.count(1)) << "noise is a disease hazard, machinery an accident one";
}

// The card prints the exposure from the profile's shares and the risk from the pair's own
// exposure: in the example they agree, so every printed row multiplies out by hand.
TEST_F(StarterFolder, EveryExampleRowMultipliesOutFromItsShare)
{
    // The method is set in the options and given to the aggregation as well; both must be 0, as
    // the loop below reads the Risk Score part.
    store->Options->SetMethod(0);
    ProfileAggregation aggregation(1, 0, store->Threshold, store->CurrentDir);
    aggregation.LoadZagrProf();
    ASSERT_GE(aggregation.ZagrProf->ZagrCount, 15);
    for (int i = 0; i < aggregation.ZagrProf->ZagrCount; ++i) {
        const TZagrProf* occurrence = aggregation.ZagrProf->Occurrence(i);
        // An index may have no occurrence, and such a row has nothing to multiply out.
        if (!occurrence)
            continue;
        SCOPED_TRACE(occurrence->Nazwa.toStdString());
        const TZagrProfRiskScore& rs = *occurrence->RiskScore;
        // The two shares are fractions of one another: 0.5 and 0.4 give 0.5 * 0.4 * 100 = 20
        // percent. GetEkspozycjaValue then turns the percentage into the exposure value that the
        // risk is multiplied with.
        const double percent = occurrence->Udz_pzp * occurrence->Udz_mop * 100;
        const double printedExposure = store->GetEkspozycjaValue(&percent);
        // The exposures must be equal exactly, while the product is compared with a tolerance for
        // rounding. Skutki 7, exposure 3 and Prawdop 1 would have to give R 21.
        EXPECT_EQ(rs.EkspZPM, printedExposure);
        EXPECT_DOUBLE_EQ(rs.R, rs.Skutki * printedExposure * rs.Prawdop);
    }
}

// Whichever method the user picks, a risk the method does not admit has its nonconformity.
TEST_F(StarterFolder, EveryInadmissibleRiskOfTheExampleHasItsNonconformity)
{
    // Counts the risks not admitted, indexed by method: 0 reads DaneRS and entries of type 1, 1
    // reads DanePN and entries of type 3.
    int inadmissible[2] = {0, 0};
    for (const auto& [zagr, chosen] : exampleHazards()) {
        SCOPED_TRACE(chosen->Nazwa.toStdString());
        // Both methods are checked on each hazard, whatever its own Metoda says, since the user
        // may switch between them.
        for (const int method : {0, 1}) {
            const bool admitted = method == 1 ? zagr->DanePN->Dopuszczalne : zagr->DaneRS->Akceptowalne;
            const int type = method == 1 ? 3 : 1;
            const double value = method == 1 ? zagr->DanePN->Wynik : zagr->DaneRS->WartoscRyzyka;
            int entries = 0;
            for (int i = 0; i < zagr->DzialaniaKor.Count; ++i) {
                const TDzkor& entry = zagr->DzialaniaKor.Items[i];
                if (entry.TypNiezgodnosci == type) {
                    ++entries;
                    EXPECT_EQ(entry.Doruza1, value) << "planned for the risk the method gives";
                }
            }
            // Exactly one entry for a risk that is not admitted and none for an admitted one, so a
            // leftover or doubled entry fails as well as a lacking one.
            EXPECT_EQ(entries, admitted ? 0 : 1) << "method " << method;
            inadmissible[method] += admitted ? 0 : 1;
        }
    }
    // Without these two lines the loop would also pass on an example in which each risk is
    // admitted.
    EXPECT_GE(inadmissible[0], 1);
    EXPECT_GE(inadmissible[1], 1);
}

// The assessment ran over a few days; the next one is in the plan of assessments.
TEST_F(StarterFolder, TheExampleAssessmentsRanOverDaysAndPlanTheNext)
{
    for (const char* name : {"Tokarz-spawacz", "Specjalista ds. administracyjnych"}) {
        SCOPED_TRACE(name);
        // An unknown name gives -1, for which no assessment should be found, so the ASSERT below
        // catches that case as well.
        const int profile = profileId(QString::fromUtf8(name));
        const std::unique_ptr<TOcena> assessment = assessmentOf(profile);
        ASSERT_TRUE(assessment);
        EXPECT_GE(assessment->DataDo, assessment->DataOd);
        // Dates are counted in days, so their difference is a number of days: from 1000 to 1005 is
        // 5, within the 14 allowed.
        EXPECT_LE(assessment->DataDo - assessment->DataOd, 14) << "a period of days, not the validity";
        TOcenyPlan_4 plan;
        // The plan is asked for by the profile's id, set before the call; GetOcenyPlan_4 fills in
        // Values, read here at places 0 and 1.
        plan.Id_profil = profile;
        TOcenyPlanSession plans(1);
        plans.GetOcenyPlan_4(&plan);
        EXPECT_EQ(plan.Values.at(0)->Value, assessment->DataDo) << "the assessment made";
        // With an assessment that ended on day 1000, the next one has to lie beyond day 1365, more
        // than a year later.
        EXPECT_GT(plan.Values.at(1)->Value, assessment->DataDo + 365) << "the next assessment";
    }
}

// The workstation and the detailed card of the example's profile, by both methods.
TEST_F(StarterFolder, TheExampleCardsPrint)
{
    const int profile = profileId("Tokarz-spawacz");
    ASSERT_GT(profile, 0);
    // One printed card: the method to compute by, the detailed card or the workstation one, and
    // the name of the PDF it is written to.
    struct Case {
        int method;
        bool detailed;
        const char* file;
    };
    for (const Case& c :
         {Case{0, false, "przyklad_karta_stanowiskowa_rs"}, Case{1, false, "przyklad_karta_stanowiskowa_pn"},
          Case{0, true, "przyklad_karta_szczegolowa_rs"}}) {
        SCOPED_TRACE(c.file);
        store->Options->SetMethod(c.method);
        store->Options->Date_Kind = 0; // no print-date question
        ProfileAggregation aggregation(1, c.method, store->Threshold, store->CurrentDir);
        // The hazards are loaded first, the actions and RData follow, and the names are added to
        // ZagrProf before the card is given both.
        aggregation.LoadZagrProf();
        aggregation.LoadDors();
        aggregation.BuildRData();
        TProfSession profiles(1, true);
        int count = 0;
        // The call answers an array of pointers and puts its length into count. The delete[] below
        // frees the array alone, not the entries it points to.
        TNazwaOpis** names = profiles.GetNazwaOpis(&count);
        aggregation.ZagrProf->AddProfNames(names, count);
        delete[] names;
        // The profile window adds the works' names once a profile is chosen.
        TPzpSession works(1, true);
        names = works.GetNazwaOpis(&count);
        aggregation.ZagrProf->AddPzpNames(names, count);
        delete[] names;
        const std::unique_ptr<TOcena> assessment = assessmentOf(profile);
        ASSERT_TRUE(assessment) << "the profile's assessment is in the register";
        TOcenaParams params;
        params.Id_profil = profile;
        // The params only borrow these two, and the aggregation keeps owning them, so it has to
        // outlive the card.
        params.RData = aggregation.RData.get();
        params.ZagrProf = aggregation.ZagrProf.get();
        params.Authors = "Anna Nowak";
        QWidget owner;
        // Declared after the owner, the params and the assessment it is given, and so destroyed
        // before them at the end of the pass.
        std::unique_ptr<CardReport> card;
        if (c.detailed)
            card = std::make_unique<TRaportSzczeg>(&owner, assessment.get(), std::vector<std::unique_ptr<TNazwaOpis>>{},
                                                   &params);
        else
            card = std::make_unique<TRaportStan>(&owner, assessment.get(), std::vector<std::unique_ptr<TNazwaOpis>>{},
                                                 &params);
        // The pages exist only once the report is prepared, so this comes before the page count
        // and the reading of the texts.
        card->QuickRep1->Prepare();
        ASSERT_GE(card->QuickRep1->PageCount(), 1);
        QStringList texts;
        for (const ReportPage& page : card->QuickRep1->QRPrinter()->Pages().pages)
            texts += pageTexts(page);
        // The joined text serves the searches for a part of a text. The search for "?" further
        // down uses the list instead, where an entry must match as a whole, so a question mark
        // inside a sentence does not count.
        const QString all = texts.join('\n');
        for (const char* hazard : {"Pochwycenie przez ruchome części maszyn", "Pyły spawalnicze", "Hałas"})
            EXPECT_TRUE(all.contains(QString::fromUtf8(hazard))) << hazard;
        EXPECT_FALSE(all.contains("Praca przy monitorze ekranowym")) << "only the profile's own hazards";
        EXPECT_TRUE(all.contains("Wydział produkcji")) << "the title page holds the register's assessment";
        if (c.detailed) {
            EXPECT_TRUE(all.contains("Toczenie detali na tokarce")) << "the pairs name their work";
            EXPECT_FALSE(texts.contains("?")) << "every pair names its work and place";
        }
        // Each case has its own file name, so the PDFs of one run stand side by side in the output
        // folder.
        const QString pdf = QStringLiteral(RISK_TEST_OUTPUT) + "/" + c.file + ".pdf";
        card->QuickRep1->QRPrinter()->WritePdf(pdf);
        EXPECT_GT(QFileInfo(pdf).size(), 0);
    }
}

// The method page the cards print names the bands and words the program computes with.
TEST_F(StarterFolder, TheRiskScoreDescriptionPrintsTheMethodsOwnBandsAndWords)
{
    // Reads the copy in the seeded program folder, not the shipped one, so the seeding of Akty is
    // covered too.
    QFile file(program + "/Akty/OPIS METODY RS.rtf");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QTextDocument document;
    ASSERT_TRUE(readRtf(file.readAll(), &document));
    const QString text = document.toPlainText();
    EXPECT_TRUE(text.startsWith("Opis metody Risk Score"));
    // The expected sentence is put together from the scale the program computes with, so a band
    // changed there without the document fails here.
    for (const RiskScoreScale::RiskBand& band : RiskScoreScale::bands()) {
        SCOPED_TRACE(band.level);
        EXPECT_TRUE(
            text.contains("R " + RiskScoreScale::rangeText(band) + " – ryzyko " + QString::fromUtf8(band.level) + "."));
        EXPECT_TRUE(text.contains(QString::fromUtf8(band.recommendation)));
    }
    // These two are written out in full. The loop above takes its wording from rangeText and the
    // band itself, and would not notice if both the scale and the document changed together.
    EXPECT_TRUE(text.contains("R poniżej 20 – ryzyko minimalne"));
    EXPECT_TRUE(text.contains("R od 70 do poniżej 200 – ryzyko średnie"));
    for (const RiskScoreScale::ProbabilityStep& step : RiskScoreScale::probabilities())
        EXPECT_TRUE(text.contains(QString::fromUtf8(step.word))) << step.word;
    // The words for consequences go through listedWord before they are looked for, while those for
    // probabilities are looked for as they stand.
    for (const RiskScoreScale::ConsequenceStep& step : RiskScoreScale::consequences())
        EXPECT_TRUE(text.contains(RiskScoreScale::listedWord(step.people))) << step.people;
    EXPECT_FALSE(text.contains("pomijalne"));
}

// Seeding writes only into a program folder that holds no data of any edition, and never over a file.
TEST(StarterSeed, LeavesEveryFolderWithDataAlone)
{
    struct Case {
        const char* existing; // a file made before the seed, relative to the program folder
        bool seeded;
    };
    // A Firma.db in any of the three data folders holds the seed back. A document in Links is no
    // such data: the rest is seeded around it, and the file itself must keep its content.
    for (const Case& c : {Case{nullptr, true}, Case{"data_61/Firma.db", false}, Case{"data_60/Firma.db", false},
                          Case{"Data/Firma.db", false}, Case{"Links/Hałas.rtf", true}}) {
        SCOPED_TRACE(c.existing ? c.existing : "empty");
        QTemporaryDir folder;
        const QString program = folder.path();
        if (c.existing)
            writeFile(program + "/" + c.existing, "własne");
        QString error;
        // Leaving the folder alone counts as success, so the answer is true in each case and only
        // the files tell whether anything was seeded.
        ASSERT_TRUE(StarterData::Seed(program, program + "/data_61", shipped, &error)) << error.toStdString();
        // Four places are checked against the same flag: the tables, the limit values, the second
        // copy in data_61_org and the documents in Akty. They come all together or not at all, so
        // a half-seeded folder fails.
        EXPECT_EQ(QFileInfo::exists(program + "/data_61/Zagr_0.db"), c.seeded);
        EXPECT_EQ(QFileInfo::exists(program + "/data_61/NDS.txt"), c.seeded);
        EXPECT_EQ(QFileInfo::exists(program + "/data_61_org/Zagr_0.db"), c.seeded);
        EXPECT_EQ(QFileInfo::exists(program + "/Akty/OPIS METODY RS.rtf"), c.seeded);
        if (c.existing) {
            QFile kept(program + "/" + c.existing);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            // Compared as bytes with what was written before the seed, in the seeded case as well
            // as in those held back.
            EXPECT_EQ(kept.readAll(), "własne");
        }
        // No data_61.part may remain afterwards, whether the folder was seeded or left alone.
        EXPECT_FALSE(QFileInfo::exists(program + "/data_61.part"));
    }
}

TEST(StarterSeed, NothingShippedLeavesTheFolderEmpty)
{
    QTemporaryDir folder, nothing;
    QString error;
    // The source is an existing but empty folder. That is no error, and not even an empty data
    // folder may be made.
    EXPECT_TRUE(StarterData::Seed(folder.path(), folder.path() + "/data_61", nothing.path(), &error));
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}
