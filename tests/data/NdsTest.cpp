/*
 * Checks the list of limit values that is kept in a Windows-1250 text file with one entry per line
 * and fields separated by semicolons. A list loads its file when it is created and saves it when
 * it is destroyed, so several tests hold it in an inner block and look at the file once the block
 * has ended. The later cases cover numbering: the ids given to new entries have to fit into 16
 * bits.
 */
#include "DataFixture.h"

#include "data/Nds.h"
#include "platform/system/Exception.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <memory>

class NdsTest : public DataFixture {
protected:
    QString path() const { return dataFile("NDS.txt"); }

    // A failed assertion here leaves only this helper, not the test that called it.
    void writeFile(const QString& text) const
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringEncoder("windows-1250")(text));
    }

    // A file that cannot be opened also gives empty bytes, so a test that needs to tell a missing
    // file from an empty one must ask QFile::exists.
    QByteArray fileBytes() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The caller owns the entry until it is passed to the list's Add, which takes it over. Without
    // a unit, Jednostka keeps its default value.
    static TNds* entry(const QString& name, const QString& unit = QString())
    {
        auto* nds = new TNds();
        nds->Nazwa = name;
        if (!unit.isEmpty())
            nds->Jednostka = unit;
        return nds;
    }
};

TEST_F(NdsTest, MissingFileGivesEmptyListAndNoFile)
{
    {
        TSetNds list;
        EXPECT_EQ(list.FileName, path());
        EXPECT_EQ(list.Count, 0);
        EXPECT_EQ(list.Capacity, 100);
    }
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(NdsTest, EmptyListLeavesAnExistingFileUntouched)
{
    writeFile("");
    {
        TSetNds list;
        list.SaveToFile();
    }
    EXPECT_TRUE(fileBytes().isEmpty());
}

TEST_F(NdsTest, AddNumbersAfterTheHighestId)
{
    writeFile("3;Pył;;mg/m^3;1\r\n7;Hałas;;dB;0\r\n");
    TSetNds list;
    ASSERT_EQ(list.Count, 2);
    auto* added = entry("Wibracje");
    // An id set beforehand is ignored: the highest loaded id is 7, so the entry gets 8.
    added->Id = 50;
    list.Add(added);
    EXPECT_EQ(added->Id, 8);
    EXPECT_EQ(list.Get(2), added);
    EXPECT_EQ(list.FindActive(3)->Nazwa, "Pył");
    // Entry 7 exists but its flag is 0, so it does not count as active.
    EXPECT_EQ(list.FindActive(7), nullptr);
    EXPECT_EQ(list.FindActive(0), nullptr);
    list.Add(nullptr);
    EXPECT_EQ(list.Count, 3);
}

TEST_F(NdsTest, CapacityGrowsByHundredsKeepingEntries)
{
    TSetNds list;
    for (int i = 0; i < 100; ++i)
        list.Add(entry("e" + QString::number(i)));
    EXPECT_EQ(list.Capacity, 100);
    // The first 100 entries fill the initial capacity and number 101 makes it grow to 200. Entries
    // must keep their address while the list grows, since callers may hold pointers to them.
    TNds* first = list.Get(0);
    list.Add(entry("e100"));
    EXPECT_EQ(list.Capacity, 200);
    EXPECT_EQ(list.Get(0), first);
    EXPECT_EQ(list.Get(100)->Id, 101);
}

TEST_F(NdsTest, CapacityFromTheNumberOfLines)
{
    QString text;
    for (int i = 1; i <= 100; ++i)
        text += QString::number(i) + ";n\r\n";
    writeFile(text);
    TSetNds list;
    EXPECT_EQ(list.Count, 100);
    // A loaded list leaves room beyond its lines: 100 lines give 200, whereas 100 entries added
    // one by one still fit into 100.
    EXPECT_EQ(list.Capacity, 200);
}

TEST_F(NdsTest, LinesAreCutIntoFiveFields)
{
    // Of seven lines, the one without a semicolon and the blank one are skipped. A missing flag
    // reads as 1, and 12a reads as 12 with the sixth field ignored. The id x5 is no number and
    // reads as 0, which is why the highest id stays 4. Empty fields count as not set instead of
    // holding empty texts.
    writeFile("nagłówek bez średnika\r\n"
              "1;Pył;opis;mg/m^3;1\r\n"
              "2;Hałas\r\n"
              "3;Tlenek;;;0\r\n"
              "4;a;b;c;12a;7\r\n"
              "\r\n"
              "x5;;;;\r\n");
    TSetNds list;
    ASSERT_EQ(list.Count, 5);
    EXPECT_EQ(list.Get(0)->Id, 1);
    EXPECT_EQ(list.Get(0)->Opis, "opis");
    EXPECT_EQ(list.Get(0)->Jednostka, "mg/m^3");
    EXPECT_EQ(list.Get(1)->Flaga, 1);
    EXPECT_FALSE(list.Get(1)->Opis.has_value());
    EXPECT_FALSE(list.Get(1)->Jednostka.has_value());
    EXPECT_EQ(list.Get(2)->Flaga, 0);
    EXPECT_FALSE(list.Get(2)->Jednostka.has_value());
    EXPECT_EQ(list.Get(3)->Flaga, 12);
    EXPECT_EQ(list.Get(4)->Id, 0);
    EXPECT_FALSE(list.Get(4)->Nazwa.has_value());
    EXPECT_EQ(list.MaxId, 4);
}

TEST_F(NdsTest, SavedInWindows1250WithFiveFieldsAndCrLf)
{
    // The short line is saved back with all five fields, and the new entry gets id 3 and the
    // default flag 1.
    writeFile("2;Hałas\r\n");
    {
        TSetNds list;
        list.Get(0)->Flaga = 0;
        list.Add(entry("Pył drewna", "mg/m^3"));
    }
    const QByteArray bytes = fileBytes();
    EXPECT_EQ(QStringDecoder("windows-1250")(bytes).operator QString(), "2;Hałas;;;0\r\n3;Pył drewna;;mg/m^3;1\r\n");
    EXPECT_EQ(bytes.count(char(0xB3)), 2); // "ł" in code page 1250
}

// The file has no escapes: a ";" or a line break inside a text is saved as a blank, so the
// entry stays one line of five fields; a backslash is a character like any other.
TEST_F(NdsTest, SeparatorsAndLineBreaksInTextsAreSavedAsBlanks)
{
    {
        TSetNds list;
        // Each separator or break character becomes its own blank, except that the single line
        // feed shows as one and the pair \r\n as two. The escaped \\n is a backslash and a letter,
        // so it is saved unchanged.
        auto* nds = entry("Pył; frakcja\nwdychalna", "mg\\m3;");
        nds->Opis = "opis\r\nz ; i \\n";
        list.Add(nds);
        list.Add(entry("Drugi"));
    }
    EXPECT_EQ(fileBytes(),
              QByteArray("1;Py\xb3  frakcja wdychalna;opis  z   i \\n;mg\\m3 ;1\r\n"
                         "2;Drugi;;;1\r\n"));
    TSetNds reloaded;
    ASSERT_EQ(reloaded.Count, 2);
    // The blank that replaced the last semicolon is still there, so loading does not trim the
    // texts.
    EXPECT_EQ(reloaded.Get(0)->Jednostka, "mg\\m3 ");
    EXPECT_EQ(reloaded.Get(0)->Flaga, 1);
}

// Texts read exactly as they stand, backslashes included, and save back unchanged; a ";"
// splits the fields wherever it stands.
TEST_F(NdsTest, BackslashesReadAndSaveAsThemselves)
{
    const QByteArray text = "1;C:\\nds\\rok;a\\\\b;mg\\m3;1\r\n2;x\\;y;;0\r\n";
    writeFile(QString::fromLatin1(text));
    {
        TSetNds list;
        ASSERT_EQ(list.Count, 2);
        EXPECT_EQ(list.Get(0)->Nazwa, "C:\\nds\\rok");
        EXPECT_EQ(list.Get(0)->Opis, "a\\\\b");
        EXPECT_EQ(list.Get(0)->Jednostka, "mg\\m3");
        EXPECT_EQ(list.Get(1)->Nazwa, "x\\");
        EXPECT_EQ(list.Get(1)->Opis, "y");
        EXPECT_EQ(list.Get(1)->Flaga, 0);
    }
    EXPECT_EQ(fileBytes(), text);
}

TEST_F(NdsTest, ReloadingKeepsTheCount)
{
    writeFile("1;a\r\n2;b\r\n");
    TSetNds list;
    list.LoadFromFile();
    list.LoadFromFile();
    // Each load replaces the entries; if it appended them, three loads of two lines would give 6.
    EXPECT_EQ(list.Count, 2);
}

TEST_F(NdsTest, FailedSaveNamesTheFileAndTheDestructorShowsIt)
{
    // The folder brak does not exist, so saving fails both times: the explicit call throws, and
    // the destructor reports the failure in a message box instead. Exactly one box shows that the
    // explicit call opens none.
    const QString missing = folder.file("brak/NDS.txt");
    {
        TSetNds list(missing);
        list.Add(entry("b"));
        try {
            list.SaveToFile();
            ADD_FAILURE() << "no error";
        } catch (const Exception& error) {
            EXPECT_TRUE(error.Message().contains(missing));
        }
    }
    ASSERT_EQ(sink.boxes().size(), 1);
    EXPECT_EQ(sink.boxes()[0].caption, "Błąd");
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(NdsTest, SaveReplacesTheFileWithoutLeavingTemporaries)
{
    writeFile("1;a;;;1\r\n");
    {
        TSetNds list;
        list.Get(0)->Nazwa = "b";
    }
    EXPECT_EQ(fileBytes(), QByteArray("1;b;;;1\r\n"));
    // The folder listing would reveal a temporary file left over from the save.
    EXPECT_EQ(QDir(store->CurrentDir).entryList(QDir::Files), QStringList{"NDS.txt"});
}

TEST_F(NdsTest, CopyStartsWithEditStateZero)
{
    TNds source;
    source.Id = 4;
    source.Nazwa = "a";
    source.Stan = 3;
    TNds copy(source);
    EXPECT_EQ(copy.Stan, 0);
    EXPECT_EQ(copy.Id, 4);
    EXPECT_EQ(copy.Nazwa, "a");
    TNds target;
    target.Opis = "stary";
    target.Assign(source);
    // Assign also takes over a text that is not set, so the old value must not remain.
    EXPECT_FALSE(target.Opis.has_value());
}

// A PN-N-18002 estimate refers to a limit value by a 16-bit id: new ids stay within it.
TEST_F(NdsTest, NewIdsFitTheEstimateHeader)
{
    // One above the highest id would be 40001, beyond the limit of 32767, so new entries take the
    // lowest free ids instead: first 1, then 3, because 2 is in use.
    writeFile("32766;a\r\n2;b\r\n40000;c\r\n");
    TSetNds list;
    ASSERT_EQ(list.Count, 3);
    EXPECT_EQ(list.MaxId, 40000);
    auto* fits = entry("d");
    list.Add(fits);
    EXPECT_EQ(fits->Id, 1); // one above the highest does not fit: the lowest free one
    auto* next = entry("e");
    list.Add(next);
    EXPECT_EQ(next->Id, 3);
    EXPECT_EQ(list.MaxId, 40000);
    // The line whose id does not fit stays, but no estimate can refer to it.
    EXPECT_EQ(list.Get(2)->Id, 40000);
    EXPECT_EQ(list.Get(2)->HeaderId(), 0);
    EXPECT_EQ(list.Get(0)->HeaderId(), 32766);
    EXPECT_EQ(list.FindActive(40000), nullptr);
    // 40000 cut to a signed 16-bit number is 40000 - 65536 = -25536. A lookup with that value must
    // not find the entry either.
    EXPECT_EQ(list.FindActive(40000 - 65536), nullptr);
}

TEST_F(NdsTest, IdsAfterTheLargestIntegerDoNotTurnNegative)
{
    // This is the largest 32-bit integer, and adding one to it would overflow. The new entry gets
    // the lowest free id, which is 2.
    writeFile("2147483647;a\r\n1;b\r\n");
    TSetNds list;
    auto* added = entry("c");
    list.Add(added);
    EXPECT_EQ(added->Id, 2);
    // From this file alone the next id would be 32766. The reload does not lower the remembered
    // maximum, so the search for the lowest free id applies again.
    writeFile("32765;a\r\n");
    list.LoadFromFile();
    auto* last = entry("d");
    list.Add(last);
    EXPECT_EQ(last->Id, 1); // the highest id seen stays 2147483647
}

TEST_F(NdsTest, FullListRefusesANewEntry)
{
    QByteArray text;
    for (int id = 1; id <= 32767; ++id)
        text += QByteArray::number(id) + ";n\r\n";
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    // Closed before the list is created, so that all buffered lines are on disk when it loads
    // them.
    file.close();
    TSetNds list;
    ASSERT_EQ(list.Count, 32767);
    // A refused entry still belongs to the caller, so it is held in a unique_ptr. Its id must also
    // stay 0, as the list may not number an entry that it does not take.
    auto refused = std::make_unique<TNds>();
    try {
        list.Add(refused.get());
        ADD_FAILURE() << "no error";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), "Nie można dodać wartości NDS/NDN: wszystkie numery od 1 do 32767 są zajęte");
    }
    EXPECT_EQ(list.Count, 32767);
    EXPECT_EQ(refused->Id, 0);
}
