/*
 * Tests the base session: how it names its folder and alias, which layout it gives each table
 * code, and how it reports failure. ProbeSession opens a single table by name and code, creating
 * it if it's missing, and describe() turns the stored columns into a short text that the layout
 * tests compare. Failing to open a table shows only in Opened, whereas a bad code or a missing
 * table name throws an exception.
 */
#include "DataFixture.h"

#include "data/DBSession.h"
#include "data/FirmSession.h"
#include "data/ZagrSession.h"
#include "platform/system/Exception.h"

#include <QFileInfo>

namespace {

// The least session: one table of one code in one folder.
class ProbeSession : public TDBSession {
public:
    // Passes an empty alias and leaves all the work to OpenSessionTable, so the tests see the base
    // class without the additions of a specific session.
    ProbeSession(const QString& folder, const QString& name, int code, int firmId = 1, bool readOnly = false)
        : TDBSession(folder, QString())
    {
        OpenSessionTable(name, code, firmId, readOnly);
    }
};

// Writes each column as name, colon and type letter, with the size after a string and "!" after a
// required column: a required counter gives "Id_pzp:+!" and a string of 128 gives "Nazwa:A128".
QString describe(const QList<TFieldDef>& fields)
{
    // Indexed by DataType, so the letters must stay in the order of the field type values,
    // starting from 0.
    static const char* const letters[] = {"?", "+", "I", "N", "A", "M", "L"};
    QStringList parts;
    for (const TFieldDef& f : fields) {
        QString part = f.Name + ":" + letters[f.DataType];
        if (f.DataType == ftString)
            part += QString::number(f.Size);
        if (f.Required)
            part += "!";
        parts << part;
    }
    return parts.join(' ');
}

// Returns an empty text when the table did not open, so the columns of a closed table are never
// read and the comparison fails as well.
QString storedLayout(const QString& folder, const QString& name, int code, int firmId = 1)
{
    ProbeSession session(folder, name, code, firmId);
    EXPECT_TRUE(session.Opened) << name.toStdString();
    return session.Opened ? describe(session.Table->StoredFieldDefs()) : QString();
}

// The columns shared by the three hazard layouts. The leading space matters, as the text is
// appended straight to the last column of the head.
const char* const kZagrTail =
    " Skutki_ludz1:I Skutki_ludz2:I Skutki_mat1:I Skutki_mat2:I Ekspozycja1:N Ekspozycja2:N Prawdop1:N"
    " Prawdop2:N IdsPN:N Prawdop1PN:N Prawdop2PN:N Prawdop3PN:N Skutki1PN:N Skutki2PN:N Skutki3PN:N"
    " NDS_Max1PN:N NDS_Max2PN:N Metoda:I Skutki_ludz:I Skutki_mat:I Skutki:I Ekspozycja:N Prawdop:N"
    " Id_parent:I CzynnikExtra1:I CzynnikExtra2:I CzynnikExtra3:I CzynnikExtraPN1:I CzynnikExtraPN2:I"
    " CzynnikExtraPN3:I";

} // namespace

class DBSessionTest : public DataFixture {};

TEST_F(DBSessionTest, FolderGetsATrailingSeparatorAndAliasItsPrefix)
{
    TDBSession plain(store->DataDir, QString());
    EXPECT_EQ(plain.SessionDir, store->DataDir + "/");
    // An empty prefix gives the bare alias, without an underscore.
    EXPECT_EQ(plain.AliasName, "RiskScore6100");
    TDBSession prefixed(store->DataDir + "/", "ClipBoard");
    EXPECT_EQ(prefixed.SessionDir, store->DataDir + "/");
    EXPECT_EQ(prefixed.AliasName, "ClipBoard_RiskScore6100");
    // True although no table has been opened: it starts as true for a usable folder, and a table
    // that fails to open turns it false.
    EXPECT_TRUE(plain.Opened);
}

TEST_F(DBSessionTest, EveryTableIsCreatedWithItsLayout)
{
    const struct {
        int code;
        const char* file;
        QString layout;
    } tables[] = {
        {11, "Firma.db",
         "Id_firm:+! Nazwa:A255 Opis:M Ulica:A128 Nr_domu:A10 Nr_lokalu:A10 Kod:A10 City:A64 Tel:A32 Fax:A32"
         " Nip:A30 Email:A255 Www:A255 Uzytkownik:A30 Imie:A30 Nazwisko:A30 Haslo:A128 Branza:I Poziom:N"
         " Wersja:I Konwersja:I"},
        {4, "Pzp_1.db", "Id_pzp:+! Opis:M"},
        {5, "Mop_1.db", "Id_mop:+! Id_premop:I Nazwa:A128 Opis:M Poziom:I"},
        {6, "Prof_1.db", "Id_profil:+! Nazwa:A128 Opis:M Data:N Zmieniony:L Zmieniony_opis:A128 Wymagania:M"},
        {7, "PzpProf_1.db", "Id_pzpprofil:+! Id_profil:I Id_pzp:I Udz_pzp:N"},
        {8, "MopPzpProf_1.db", "Id_mpprofil:+! Id_pzpprofil:I Id_pzp:I Id_mop:I Id_profil:I Udz_pzp:N Udz_mop:N"},
        {26, "ProfOpis_1.db",
         "Id_ProfOpis:+! Id_profil:I Opis_Lokal:M Czynnosc_Przed:M Czynnosc_WTrakcie:M Czynnosc_Zakoncz:M"},
        {3, "Dor_0.db", "Id_dor:+! Opis:M Opis_2:M Id_katDor:I"},
        {2, "DorZagr_1.db", "Id_dorzagr:+! Id_zagr:I Id_dor:I"},
        {16, "KatDor_0.db", "Id_katDor:+! Nazwa:A128"},
        {15, "Dzkor_1.db",
         "Id_dzkor:+! Id_zagr:I Id_gzagr:I Id_profil:I TypNiezgodnosci:I Data:N Doruza1:N Doruza2:N"
         " Przyczyna:A64 Opis1:A255 Opis2:A255 Id_osoba1:I Id_osoba2:I Id_osoba3:I Termin:N Realizacja:N"
         " Weryfikacja:N Budzet:N Koszt:N"},
        {12, "Pracownik_1.db",
         "Id_prac:+! Imie:A32 Nazwisko:A64 Id_profil:I Plec:I Woj:I DataUr:N DataZatr:N DataStan:N"
         " MiejsceUr:A64 MiejsceZam:A64 KodPoczt:A8 Ulica:A32 Dom:A8 Lokal:A8"},
        {14, "Zadania_1.db", "Id_zad:+! Id_prac:I! Kod:A32 Nazwa:A255 Data:N Okres:I Status:I TypZadania:I Uwagi:A255"},
        {13, "Ocena_1.db",
         "Id_oceny:+! Id_profil:I Data:N Opis:A128 Wydzial:A128 Hala:A128 Maszyna:A128 DataOd:N DataDo:N"},
        {29, "OcenaLabel_1.db", "Id_OcenaLabel:+! Id_oceny:I Wydzial:A128 Hala:A128 Maszyna:A128"},
        {17, "OcenyPlan_1.db", "Id_OcenyPlan:+! Id_profil:I Value:N Type:I"},
        {18, "Sugest.db", "Id_Sugest:+! Date:N Date_2:N Typ:I Status:I Title:A128 Kat:A255 Opis:M"},
        {19, "Rejestr_1.db",
         "Id_Rejestr:+! Id_profil:I Stanowisko:A128 Nr_Karty:A128 Regon:A50 Lokalizacja:A128"
         " Charakterystyka:M Data_Zaloz:N"},
        {20, "Zatrudnienie_1.db", "Id_Zatr:+! Id_Rejestr:I"},
        {21, "ZatrudRok_1.db",
         "Id_ZatrudRok:+! Id_Zatr:I Rok:I Zatr_Ogol:I Zatr_Kobiet:I Zatr_Mlodych:I Zatr_Nocna:I"
         " Liczba_Narazonych:I Liczba_Uciazliwa:I"},
        {22, "Karta_1.db", "Id_Karta:+! Id_Rejestr:I KartaTyp:I Kod:A128"},
        {23, "Pomiar_1.db",
         "Id_Pomiar:+! Id_Karta:I Data_Pom:A128 Miejsce:A128 Kto_wykonal:A128 Metoda_Pom_PN:A128"
         " Wynik_Pom:A128 Inter_wyniku:A128"},
        {25, "KatZagr.db", "Id_KatZagr:+! Nazwa:A128"},
        {24, "KatZagrZagr.db", "Id_KatZagrZagr:+! Id_Zagr:I Id_KatZagr:I"},
        {27, "ZagrOpis.db", "Id_ZagrOpis:+! Kind:I Nazwa:A255 FileName:A255"},
        {28, "ZagrOpisZagr.db", "Id_ZagrOpisZagr:+! Id_ZagrOpis:I Id_Zagr:I"},
    };
    // The company whose tables these are: a deleted one's are not made again.
    {
        // This also creates Firma.db, so the first entry below reads the layout of a table that
        // already exists. The session closes with the block, before the loop opens the file again.
        TFirmSession firms(false);
        firms.Table->Append();
        firms.Table->FieldByName("Nazwa")->SetAsString("Pierwsza");
        firms.Table->Post();
    }
    for (const auto& t : tables) {
        SCOPED_TRACE(t.file);
        // Catalogue tables are recognised by "_0." in their name and get firm 0. The others get 1,
        // including those without a number, such as Sugest.db.
        const int firmId = QString(t.file).contains("_0.") ? 0 : 1;
        // Compared as std::string so that a mismatch is printed as readable text.
        EXPECT_EQ(storedLayout(store->DataDir, t.file, t.code, firmId).toStdString(), t.layout.toStdString());
        EXPECT_TRUE(QFileInfo::exists(dataFile(t.file)));
    }
    EXPECT_TRUE(sink.boxes().isEmpty());
}

// The catalogue keeps the names, a company the calculator inputs, a negative id neither; the
// hazard session then appends the one extra factor a new table lacks.
TEST_F(DBSessionTest, HazardLayoutFollowsTheCompanyIdAndGainsTheExtraFactorOnOpening)
{
    const QString head = "Id_zagr:+! Id_gzagr:I Id_pzp:I Id_mop:I";
    const struct {
        int firmId;
        const char* file;
        QString layout;
    } hazards[] = {
        {0, "Zagr_0.db", head + " Nazwa:A255 Opis:M" + kZagrTail},
        {3, "Zagr_3.db", head + " Opis:M N:I W:I R:I SL:N SW:N SP:N SC:N KA:N UK:N IS:N USD:N" + kZagrTail},
        {-1, "Zagr_x.db", head + " Opis:M" + kZagrTail},
    };
    for (const auto& h : hazards) {
        SCOPED_TRACE(h.file);
        // The probe has to come first: it creates the table with the bare layout and closes it, so
        // that the opening below finds a table without the extra factor.
        EXPECT_EQ(storedLayout(store->DataDir, h.file, 1, h.firmId).toStdString(), h.layout.toStdString());
        // Opening an existing table changes its file here: the missing column is added at the end,
        // after the shared tail.
        TZagrSession session(store->DataDir, h.file, h.firmId, -1, QString());
        ASSERT_TRUE(session.Opened);
        EXPECT_EQ(describe(session.Table->StoredFieldDefs()).toStdString(),
                  (h.layout + " CzynnikExtra:I").toStdString());
    }
}

TEST_F(DBSessionTest, InvalidCodesAreRefused)
{
    TDBSession session(store->DataDir, QString());
    // With a name set, the exception can only come from the code and not from the check for a
    // missing table name.
    session.Table->SetTableName("X.db");
    // Values on both sides of the range and the gap inside it: the layouts in these tests use 1 to
    // 8 and 11 to 29, so 9 and 10 belong to no table.
    for (int code : {0, 9, 10, -1, 30}) {
        SCOPED_TRACE(code);
        try {
            session.CreateDB(code, 1);
            ADD_FAILURE() << "no error";
        } catch (const Exception& error) {
            EXPECT_EQ(error.Message(), "Błąd CreateDB: Nie prawidłowy parametr");
        }
    }
    EXPECT_FALSE(QFileInfo::exists(dataFile("X.db")));
}

TEST_F(DBSessionTest, CreationWithoutTableNameIsRefused)
{
    TDBSession session(store->DataDir, QString());
    try {
        // No table name has been set on this session, which is the one precondition the call
        // lacks.
        session.CreateFirmaTable();
        ADD_FAILURE() << "no error";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), "Błąd CreateFirmaTable: Nazwa tabeli jest niepoprawna");
    }
}

TEST_F(DBSessionTest, RequiredEmployeeOfATaskIsEnforced)
{
    ProbeSession tasks(store->DataDir, "Zadania_1.db", 14);
    ASSERT_TRUE(tasks.Opened);
    tasks.Table->Append();
    tasks.Table->FieldByName("Nazwa")->SetAsString("Badanie");
    EXPECT_THROW(tasks.Table->Post(), Exception);
    // Drops the row that Post refused, so the next Append starts a fresh one; the final count of 1
    // shows that it was never stored.
    tasks.Table->Cancel();
    tasks.Table->Append();
    // The employee is the only column the caller has to fill in, since the key is a counter; the
    // name from the first attempt can stay empty.
    tasks.Table->FieldByName("Id_prac")->SetAsInteger(4);
    tasks.Table->Post();
    EXPECT_EQ(tasks.Table->RecordCount(), 1);
}

TEST_F(DBSessionTest, LockedFileLeavesTheSessionClosedWithoutAMessage)
{
    {
        // Creates the table and closes it at once, because the exclusive opening below needs a
        // file that nobody else holds.
        ProbeSession create(store->DataDir, "Pzp_1.db", 4);
    }
    TTable holder;
    holder.SetDirectory(store->DataDir);
    holder.SetTableName("Pzp_1.db");
    holder.SetExclusive(true);
    holder.Open();
    ProbeSession session(store->DataDir, "Pzp_1.db", 4);
    EXPECT_FALSE(session.Opened);
    EXPECT_FALSE(session.Table->Active());
    // A table in use elsewhere is not announced to the user, so callers must look at Opened
    // themselves.
    EXPECT_TRUE(sink.boxes().isEmpty());
}

TEST_F(DBSessionTest, UnusableFolderLeavesTheSessionClosed)
{
    ProbeSession session(folder.file("brak/dalej"), "Pzp_1.db", 4);
    EXPECT_FALSE(session.Opened);
    // The table object exists even when opening failed, so code may ask it for its state without a
    // null check.
    EXPECT_NE(session.Table, nullptr);
}

// An alias is only a name: sessions on two folders each work in their own folder.
TEST_F(DBSessionTest, SessionsOnTwoFoldersUseTheirOwnTables)
{
    ProbeSession first(store->DataDir, "Pzp_1.db", 4);
    ASSERT_TRUE(first.Opened);
    first.Table->Append();
    first.Table->FieldByName("Opis")->SetAsString("praca w danych");
    first.Table->Post();
    // The first session stays open, with the same table name and the same alias. Finding 0 rows
    // here shows that the table is found through the folder and not through the alias.
    ProbeSession second(store->ClipBoardDir, "Pzp_1.db", 4);
    ASSERT_TRUE(second.Opened);
    EXPECT_EQ(second.Table->RecordCount(), 0);
    EXPECT_EQ(first.AliasName, second.AliasName);
    EXPECT_TRUE(QFileInfo::exists(store->ClipBoardDir + "/Pzp_1.db"));
}

TEST_F(DBSessionTest, FieldBoxesNameTheConversionProgram)
{
    TDBSession::ShowFieldReadError();
    TDBSession::ShowFieldWriteError();
    ASSERT_EQ(sink.boxes().size(), 2);
    EXPECT_TRUE(sink.boxes()[0].text.startsWith("Problem z odczytem pola. Struktura bazy jest uszkodzona.\n"));
    EXPECT_TRUE(sink.boxes()[1].text.startsWith("Problem z zapisem pola. Struktura bazy jest uszkodzona.\n"));
    EXPECT_TRUE(sink.boxes()[0].text.contains("'Trasvel'"));
    EXPECT_EQ(sink.boxes()[0].caption, "Informacja");
}

TEST_F(DBSessionTest, ErrorTexts)
{
    EXPECT_EQ(TDBSession::ReasonTableClosed("odczytu"), "Tablica jest zamknięta, nie można wykonać operacji odczytu");
    EXPECT_EQ(TDBSession::ReasonNotFound("Id_zagr", 7), "Rekord nie został odnaleziony Id_zagr = 7");
    try {
        // Fail throws an Exception whose text joins the method name and the reason, the same form
        // that the creation tests above expect.
        TDBSession::Fail("GetNazwaOpis", TDBSession::ReasonBadArguments());
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), "Błąd GetNazwaOpis: Błędne parametry wejściowe");
    }
}

// A plain TEST without the fixture, so no store exists; the ASSERT makes sure that none is left
// over from another test.
TEST(DBSessionWithoutStore, EmptyFolderLeavesTheSessionClosed)
{
    ASSERT_EQ(RiskStore, nullptr);
    ProbeSession session(QString(), "Pzp_1.db", 4);
    EXPECT_FALSE(session.Opened);
    // Folders get a trailing separator, so an empty one taken as it is would become "/" and put
    // the table in the root of the file system.
    EXPECT_FALSE(QFileInfo::exists("/Pzp_1.db"));
}
