#include "DataFixture.h"

#include "data/Nds.h"
#include "platform/system/Exception.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

class NdsTest : public DataFixture {
protected:
    QString path() const { return dataFile("NDS.txt"); }

    void writeFile(const QString& text) const
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringEncoder("windows-1250")(text));
    }

    QByteArray fileBytes() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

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
    added->Id = 50;
    list.Add(added);
    EXPECT_EQ(added->Id, 8);
    EXPECT_EQ(list.Get(2), added);
    EXPECT_EQ(list.FindActive(3)->Nazwa, "Pył");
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
    EXPECT_EQ(list.Capacity, 200);
}

TEST_F(NdsTest, LinesAreCutIntoFiveFields)
{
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
    writeFile("2;Hałas\r\n");
    {
        TSetNds list;
        list.Get(0)->Flaga = 0;
        list.Add(entry("Pył drewna", "mg/m^3"));
    }
    const QByteArray bytes = fileBytes();
    EXPECT_EQ(QStringDecoder("windows-1250")(bytes).operator QString(),
              "2;Hałas;;;0\r\n3;Pył drewna;;mg/m^3;1\r\n");
    EXPECT_EQ(bytes.count(char(0xB3)), 2);   // "ł" in code page 1250
}

TEST_F(NdsTest, SeparatorsAndLineBreaksInTextsSurviveAReload)
{
    {
        TSetNds list;
        auto* nds = entry("Pył; frakcja\nwdychalna", "mg/m^3;\\");
        nds->Opis = "opis\r\nz ; i \\n";
        list.Add(nds);
        list.Add(entry("Drugi"));
    }
    TSetNds reloaded;
    ASSERT_EQ(reloaded.Count, 2);
    EXPECT_EQ(reloaded.Get(0)->Nazwa, "Pył; frakcja\nwdychalna");
    EXPECT_EQ(reloaded.Get(0)->Opis, "opis\r\nz ; i \\n");
    EXPECT_EQ(reloaded.Get(0)->Jednostka, "mg/m^3;\\");
    EXPECT_EQ(reloaded.Get(0)->Flaga, 1);
    EXPECT_EQ(reloaded.Get(1)->Nazwa, "Drugi");
}

TEST_F(NdsTest, LoneBackslashesOfOlderFilesReadAsThemselves)
{
    writeFile("1;C:\\dane\\x;a\\b;;1\r\n");
    TSetNds list;
    EXPECT_EQ(list.Get(0)->Nazwa, "C:\\dane\\x");
    EXPECT_EQ(list.Get(0)->Opis, "a\\b");
}

TEST_F(NdsTest, ReloadingKeepsTheCount)
{
    writeFile("1;a\r\n2;b\r\n");
    TSetNds list;
    list.LoadFromFile();
    list.LoadFromFile();
    EXPECT_EQ(list.Count, 2);
}

TEST_F(NdsTest, FailedSaveNamesTheFileAndTheDestructorShowsIt)
{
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
    EXPECT_FALSE(target.Opis.has_value());
}
