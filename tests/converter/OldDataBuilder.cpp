/*
 * Builds small sets of old database files for the converter tests and reads folders and tables
 * back for comparison. A table is first created with the program's own column definitions, less
 * the columns an older edition lacked, and then filled row by row. The two scene writers refer to
 * earlier rows by literal key, so the order of the row() calls is part of the data: inserting or
 * moving one shifts the keys that later rows rely on.
 */
#include "tests/converter/OldDataBuilder.h"

#include "data/DBSession.h"
#include "platform/db/Table.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

OldDataBuilder::OldDataBuilder(const QString& folder) : m_folder(folder)
{
    QDir().mkpath(folder);
}

// Takes the column definitions from a table that TDBSession creates in a scratch folder, then
// creates the real table in m_folder from the ones that remain. The fixtures thus follow the
// program's current definitions without repeating them here.
void OldDataBuilder::create(const QString& name, int code, int firmId, const QStringList& dropped)
{
    QTemporaryDir scratch;
    QList<TFieldDef> fields;
    {
        TDBSession session(scratch.path(), QString());
        session.Table->SetTableName(name);
        session.CreateDB(code, firmId);
        session.Table->Open();
        fields = session.Table->StoredFieldDefs();
    }
    QList<TFieldDef> kept;
    for (const TFieldDef& field : fields) {
        // The match is exact and case-sensitive, so a misspelled name in dropped removes nothing
        // and raises no error.
        if (!dropped.contains(field.Name))
            kept << field;
    }
    TTable table;
    table.SetDirectory(m_folder);
    table.SetTableName(name);
    table.FieldDefs = kept;
    table.CreateTable();
}

// Appends one record, sets just the named columns and returns the value of the first column, which
// serves as the row's key. The table must already have been created.
int OldDataBuilder::row(const QString& name, std::initializer_list<std::pair<const char*, QVariant>> values)
{
    TTable table;
    table.SetDirectory(m_folder);
    table.SetTableName(name);
    table.Open();
    table.Append();
    for (const auto& [column, value] : values) {
        TField* field = table.FieldByName(column);
        // The C++ type of the literal picks the setter: 1 is stored as an integer, 0.5 as a float,
        // and whatever is not int, double or bool goes in as text. That is why dates are written
        // as 40000.0 and not 40000.
        switch (value.typeId()) {
        case QMetaType::Int: field->SetAsInteger(value.toInt()); break;
        case QMetaType::Double: field->SetAsFloat(value.toDouble()); break;
        case QMetaType::Bool: field->SetAsBoolean(value.toBool()); break;
        default: field->SetAsString(value.toString()); break;
        }
    }
    table.Post();
    // Read after Post and before Close, while the stored record is still the current one.
    const int key = table.Fields(0)->AsInteger();
    table.Close();
    return key;
}

// Maps each file's path, relative to the folder, to its bytes. Relative paths let snapshots of
// different folders be compared directly; hidden files and subfolders' files are included, but
// empty folders leave no trace.
QMap<QString, QByteArray> folderSnapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        files.insert(QDir(folder).relativeFilePath(path), file.readAll());
    }
    return files;
}

// Looks the key up in the first column, the same one row() returns. A key that is not found leaves
// the table as it was.
void OldDataBuilder::remove(const QString& name, int key)
{
    TTable table;
    table.SetDirectory(m_folder);
    table.SetTableName(name);
    table.Open();
    if (table.Locate(table.Fields(0)->FieldName(), key))
        table.Delete();
    table.Close();
}

// Writes the bytes unchanged, without text mode, so the "\r\n" endings in the fixtures reach the
// disk as given. An existing file of that name is replaced.
void OldDataBuilder::file(const QString& name, const QByteArray& bytes)
{
    QFile out(m_folder + "/" + name);
    out.open(QIODevice::WriteOnly);
    out.write(bytes);
}

// Writes an old data folder with two companies, 1 and 3, and deliberate irregularities: missing
// columns, duplicates and references that lead nowhere. In each create() call the firm id equals
// the number in the file name, or is 0 where the name has none.
void writeOlderEdition(const QString& folder)
{
    OldDataBuilder b(folder);
    b.create("Firma.db", 11, 0, {"Wersja", "Konwersja"});
    b.row("Firma.db",
          {{"Nazwa", QString("Zakład Łódź")},
           {"Opis", QString("opis firmy")},
           {"Haslo", QString("tajne")},
           {"Branza", 1}});
    // Huta is appended while this row still exists, so it gets key 3 and its files end in _3.
    // Removing row 2 afterwards leaves a gap in the company numbers.
    const int gone = b.row("Firma.db", {{"Nazwa", QString("usunięta")}});
    b.row("Firma.db", {{"Nazwa", QString("Huta")}});
    b.remove("Firma.db", gone);

    b.create("KatDor_0.db", 16, 0);
    b.row("KatDor_0.db", {{"Nazwa", QString("Techniczne")}});
    b.create("Dor_0.db", 3, 0, {"Opis_2"});
    b.row("Dor_0.db", {{"Opis", QString("Ochronniki słuchu")}, {"Id_katDor", 1}});
    b.create("Dor_1.db", 3, 1, {"Opis_2"});
    b.row("Dor_1.db", {{"Opis", QString("Osłony")}});

    // These are the columns left out, not the ones kept; the same list serves Zagr_0, Zagr_1 and
    // Zagr_3.
    const QStringList oldZagr{"IdsPN",           "Prawdop1PN",      "Prawdop2PN",     "Prawdop3PN",
                              "Skutki1PN",       "Skutki2PN",       "Skutki3PN",      "NDS_Max1PN",
                              "NDS_Max2PN",      "CzynnikExtra1",   "CzynnikExtra2",  "CzynnikExtra3",
                              "CzynnikExtraPN1", "CzynnikExtraPN2", "CzynnikExtraPN3"};
    b.create("Zagr_0.db", 1, 0, oldZagr);
    b.row("Zagr_0.db", {{"Nazwa", QString("Hałas")}, {"Skutki", 3}, {"Id_parent", 0}}); // 1
    b.row("Zagr_0.db", {{"Nazwa", QString("Pył")}, {"Id_parent", 0}});                  // 2
    b.row("Zagr_0.db", {{"Nazwa", QString("HAŁAS")}, {"Id_parent", 0}});                // 3: merged into 1
    // A neutral group of company 1 at places 5 and 6 for the template Pył.
    b.row("Zagr_0.db",
          {{"Nazwa", QString("Pył")}, {"Id_gzagr", 1}, {"Id_pzp", 2}, {"Id_mop", 5}, {"Id_parent", 4}}); // 4
    // Both rows carry Id_parent 4, so row 4 is its own parent and row 5 belongs to it.
    b.row("Zagr_0.db",
          {{"Nazwa", QString("Pył")}, {"Id_gzagr", 1}, {"Id_pzp", 2}, {"Id_mop", 6}, {"Id_parent", 4}}); // 5
    b.create("DorZagr_0.db", 2, 0);
    b.row("DorZagr_0.db", {{"Id_zagr", 1}, {"Id_dor", 1}});
    b.row("DorZagr_0.db", {{"Id_zagr", 4}, {"Id_dor", 1}});
    b.create("Dzkor_0.db", 15, 0);
    b.row("Dzkor_0.db", {{"Id_zagr", 4}, {"Id_gzagr", 2}, {"Opis1", QString("neutralna")}});
    b.create("Pzp_0.db", 4, 0);
    b.row("Pzp_0.db", {{"Opis", QString("Spawanie")}});
    b.create("KatZagr.db", 25, 0);
    b.row("KatZagr.db", {{"Nazwa", QString("Fizyczne")}});
    b.create("KatZagrZagr.db", 24, 0);
    b.row("KatZagrZagr.db", {{"Id_Zagr", 1}, {"Id_KatZagr", 1}});
    b.create("ZagrOpis.db", 27, 0);
    b.row("ZagrOpis.db", {{"Kind", 1}, {"Nazwa", QString("Karta hałasu")}, {"FileName", QString("halas.pdf")}});
    b.row("ZagrOpis.db", {{"Kind", 2}, {"Nazwa", QString("Moja karta")}, {"FileName", QString("moja.pdf")}});
    b.create("ZagrOpisZagr.db", 28, 0);
    // Links the second description, Moja karta, to hazard 1. Karta hałasu gets no link here, while
    // writeReference does link its card of that name.
    b.row("ZagrOpisZagr.db", {{"Id_ZagrOpis", 2}, {"Id_Zagr", 1}});
    b.create("Sugest.db", 18, 0);
    b.row("Sugest.db", {{"Title", QString("Uwaga")}});

    // Company 1: places with an orphan, works with a repeated description, a profile without
    // requirements, employees without the personal columns, assessments without location.
    b.create("Mop_1.db", 5, 1);
    b.row("Mop_1.db", {{"Id_premop", -1}, {"Nazwa", QString("Teren przedsiębiorstwa")}});
    b.row("Mop_1.db", {{"Id_premop", -1}, {"Nazwa", QString("Poza terenem przedsiębiorstwa")}});
    b.row("Mop_1.db", {{"Id_premop", 1}, {"Nazwa", QString("Hala")}, {"Poziom", 1}});       // 3
    // No place has key 99. The orphan still takes key 4, which makes the next two places 5 and 6,
    // the numbers the neutral group in Zagr_0 uses. The sound chain runs 6, 5, 3, 1.
    b.row("Mop_1.db", {{"Id_premop", 99}, {"Nazwa", QString("Sierota")}, {"Poziom", 2}});   // 4
    b.row("Mop_1.db", {{"Id_premop", 3}, {"Nazwa", QString("Stanowisko")}, {"Poziom", 2}}); // 5
    b.row("Mop_1.db", {{"Id_premop", 5}, {"Nazwa", QString("Kąt")}, {"Poziom", 3}});        // 6
    b.create("Pzp_1.db", 4, 1);
    b.row("Pzp_1.db", {{"Opis", QString("Cięcie")}});
    // Both copies of the description are in use: Zagr_1 refers to work 1 and work 2, and PzpProf_1
    // to work 2.
    b.row("Pzp_1.db", {{"Opis", QString("Cięcie")}});
    b.row("Pzp_1.db", {{"Opis", QString("Szlifowanie")}});
    b.create("Prof_1.db", 6, 1, {"Wymagania", "Zmieniony", "Zmieniony_opis"});
    b.row("Prof_1.db", {{"Nazwa", QString("Spawacz")}, {"Opis", QString("opis")}, {"Data", 40000.0}});
    b.create("PzpProf_1.db", 7, 1);
    b.row("PzpProf_1.db", {{"Id_profil", 1}, {"Id_pzp", 2}, {"Udz_pzp", 0.5}});
    // Prof_1 has only profile 1, so this link to profile 7 has no owner.
    b.row("PzpProf_1.db", {{"Id_profil", 7}, {"Id_pzp", 3}, {"Udz_pzp", 0.25}});
    b.create("MopPzpProf_1.db", 8, 1);
    b.row("MopPzpProf_1.db",
          {{"Id_pzpprofil", 1}, {"Id_pzp", 2}, {"Id_mop", 2}, {"Id_profil", 1}, {"Udz_pzp", 0.5}, {"Udz_mop", 1.0}});
    b.create("Zagr_1.db", 1, 1, oldZagr);
    b.row("Zagr_1.db", {{"Id_gzagr", 1}, {"Id_pzp", 1}, {"Id_mop", 5}, {"Skutki_ludz", 4}});
    // Zagr_1 has just two rows, so parent 4 is not among them; it matches the neutral row 4 of
    // Zagr_0, which has the same place 5.
    b.row("Zagr_1.db", {{"Id_gzagr", 2}, {"Id_pzp", 2}, {"Id_mop", 5}, {"Id_parent", 4}}); // inherited copy
    b.create("DorZagr_1.db", 2, 1);
    b.row("DorZagr_1.db", {{"Id_zagr", 1}, {"Id_dor", 1}});
    b.create("ZagrProf_1.db", 2, 1);
    b.create("Pracownik_1.db", 12, 1,
             {"Plec", "Woj", "DataUr", "DataZatr", "DataStan", "MiejsceUr", "MiejsceZam", "KodPoczt", "Ulica", "Dom",
              "Lokal"});
    b.row("Pracownik_1.db", {{"Imie", QString("Jan")}, {"Nazwisko", QString("Kowalski")}, {"Id_profil", 1}});
    b.create("Ocena_1.db", 13, 1, {"Wydzial", "Hala", "Maszyna", "DataOd", "DataDo"});
    b.row("Ocena_1.db", {{"Id_profil", 1}, {"Data", 41000.0}, {"Opis", QString("ocena")}});
    b.create("OcenaLabel_1.db", 29, 1);
    b.row("OcenaLabel_1.db", {{"Id_oceny", 1}, {"Wydzial", QString("W1")}});
    b.create("OcenyPlan_1.db", 17, 1);
    b.row("OcenyPlan_1.db", {{"Id_profil", 1}, {"Value", 2.0}, {"Type", 1}});
    b.create("Dzkor_1.db", 15, 1);
    // Id_gzagr 3 is the HAŁAS duplicate that is merged into template 1, so this reference has to
    // follow the merge. Id_osoba2 8 names nobody, as Pracownik_1 holds one employee.
    b.row("Dzkor_1.db",
          {{"Id_zagr", 1},
           {"Id_gzagr", 3},
           {"Id_profil", 1},
           {"Id_osoba1", 1},
           {"Id_osoba2", 8},
           {"Opis1", QString("korekta")}});
    b.create("Zadania_1.db", 14, 1);
    b.row("Zadania_1.db", {{"Id_prac", 1}, {"Nazwa", QString("Szkolenie")}});
    b.create("Rejestr_1.db", 19, 1);
    b.row("Rejestr_1.db", {{"Id_profil", 1}, {"Stanowisko", QString("Spawalnia")}});
    b.create("Karta_1.db", 22, 1);
    b.row("Karta_1.db", {{"Id_Rejestr", 1}, {"Kod", QString("K1")}});
    b.row("Karta_1.db", {{"Id_Rejestr", 99}, {"Kod", QString("sierota")}});
    b.create("Pomiar_1.db", 23, 1);
    b.row("Pomiar_1.db", {{"Id_Karta", 1}, {"Wynik_Pom", QString("80 dB")}});
    // Hangs on card 2, which itself points to the absent register entry 99, so the break is two
    // steps away from this row.
    b.row("Pomiar_1.db", {{"Id_Karta", 2}, {"Wynik_Pom", QString("porzucony")}});
    b.create("Zatrudnienie_1.db", 20, 1);
    b.row("Zatrudnienie_1.db", {{"Id_Rejestr", 1}});
    b.create("ZatrudRok_1.db", 21, 1);
    b.row("ZatrudRok_1.db", {{"Id_Zatr", 1}, {"Rok", 2006}, {"Zatr_Ogol", 12}});
    b.create("ProfOpis_1.db", 26, 1);
    b.row("ProfOpis_1.db", {{"Id_profil", 1}, {"Opis_Lokal", QString("hala")}});
    b.file("Asystent_1.dat", "[Asystent]\r\nKrok1=3\r\n");

    // Company 3: one hazard whose template is gone, no employee table.
    b.create("Mop_3.db", 5, 3);
    b.row("Mop_3.db", {{"Id_premop", -1}, {"Nazwa", QString("Teren przedsiębiorstwa")}});
    b.row("Mop_3.db", {{"Id_premop", -1}, {"Nazwa", QString("Poza terenem przedsiębiorstwa")}});
    b.create("Zagr_3.db", 1, 3, oldZagr);
    // Zagr_0 ends at key 5, so template 42 cannot be found.
    b.row("Zagr_3.db", {{"Id_gzagr", 42}, {"Id_pzp", 0}, {"Id_mop", 1}});
    b.create("Zadania_3.db", 14, 3);
    b.row("Zadania_3.db", {{"Id_prac", 5}, {"Nazwa", QString("Badanie")}});
    b.file("NDS.txt", "1;NDS;stezenie;mg/m^3;1\r\n");
    b.file("notatki.txt", "notatki użytkownika");
}

// Holds the same two hazards as the older edition but in the opposite order and with another
// letter case: Pył is 1 and hałas is 2, against Hałas 1 and Pył 2 there. Equal keys therefore mean
// different hazards, and only the names can pair them.
void writeReference(const QString& folder)
{
    OldDataBuilder b(folder);
    b.create("Zagr_0.db", 1, 0);
    b.row("Zagr_0.db", {{"Nazwa", QString("Pył")}});
    b.row("Zagr_0.db", {{"Nazwa", QString("hałas")}});
    b.create("ZagrOpis.db", 27, 0);
    b.row("ZagrOpis.db", {{"Kind", 1}, {"Nazwa", QString("Karta pyłu")}, {"FileName", QString("pyl.pdf")}});
    b.row("ZagrOpis.db", {{"Kind", 1}, {"Nazwa", QString("Karta hałasu")}, {"FileName", QString("halas.pdf")}});
    b.create("ZagrOpisZagr.db", 28, 0);
    b.row("ZagrOpisZagr.db", {{"Id_ZagrOpis", 1}, {"Id_Zagr", 1}});
    b.row("ZagrOpisZagr.db", {{"Id_ZagrOpis", 2}, {"Id_Zagr", 2}});
}

// Returns one string per record in table order, with the requested columns joined by '|', for
// example "1|Karta pyłu" for Kind and Nazwa. A table that does not exist gives the single entry
// "<missing>", which keeps it apart from an empty table's empty list.
QStringList tableRows(const QString& folder, const QString& table, const QStringList& columns)
{
    TTable t;
    t.SetDirectory(folder);
    t.SetTableName(table);
    if (!t.Exists())
        return {"<missing>"};
    t.SetReadOnly(true);
    t.Open();
    QStringList rows;
    for (t.First(); !t.Eof(); t.Next()) {
        QStringList values;
        for (const QString& column : columns)
            values << t.FieldByName(column)->AsString();
        rows << values.join('|');
    }
    return rows;
}
