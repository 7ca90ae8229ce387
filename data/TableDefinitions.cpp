// The 27 table layouts, fields in their physical order, the key first.
#include "data/DBSession.h"

namespace {

// The auto-increment type lets the table engine number the rows, so each layout below starts with
// exactly one such field. It is also marked as required.
TFieldDef key(const QString& name)
{
    return {name, ftAutoInc, 0, true};
}
// The field is optional unless the caller passes true, which only CreateZadaniaTable does, for
// Id_prac.
TFieldDef integer(const QString& name, bool required = false)
{
    return {name, ftInteger, 0, required};
}
// Also used for dates: TSugestSession, for example, reads and writes Date and Date_2 as
// floating-point numbers.
TFieldDef real(const QString& name)
{
    return {name, ftFloat, 0, false};
}
// The one helper that takes a size, because a string field has a fixed maximum length; the others
// pass 0.
TFieldDef text(const QString& name, int size)
{
    return {name, ftString, size, false};
}
// For text with no length set in the layout, such as the Opis columns that may run long.
TFieldDef memo(const QString& name)
{
    return {name, ftMemo, 0, false};
}
TFieldDef logical(const QString& name)
{
    return {name, ftBoolean, 0, false};
}

} // namespace

// Maps a table number to the method that creates that table. Callers pass the bare number, as
// TSugestSession does with 18, so renumbering a case would give them the layout of another table.
// Codes 9 and 10 are not assigned. Only code 1 makes use of firmId; for the other codes its value
// has no effect.
void TDBSession::CreateDB(int code, int firmId)
{
    switch (code) {
    case 1: CreateZagrTable(firmId); break;
    case 2: CreateDor_ZagrTable(); break;
    case 3: CreateDorTable(); break;
    case 4: CreatePzpTable(); break;
    case 5: CreateMopTable(); break;
    case 6: CreateProfTable(); break;
    case 7: CreatePzpProfTable(); break;
    case 8: CreateMopPzpProfTable(); break;
    case 11: CreateFirmaTable(); break;
    case 12: CreatePracownikTable(); break;
    case 13: CreateOcenyTable(); break;
    case 14: CreateZadaniaTable(); break;
    case 15: CreateDzkorTable(); break;
    case 16: CreateKatDor_Table(); break;
    case 17: CreateOcenyPlan_Table(); break;
    case 18: CreateUserSugest_Table(); break;
    case 19: CreateRejestr_Table(); break;
    case 20: CreateZatrudnienie_Table(); break;
    case 21: CreateZatrudRok_Table(); break;
    case 22: CreateKarta_Table(); break;
    case 23: CreatePomiar_Table(); break;
    case 24: CreateKatZagrZagr_Table(); break;
    case 25: CreateKatZagr_Table(); break;
    case 26: CreateProfilOpisTable(); break;
    case 27: CreateZagrOpis_Table(); break;
    case 28: CreateZagrOpisZagr_Table(); break;
    case 29: CreateOcenaLabel_Table(); break;
    // Reached by 9, 10 and any number outside 1 to 29, so a wrong code is reported and no table is
    // created.
    default: Fail("CreateDB", "Nie prawidłowy parametr");
    }
}

void TDBSession::CreateFirmaTable()
{
    CreateFromDefinitions("CreateFirmaTable",
                          {key("Id_firm"),      text("Nazwa", 255),     memo("Opis"),     text("Ulica", 128),
                           text("Nr_domu", 10), text("Nr_lokalu", 10),  text("Kod", 10),  text("City", 64),
                           text("Tel", 32),     text("Fax", 32),        text("Nip", 30),  text("Email", 255),
                           text("Www", 255),    text("Uzytkownik", 30), text("Imie", 30), text("Nazwisko", 30),
                           text("Haslo", 128),  integer("Branza"),      real("Poziom"),   integer("Wersja"),
                           integer("Konwersja")});
}

// One method serves several variants of the table, chosen by firmId. With 0 the table has a Nazwa
// column and 36 fields in all; with a positive number it has the block from N to USD instead and
// 46 fields. Code that handles both must therefore check which variant it has before using those
// columns.
void TDBSession::CreateZagrTable(int firmId)
{
    QList<TFieldDef> fields{key("Id_zagr"), integer("Id_gzagr"), integer("Id_pzp"), integer("Id_mop")};
    if (firmId == 0)
        fields << text("Nazwa", 255);
    // Opis belongs to both variants but shifts position: it is sixth when Nazwa precedes it and
    // fifth otherwise. Finding columns by name avoids depending on this.
    fields << memo("Opis");
    if (firmId > 0) {
        fields << integer("N") << integer("W") << integer("R") << real("SL") << real("SW") << real("SP") << real("SC")
               << real("KA") << real("UK") << real("IS") << real("USD");
    }
    // These 30 fields are common to both variants. They start at position 7 when firmId is 0 and
    // at position 17 when it is positive, since the appending order is the physical order.
    fields << integer("Skutki_ludz1") << integer("Skutki_ludz2") << integer("Skutki_mat1") << integer("Skutki_mat2")
           << real("Ekspozycja1") << real("Ekspozycja2") << real("Prawdop1") << real("Prawdop2") << real("IdsPN")
           << real("Prawdop1PN") << real("Prawdop2PN") << real("Prawdop3PN") << real("Skutki1PN") << real("Skutki2PN")
           << real("Skutki3PN") << real("NDS_Max1PN") << real("NDS_Max2PN") << integer("Metoda")
           << integer("Skutki_ludz") << integer("Skutki_mat") << integer("Skutki") << real("Ekspozycja")
           << real("Prawdop") << integer("Id_parent") << integer("CzynnikExtra1") << integer("CzynnikExtra2")
           << integer("CzynnikExtra3") << integer("CzynnikExtraPN1") << integer("CzynnikExtraPN2")
           << integer("CzynnikExtraPN3");
    CreateFromDefinitions("CreateZagrTable", fields);
}

void TDBSession::CreatePzpTable()
{
    CreateFromDefinitions("CreatePzpTable", {key("Id_pzp"), memo("Opis")});
}

void TDBSession::CreateMopTable()
{
    CreateFromDefinitions("CreateMopTable",
                          {key("Id_mop"), integer("Id_premop"), text("Nazwa", 128), memo("Opis"), integer("Poziom")});
}

void TDBSession::CreateProfTable()
{
    CreateFromDefinitions("CreateProfTable",
                          {key("Id_profil"), text("Nazwa", 128), memo("Opis"), real("Data"), logical("Zmieniony"),
                           text("Zmieniony_opis", 128), memo("Wymagania")});
}

// Each row pairs one Id_profil with one Id_pzp and adds the share Udz_pzp, so the same Id_pzp can
// appear under many profiles.
void TDBSession::CreatePzpProfTable()
{
    CreateFromDefinitions("CreatePzpProfTable",
                          {key("Id_pzpprofil"), integer("Id_profil"), integer("Id_pzp"), real("Udz_pzp")});
}

// Id_pzp and Id_profil are repeated here although the table from CreatePzpProfTable has them too,
// next to the Id_pzpprofil that a row refers to. The layout declares no link between the tables,
// so code that changes one copy has to keep the other in step.
void TDBSession::CreateMopPzpProfTable()
{
    CreateFromDefinitions("CreateMopPzpProfTable",
                          {key("Id_mpprofil"), integer("Id_pzpprofil"), integer("Id_pzp"), integer("Id_mop"),
                           integer("Id_profil"), real("Udz_pzp"), real("Udz_mop")});
}

void TDBSession::CreateProfilOpisTable()
{
    CreateFromDefinitions("CreateProfilOpisTable",
                          {key("Id_ProfOpis"), integer("Id_profil"), memo("Opis_Lokal"), memo("Czynnosc_Przed"),
                           memo("Czynnosc_WTrakcie"), memo("Czynnosc_Zakoncz")});
}

void TDBSession::CreateDorTable()
{
    CreateFromDefinitions("CreateDorTable", {key("Id_dor"), memo("Opis"), memo("Opis_2"), integer("Id_katDor")});
}

// A link table: one Id_zagr can be joined to many Id_dor values and the reverse. The pair is not
// part of the key, so the layout alone does not stop the same pair from being entered twice.
void TDBSession::CreateDor_ZagrTable()
{
    CreateFromDefinitions("CreateDor_ZagrTable", {key("Id_dorzagr"), integer("Id_zagr"), integer("Id_dor")});
}

// Rows of the table from CreateDorTable hold a single Id_katDor, so each belongs to at most one of
// these entries.
void TDBSession::CreateKatDor_Table()
{
    CreateFromDefinitions("CreateKatDor_Table", {key("Id_katDor"), text("Nazwa", 128)});
}

void TDBSession::CreateDzkorTable()
{
    CreateFromDefinitions("CreateDzkorTable",
                          {key("Id_dzkor"), integer("Id_zagr"), integer("Id_gzagr"), integer("Id_profil"),
                           integer("TypNiezgodnosci"), real("Data"), real("Doruza1"), real("Doruza2"),
                           text("Przyczyna", 64), text("Opis1", 255), text("Opis2", 255), integer("Id_osoba1"),
                           integer("Id_osoba2"), integer("Id_osoba3"), real("Termin"), real("Realizacja"),
                           real("Weryfikacja"), real("Budzet"), real("Koszt")});
}

// Widths are chosen per table: Nazwisko has 64 characters here but 30 in CreateFirmaTable, and
// Ulica 32 against 128. A value copied from one to the other may not fit.
void TDBSession::CreatePracownikTable()
{
    CreateFromDefinitions("CreatePracownikTable",
                          {key("Id_prac"), text("Imie", 32), text("Nazwisko", 64), integer("Id_profil"),
                           integer("Plec"), integer("Woj"), real("DataUr"), real("DataZatr"), real("DataStan"),
                           text("MiejsceUr", 64), text("MiejsceZam", 64), text("KodPoczt", 8), text("Ulica", 32),
                           text("Dom", 8), text("Lokal", 8)});
}

// Id_prac is the only field besides the keys that is marked as required, so a row is meant to name
// its Id_prac from the start.
void TDBSession::CreateZadaniaTable()
{
    CreateFromDefinitions("CreateZadaniaTable",
                          {key("Id_zad"), integer("Id_prac", true), text("Kod", 32), text("Nazwa", 255), real("Data"),
                           integer("Okres"), integer("Status"), integer("TypZadania"), text("Uwagi", 255)});
}

void TDBSession::CreateOcenyTable()
{
    CreateFromDefinitions("CreateOcenyTable",
                          {key("Id_oceny"), integer("Id_profil"), real("Data"), text("Opis", 128), text("Wydzial", 128),
                           text("Hala", 128), text("Maszyna", 128), real("DataOd"), real("DataDo")});
}

// Wydzial, Hala and Maszyna have the same width of 128 as in CreateOcenyTable, so values fit both
// ways; change the widths together.
void TDBSession::CreateOcenaLabel_Table()
{
    CreateFromDefinitions(
        "CreateOcenaLabel_Table",
        {key("Id_OcenaLabel"), integer("Id_oceny"), text("Wydzial", 128), text("Hala", 128), text("Maszyna", 128)});
}

void TDBSession::CreateOcenyPlan_Table()
{
    CreateFromDefinitions("CreateOcenyPlan_Table",
                          {key("Id_OcenyPlan"), integer("Id_profil"), real("Value"), integer("Type")});
}

// TSugestSession finds these columns by name, so a renamed column must be changed there as well.
// The order may differ: the session handles Opis before Kat, while here the memo comes last.
void TDBSession::CreateUserSugest_Table()
{
    CreateFromDefinitions("CreateUserSugest_Table",
                          {key("Id_Sugest"), real("Date"), real("Date_2"), integer("Typ"), integer("Status"),
                           text("Title", 128), text("Kat", 255), memo("Opis")});
}

void TDBSession::CreateRejestr_Table()
{
    CreateFromDefinitions("CreateRejestr_Table",
                          {key("Id_Rejestr"), integer("Id_profil"), text("Stanowisko", 128), text("Nr_Karty", 128),
                           text("Regon", 50), text("Lokalizacja", 128), memo("Charakterystyka"), real("Data_Zaloz")});
}

void TDBSession::CreateZatrudnienie_Table()
{
    CreateFromDefinitions("CreateZatrudnienie_Table", {key("Id_Zatr"), integer("Id_Rejestr")});
}

// Rows hang on Id_Zatr, and the table from CreateZatrudnienie_Table leads from there to
// Id_Rejestr. Rok is an ordinary field, so the layout allows several rows for the same year.
void TDBSession::CreateZatrudRok_Table()
{
    CreateFromDefinitions("CreateZatrudRok_Table",
                          {key("Id_ZatrudRok"), integer("Id_Zatr"), integer("Rok"), integer("Zatr_Ogol"),
                           integer("Zatr_Kobiet"), integer("Zatr_Mlodych"), integer("Zatr_Nocna"),
                           integer("Liczba_Narazonych"), integer("Liczba_Uciazliwa")});
}

void TDBSession::CreateKarta_Table()
{
    CreateFromDefinitions("CreateKarta_Table",
                          {key("Id_Karta"), integer("Id_Rejestr"), integer("KartaTyp"), text("Kod", 128)});
}

// A row knows only its Id_Karta; Id_Rejestr is reached through the table from CreateKarta_Table.
// Data_Pom and Wynik_Pom are strings, unlike the real Data columns elsewhere, so they sort by
// character: "10" comes before "9".
void TDBSession::CreatePomiar_Table()
{
    CreateFromDefinitions("CreatePomiar_Table",
                          {key("Id_Pomiar"), integer("Id_Karta"), text("Data_Pom", 128), text("Miejsce", 128),
                           text("Kto_wykonal", 128), text("Metoda_Pom_PN", 128), text("Wynik_Pom", 128),
                           text("Inter_wyniku", 128)});
}

void TDBSession::CreateKatZagr_Table()
{
    CreateFromDefinitions("CreateKatZagr_Table", {key("Id_KatZagr"), text("Nazwa", 128)});
}

// Unlike Id_katDor, which sits in the row itself, this assignment has a table of its own, so one
// Id_Zagr can belong to several Id_KatZagr entries.
void TDBSession::CreateKatZagrZagr_Table()
{
    CreateFromDefinitions("CreateKatZagrZagr_Table",
                          {key("Id_KatZagrZagr"), integer("Id_Zagr"), integer("Id_KatZagr")});
}

void TDBSession::CreateZagrOpis_Table()
{
    CreateFromDefinitions("CreateZagrOpis_Table",
                          {key("Id_ZagrOpis"), integer("Kind"), text("Nazwa", 255), text("FileName", 255)});
}

// Joins the entries of CreateZagrOpis_Table to Id_Zagr values, so one entry with its FileName can
// be shared by many of them instead of being stored again for each.
void TDBSession::CreateZagrOpisZagr_Table()
{
    CreateFromDefinitions("CreateZagrOpisZagr_Table",
                          {key("Id_ZagrOpisZagr"), integer("Id_ZagrOpis"), integer("Id_Zagr")});
}
