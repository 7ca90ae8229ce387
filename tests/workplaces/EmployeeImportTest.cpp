/*
 * Checks the parser that turns a semicolon-separated file into employees plus notes on what was
 * left out. The first test feeds lines with various defects and compares the fields, line numbers
 * and kinds of note. The second covers the text encodings and arbitrary bytes, where just the
 * length limits can be promised.
 */
#include "workplaces/EmployeeImport.h"
#include "platform/system/DateTime.h"
#include "platform/system/TextFile.h"

#include <QLocale>
#include <gtest/gtest.h>

class EmployeeImportTest : public ::testing::Test {
protected:
    // The short date format follows the default locale, which holds for the whole process;
    // TearDown() therefore sets it back to C for later tests.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
    QString date(int y, int m, int d) const { return QLocale().toString(QDate(y, m, d), QLocale::ShortFormat); }
};

TEST_F(EmployeeImportTest, LinesToEmployeesAndNotes)
{
    const QString surname70(70, QChar(u'Ż'));
    const QByteArray file = ("\n"
                             ";Jan;;\r\n"
                             "Kowalski\r\n"
                             + surname70 + ";Anna;" + date(1980, 5, 12)
                             + ";Łódź;90-001;Piotrkowska;12;3;nadmiar;więcej\n"
                               "Nowak; Ewa ;31.02.1990;x\n"
                               "Wiśniewski;Piotr;"
                             + date(1975, 1, 2)
                             + "\n"
                               "Nazwisko;Imię;Data urodzenia\n")
                                .toUtf8();
    const EmployeeImport result = ParseEmployeeFile(file);
    ASSERT_EQ(result.employees.size(), 5u);
    const TPracownik& alone = *result.employees[0];
    EXPECT_EQ(alone.Nazwisko, "Kowalski");
    EXPECT_TRUE(alone.Imie.isEmpty());
    const TPracownik& full = *result.employees[1];
    // Seventy characters are cut to 64.
    EXPECT_EQ(full.Nazwisko, surname70.left(64));
    EXPECT_EQ(full.Imie, "Anna");
    EXPECT_EQ(dateFromValue(full.DataUr), QDate(1980, 5, 12));
    EXPECT_EQ(full.MiejsceZam, "Łódź");
    EXPECT_EQ(full.KodPoczt, "90-001");
    EXPECT_EQ(full.Ulica, "Piotrkowska");
    EXPECT_EQ(full.Dom, "12");
    EXPECT_EQ(full.Lokal, "3");
    EXPECT_EQ(full.Id_profil, 0);
    // Spaces around a field are kept.
    EXPECT_EQ(result.employees[2]->Imie, " Ewa ");
    EXPECT_EQ(result.employees[2]->DataUr, 0.0);
    // A date that is dropped does not shift the fields after it.
    EXPECT_EQ(result.employees[2]->MiejsceZam, "x");
    EXPECT_EQ(result.employees[3]->DataUr, 0.0); // no ";" after the date
    // A heading line is not recognised as such: it is imported like a person, and its third field
    // is noted as a dropped date.
    EXPECT_EQ(result.employees[4]->Nazwisko, "Nazwisko");
    ASSERT_EQ(result.notes.size(), 4u);
    const std::vector<std::pair<int, ImportNote::Kind>> expected = {{2, ImportNote::NoSurname},
                                                                    {5, ImportNote::DateDropped},
                                                                    {6, ImportNote::DateDropped},
                                                                    {7, ImportNote::DateDropped}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(result.notes[i].line, expected[i].first);
        EXPECT_EQ(result.notes[i].kind, expected[i].second);
    }
}

TEST_F(EmployeeImportTest, EncodingsAndJunk)
{
    EXPECT_EQ(DecodeImportText(toWindows1250("Żółć;Łucja")), "Żółć;Łucja");
    EXPECT_EQ(DecodeImportText("\xEF\xBB\xBFŻółć;Łucja"), "Żółć;Łucja");
    QByteArray junk(100000, '\0');
    // 37 is odd, so each run of 256 steps goes through every byte value once, line ends,
    // semicolons and zero bytes included.
    for (int i = 0; i < junk.size(); ++i)
        junk[i] = char((i * 37) % 256);
    const EmployeeImport result = ParseEmployeeFile(junk);
    for (const auto& e : result.employees) {
        EXPECT_LE(e->Nazwisko.size(), 64);
        EXPECT_LE(e->Imie.size(), 32);
    }
    const EmployeeImport polish = ParseEmployeeFile(toWindows1250("Świętochowski;Józef\r\n"));
    ASSERT_EQ(polish.employees.size(), 1u);
    EXPECT_EQ(polish.employees[0]->Nazwisko, "Świętochowski");
    EXPECT_EQ(polish.employees[0]->Imie, "Józef");
}
