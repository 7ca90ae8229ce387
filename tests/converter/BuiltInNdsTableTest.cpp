/*
 * Checks the built-in table of limit values by its shape, by sample lines and by its order, then
 * the reader of the numbers in it. The table is plain text, so a damaged line would otherwise show
 * only in converted data.
 */
#include "converter/BuiltInNdsTable.h"

#include <algorithm>
#include <gtest/gtest.h>

TEST(BuiltInNdsTable, HoldsItsLinesOfSevenFieldsWithTheTellingOnes)
{
    const QStringList& lines = BuiltInNdsTable();
    ASSERT_EQ(lines.size(), 509);
    // Six separators make seven fields: the name and two groups of kind, unit and value. A line
    // with one limit keeps the second group empty.
    for (const QString& line : lines)
        EXPECT_EQ(line.count(';'), 6) << line.toStdString();
    for (const char* telling :
         {"Hałas o częstotliwości środkowej pasm tercjowych (kHz): 10 / 12,5 / 16;NDN40;dB;80;NDNmax;dB;100",
          "Mikroklimat gorący, spoczynek, osoba niezaaklimatyzowana;WBGT;°C;32;;;",
          "Pyły zawierające krokidolit, włókna respirabilne;NDS;włókien/m^3;0,2;;;",
          "Substancje chemiczne - Wodorotlenek sodu;NDS;mg/m^3;0,50;NDSCh;mg/m^3;1,00",
          "Substancje chemiczne - Bezwodnik octowy;NDS;mg/m^3;10,00;NDSP;mg/m^3;20,00",
          "Substancje chemiczne - Aceton;NDS;mg/m^3;600,00;NDSCh;mg/m^3;1.800",
          "Substancje chemiczne - Cyjanowodór;NDSP;mg/m^3;5,00;;;"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(telling))) << telling;
    EXPECT_TRUE(lines.at(0).startsWith("Hałas"));
    EXPECT_TRUE(lines.at(72).startsWith("Substancje chemiczne - Acetaldehyd (aldehyd octowy);"));
    // The space before the semicolon belongs to the name and must not be trimmed.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& line) {
        return line.startsWith("Substancje chemiczne - Dekaboran (14) ;");
    }));
}

TEST(BuiltInNdsTable, ReadsLimitValuesWithCommaAndThousandsDot)
{
    // The comma is the decimal sign and the dot groups thousands, so "1.800" is 1800. "12.5" is no
    // valid grouping and reads as 0, as do empty text and words.
    const struct {
        const char* text;
        double value;
    } cases[] = {{"0,50", 0.5}, {"32", 32.0}, {"1.800", 1800.0}, {"12.5", 0.0}, {"", 0.0}, {"abc", 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(ReadLimitValue(c.text), c.value);
    }
}
