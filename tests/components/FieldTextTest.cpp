/*
 * Checks the text that fieldValueText makes of a table field for dates, times, numbers and plain
 * text. The fixture creates a table in a temporary folder, posts one record and stays on it, so
 * the calls read a known row. text() passes -1 for the date format, digits and precision by
 * default, and a test overrides those it needs.
 */
#include "components/FieldText.h"

#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "tests/support/TestEnvironment.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

class FieldText : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        table.SetDirectory(folder.path());
        table.SetTableName("Pomiar_1.db");
        table.FieldDefs = {{"Id", ftAutoInc, 0, true},
                           {"Kiedy", ftFloat, 0, false},
                           {"Nazwa", ftString, 40, false},
                           {"Ile", ftInteger, 0, false}};
        table.CreateTable();
        table.ProtectTable();
        table.Open();
        table.Append();
        // Date and time are stored as one float, so this field can serve the date, time and number
        // kinds.
        table.FieldByName("Kiedy")->SetAsFloat(toDateTimeValue(QDate(2024, 3, 5), QTime(14, 7, 9)));
        table.FieldByName("Nazwa")->SetAsString("Pył drzewny");
        table.FieldByName("Ile")->SetAsInteger(7);
        table.Post();
        table.First();
    }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    QString text(const char* field, int kind, const QString& dateFormat = "-1", int digits = -1, int precision = -1,
                 TFloatFormat format = ffNumber)
    {
        return fieldValueText(*table.FieldByName(field), kind, dateFormat, digits, precision, format);
    }

    testing_support::TempProgramFolder folder;
    TTable table;
};

} // namespace

TEST_F(FieldText, WritesEachKindOnlyWhenSwitchedOn)
{
    // Takes the default locale, which SetUp has made Polish.
    const QLocale pl;
    const QString date = pl.toString(QDate(2024, 3, 5), QLocale::ShortFormat);
    // A date format of "-1" switches dates off, while an empty one still writes the short date. A
    // number needs both digits and precision: 7 with 2 and 15 gives "7,00", and -1 for either
    // gives nothing. The text kind ignores these settings, and kind 9 gives an empty text.
    const struct {
        const char* field;
        int kind;
        const char* dateFormat;
        int digits;
        int precision;
        TFloatFormat format;
        QString expected;
    } cases[] = {
        {"Kiedy", fkDate, "", -1, -1, ffNumber, date},
        {"Kiedy", fkDate, "-1", -1, -1, ffNumber, ""},
        {"Kiedy", fkTime, "x", -1, -1, ffNumber, "14:07:09"},
        {"Kiedy", fkDateTime, "x", -1, -1, ffNumber, date + " 14:07:09"},
        {"Nazwa", fkDate, "x", -1, -1, ffNumber, ""}, // a date is a float field
        {"Ile", fkNumber, "-1", 2, 15, ffFixed, "7,00"},
        {"Ile", fkNumber, "-1", -1, 15, ffFixed, ""},
        {"Ile", fkNumber, "-1", 2, -1, ffFixed, ""},
        {"Nazwa", fkText, "-1", -1, -1, ffNumber, "Pył drzewny"},
        {"Ile", fkText, "-1", -1, -1, ffNumber, "7"},
        {"Nazwa", 9, "x", 2, 15, ffNumber, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " kind " + std::to_string(c.kind));
        EXPECT_EQ(text(c.field, c.kind, c.dateFormat, c.digits, c.precision, c.format), c.expected);
    }
}

TEST_F(FieldText, NumbersFollowTheLocaleSeparator)
{
    table.Edit();
    table.FieldByName("Kiedy")->SetAsFloat(3.14159);
    table.Post();
    EXPECT_EQ(text("Kiedy", fkNumber, "-1", 2, 15, ffFixed), "3,14");
    // The separator follows the default locale at the time of the call, not the one in force when
    // the record was posted.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(text("Kiedy", fkNumber, "-1", 2, 15, ffFixed), "3.14");
    EXPECT_EQ(text("Kiedy", fkNumber, "-1", 1, 15, ffNumber), "3.1");
}
