#include "companies/WyborFirmy.h"

#include <gtest/gtest.h>

TEST(DuplicateName, FirstFreeCopyOfTheBaseName)
{
    const struct {
        const char* selected;
        QStringList rows;
        const char* expected;
    } cases[] = {
        {"Firma", {"Firma"}, "Kopia (1) Firma"},
        {"Firma", {"Firma", "Kopia (1) Firma"}, "Kopia (2) Firma"},
        {"Kopia (2) Firma", {"Firma", "Kopia (2) Firma"}, "Kopia (1) Firma"},
        {"Kopia (x", {"Kopia (x"}, "Kopia (1) Kopia (x"},
        {"  Zakład Łódź ", {"  Zakład Łódź "}, "Kopia (1) Zakład Łódź"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected);
        EXPECT_EQ(duplicateName(QString::fromUtf8(c.selected), c.rows), QString::fromUtf8(c.expected));
    }
}
