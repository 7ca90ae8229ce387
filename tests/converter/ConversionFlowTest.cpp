#include "tests/converter/ConversionFixture.h"

#include "data/DataSetSwap.h"
#include "data/Nds.h"
#include "data/PasswordVerifier.h"
#include "platform/db/Table.h"
#include "platform/system/Exception.h"
#include "platform/system/NumberFormat.h"
#include "platform/system/TextFile.h"

#include <QFile>
#include <QRegularExpression>

#include <csignal>
#include <filesystem>
#include <functional>
#include <unistd.h>

namespace {

class ConversionFlow : public ::testing::Test {
protected:
    void SetUp() override
    {
        store = std::make_unique<TRiskStore>(folder.path());
        oldFolder = folder.path() + "/data_60";
        writeOlderEdition(oldFolder);
        writeReference(store->DataDir + "_org");
        QDir().mkpath(store->DataDir);
        QFile previous(store->DataDir + "/poprzednie.txt");
        previous.open(QIODevice::WriteOnly);
        previous.write("dane sprzed konwersji");
    }

    // Rows of a table of the converted data in key order, the columns joined by "|".
    QStringList rows(const QString& table, const QStringList& columns, const QString& in = QString()) const
    {
        return tableRows(in.isEmpty() ? store->DataDir : in, table, columns);
    }

    // The lines of the error list as written, in the Windows code page.
    QStringList errorFile() const
    {
        const QString path = folder.path() + "/ZivuzivedIzedev.txt";
        return QFile::exists(path) ? readWindowsTextLines(path) : QStringList();
    }

    // The lines of what the conversion of the older edition drops.
    static QStringList droppedLines()
    {
        return {"Błąd: Zagrożenie wzorcowe 'HAŁAS' połączono z 'Hałas', nazwy różnią się tylko wielkością liter",
                "Błąd: Konwersja mopów - nie znaleziono Id_premop = 99",
                "Błąd: Nie znaleziono Id_osoba2 = 8",
                "Błąd: Pominięto rekord Id_Karta = 2 tabeli Karta_1.db, nie znaleziono Id_Rejestr = 99",
                "Błąd: Pominięto rekord Id_Pomiar = 2 tabeli Pomiar_1.db, nie znaleziono Id_Karta = 2",
                "Błąd: Nie znaleziono Id_prac = 5"};
    }

    static QString conversionText(bool recent) { return TKonwersja::FinalText(recent ? 1900 : 0); }

    bool convert(const QStringList& arguments = {})
    {
        TKonwersja conversion;
        configure(conversion);
        const bool done = conversion.OKClick(arguments);
        conversion.WriteErrorList();
        return done;
    }

    std::function<void(TKonwersja&)> configure = [](TKonwersja&) {};
    testing_support::TempProgramFolder folder;
    RecordingMessageSink sink;
    std::unique_ptr<TRiskStore> store;
    QString oldFolder;
};

TEST_F(ConversionFlow, ConvertsTheNewestOlderFolderIntoTheProgramsData)
{
    const auto before = folderSnapshot(oldFolder);
    ASSERT_TRUE(convert());
    EXPECT_EQ(folderSnapshot(oldFolder), before);

    // Companies 1 and 3 become 1 and 2; the plain password becomes a verifier.
    const QStringList firms = rows("Firma.db", {"Id_firm", "Nazwa", "Opis", "Branza", "Wersja", "Konwersja"});
    EXPECT_EQ(firms, QStringList({"1|Zakład Łódź|opis firmy|1|6100|1", "2|Huta||0|6100|1"}));
    const QString password = rows("Firma.db", {"Haslo"}).value(0);
    EXPECT_TRUE(PasswordVerifier::isVerifier(password));
    EXPECT_TRUE(PasswordVerifier::matches("tajne", password));

    // The case variant HAŁAS joined Hałas; company actions of data before 1200 joined the catalogue.
    EXPECT_EQ(rows("Zagr_0.db", {"Id_zagr", "Nazwa"}).mid(0, 2),
              QStringList({"1|Hałas", "2|Hałas o częstotliwości środkowej pasm tercjowych (kHz): 10 / 12,5 / 16"}));
    EXPECT_EQ(rows("Zagr_0.db", {"Nazwa"}).count("Pył"), 3);
    EXPECT_EQ(rows("Dor_0.db", {"Id_dor", "Opis", "Id_katDor"}), QStringList({"1|Ochronniki słuchu|1", "2|Osłony|0"}));
    // The neutral group of company 1 at its places, headed by its first row.
    const QStringList neutral = rows("Zagr_0.db", {"Id_zagr", "Id_gzagr", "Id_pzp", "Id_mop", "Id_parent"}).mid(509);
    EXPECT_EQ(neutral, QStringList({"510|1|21|5|510", "511|1|21|6|510"}));
    EXPECT_EQ(rows("DorZagr_0.db", {"Id_zagr", "Id_dor"}), QStringList({"1|1", "510|1"}));
    EXPECT_EQ(rows("Dzkor_0.db", {"Id_zagr", "Id_gzagr", "Opis1"}), QStringList({"510|21|neutralna"}));

    // The orphan place hangs below the first root; equal works became one.
    EXPECT_EQ(rows("Mop_1.db", {"Id_mop", "Id_premop", "Nazwa"}).mid(2),
              QStringList({"3|1|Hala", "4|1|Sierota", "5|3|Stanowisko", "6|5|Kąt"}));
    EXPECT_EQ(rows("Pzp_1.db", {"Id_pzp", "Opis"}), QStringList({"1|Cięcie", "2|Szlifowanie"}));
    EXPECT_EQ(rows("Prof_1.db", {"Nazwa", "Data", "Zmieniony", "Zmieniony_opis", "Wymagania"}),
              QStringList({"Spawacz|0|False|?|"}));
    EXPECT_EQ(rows("PzpProf_1.db", {"Id_profil", "Id_pzp", "Udz_pzp"}), QStringList({"1|1|" + floatToText(0.5)}));
    EXPECT_EQ(rows("MopPzpProf_1.db", {"Id_pzpprofil", "Id_pzp", "Id_mop", "Id_profil"}), QStringList({"1|1|2|1"}));
    // The inherited copy names the new head of its group.
    EXPECT_EQ(rows("Zagr_1.db", {"Id_gzagr", "Id_pzp", "Id_mop", "Id_parent", "Skutki_ludz"}),
              QStringList({"1|1|5|0|4", "21|1|5|510|0"}));
    // Company 1 kept its own actions: its link names its own "Osłony", not the catalogue's first.
    EXPECT_EQ(rows("DorZagr_1.db", {"Id_zagr", "Id_dor"}), QStringList({"1|2"}));
    EXPECT_EQ(rows("Pracownik_1.db", {"Imie", "Id_profil", "Plec", "Ulica"}), QStringList({"Jan|1|0|"}));
    EXPECT_EQ(rows("Ocena_1.db", {"Id_profil", "Data", "DataOd", "Wydzial"}), QStringList({"1|41000|0|"}));
    EXPECT_EQ(rows("OcenaLabel_1.db", {"Id_oceny", "Wydzial"}), QStringList({"1|W1"}));
    EXPECT_EQ(rows("OcenyPlan_1.db", {"Id_profil", "Value"}), QStringList({"1|2"}));
    EXPECT_EQ(rows("Dzkor_1.db", {"Id_zagr", "Id_gzagr", "Id_profil", "Id_osoba1", "Id_osoba2"}),
              QStringList({"1|1|1|1|0"}));
    EXPECT_EQ(rows("Zadania_2.db", {"Id_prac", "Nazwa"}), QStringList({"0|Badanie"}));
    // A card whose entry is gone is dropped with its measurements.
    EXPECT_EQ(rows("Karta_1.db", {"Id_Rejestr", "Kod"}), QStringList({"1|K1"}));
    EXPECT_EQ(rows("Pomiar_1.db", {"Id_Karta", "Wynik_Pom"}), QStringList({"1|80 dB"}));
    EXPECT_EQ(rows("ZatrudRok_1.db", {"Id_Zatr", "Rok", "Zatr_Ogol"}), QStringList({"1|2006|12"}));
    EXPECT_EQ(rows("ProfOpis_1.db", {"Id_profil", "Opis_Lokal"}), QStringList({"1|hala"}));
    // Reference documents first, the user's own appended; old links follow their documents.
    EXPECT_EQ(rows("ZagrOpis.db", {"Id_ZagrOpis", "Nazwa"}),
              QStringList({"1|Karta pyłu", "2|Karta hałasu", "3|Moja karta"}));
    EXPECT_EQ(rows("ZagrOpisZagr.db", {"Id_ZagrOpis", "Id_Zagr"}), QStringList({"3|1", "1|21", "2|1"}));
    EXPECT_EQ(rows("KatZagrZagr.db", {"Id_Zagr", "Id_KatZagr"}), QStringList({"1|1"}));
    EXPECT_EQ(rows("Sugest.db", {"Title"}), QStringList({"Uwaga"}));
    EXPECT_TRUE(QFile::exists(store->DataDir + "/Asystent_1.dat"));

    // The previous data stay beside the target; the copy of the old data stays in tmp_61.
    const QStringList kept = QDir(folder.path()).entryList({"data_61_2*"}, QDir::Dirs);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(QFile::exists(folder.path() + "/" + kept.front() + "/poprzednie.txt"));
    EXPECT_FALSE(QFile::exists(store->DataDir + "/poprzednie.txt"));
    EXPECT_EQ(QDir(folder.path() + "/tmp_61").entryList(QDir::Dirs | QDir::NoDotAndDotDot).filter(".part"),
              QStringList());
    // The new limit kinds are in the program's list file.
    EXPECT_TRUE(QFile::exists(store->DataDir + "/NDS.txt"));

    EXPECT_EQ(errorFile(), droppedLines());
    EXPECT_EQ(sink.texts(), QStringList({conversionText(false)}));
}

TEST_F(ConversionFlow, ConvertsANamedFolderInPlaceKeepingItsOtherFiles)
{
    const QString named = folder.path() + "/Dane firmy";
    writeOlderEdition(named);
    // A table there that cannot be copied.
    QDir().mkpath(named + "/GroupProf_3.db");
    const auto before = folderSnapshot(named);
    ASSERT_TRUE(convert(named.split(' ')));
    EXPECT_EQ(rows("Firma.db", {"Nazwa"}, named), QStringList({"Zakład Łódź", "Huta"}));
    EXPECT_EQ(rows("Zagr_1.db", {"Id_gzagr", "Id_parent"}, named), QStringList({"1|0", "21|510"}));
    EXPECT_TRUE(QFile::exists(named + "/notatki.txt"));
    EXPECT_TRUE(QFile::exists(named + "/Asystent_1.dat"));
    const QStringList kept = QDir(folder.path()).entryList({"Dane firmy_2*"}, QDir::Dirs);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(folderSnapshot(folder.path() + "/" + kept.front()), before);
    // Every table an earlier edition could keep is looked for: those it never had are named as
    // such, a copy that failed as a failure.
    const QStringList lines = errorFile();
    EXPECT_TRUE(lines.contains("Tabela GroupProf_1.db nie istniała w danych wcześniejszej wersji programu."));
    EXPECT_TRUE(lines.contains("Tabela Karta_3.db nie istniała w danych wcześniejszej wersji programu."));
    EXPECT_FALSE(lines.contains("Tabela Zagr_1.db nie istniała w danych wcześniejszej wersji programu."));
    EXPECT_EQ(lines.filter("Przenoszenie pliku"),
              QStringList({"Błąd: Przenoszenie pliku GroupProf_3.db zakończone niepowodzeniem"}));
}

// On a program folder without data of its own the limits the converted hazards name have no
// list to go into: the run still ends, and its list says so.
TEST_F(ConversionFlow, ANamedFolderOnAProgramFolderWithoutDataOfItsOwnIsConverted)
{
    QDir(store->DataDir).removeRecursively();
    const QString named = folder.path() + "/Dane firmy";
    writeOlderEdition(named);
    ASSERT_TRUE(convert(named.split(' ')));
    EXPECT_EQ(rows("Firma.db", {"Nazwa"}, named), QStringList({"Zakład Łódź", "Huta"}));
    EXPECT_FALSE(QFileInfo::exists(store->DataDir));
    EXPECT_TRUE(errorFile().contains("Błąd: Nie zapisano wartości NDS w pliku " + store->DataDir
                                     + "/NDS.txt, folder danych programu nie istnieje"));
    EXPECT_EQ(sink.texts(), QStringList({conversionText(false)}));
}

// Boxes answered with their first button, each with the error list as it was on disk then.
class ListAtEveryBox : public MessageSink {
public:
    explicit ListAtEveryBox(const QString& file) : m_file(file), m_previous(installedMessageSink())
    {
        installMessageSink(this);
    }
    ~ListAtEveryBox() override { installMessageSink(m_previous); }

    MsgAnswer show(const MessageRequest& request) override
    {
        seen.append({request.text, QFile::exists(m_file) ? readWindowsTextLines(m_file) : QStringList()});
        return firstButton(request.buttons);
    }

    QList<QPair<QString, QStringList>> seen;

private:
    QString m_file;
    MessageSink* m_previous;
};

// The session may end while a box of the run waits for the user: what the list is to hold is on
// disk by then, the lines added after the swap too.
TEST_F(ConversionFlow, TheListIsOnRecordWhileABoxOfTheRunWaits)
{
    struct Case {
        const char* name;
        std::function<QStringList()> prepare; // answers the arguments
        QString box;
        QString lastLine;
    };
    const QString named = folder.path() + "/Dane firmy";
    const Case cases[] = {
        {"converted", [] { return QStringList(); }, conversionText(false), droppedLines().last()},
        {"a named folder without the program's data",
         [&] {
             QDir(store->DataDir).removeRecursively();
             writeOlderEdition(named);
             return named.split(' ');
         },
         conversionText(false),
         "Błąd: Nie zapisano wartości NDS w pliku " + store->DataDir + "/NDS.txt, folder danych programu nie istnieje"},
        {"a failed check",
         [this] {
             configure = [](TKonwersja& k) {
                 k.IntegrityCheck = [] { throw PlainError("Błąd sprawdzenia integralności"); };
             };
             return QStringList();
         },
         "Bazy danych są uszkodzone, nie można wykonać konwersji.", "Błąd sprawdzenia integralności"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(TKonwersja::ErrorListFile());
        const QStringList arguments = c.prepare();
        ListAtEveryBox boxes(TKonwersja::ErrorListFile());
        convert(arguments);
        ASSERT_EQ(boxes.seen.size(), 1);
        EXPECT_EQ(boxes.seen[0].first, c.box);
        EXPECT_EQ(boxes.seen[0].second.value(boxes.seen[0].second.size() - 1), c.lastLine);
    }
}

// An edition from before the neutral activity: its hazard tables have no parent column.
TEST_F(ConversionFlow, ConvertsAnEditionWhoseHazardTablesHaveNoParentColumn)
{
    QDir(oldFolder).removeRecursively();
    OldDataBuilder b(oldFolder);
    b.create("Firma.db", 11, 0, {"Wersja", "Konwersja"});
    b.row("Firma.db", {{"Nazwa", QString("Zakład")}});
    b.create("Zagr_0.db", 1, 0, {"Id_parent"});
    b.row("Zagr_0.db", {{"Nazwa", QString("Hałas")}, {"Id_gzagr", -1}, {"Id_pzp", -1}, {"Id_mop", -1}});
    b.create("Mop_1.db", 5, 1);
    b.row("Mop_1.db", {{"Id_premop", -1}, {"Nazwa", QString("Teren przedsiębiorstwa")}});
    b.row("Mop_1.db", {{"Id_premop", -1}, {"Nazwa", QString("Poza terenem przedsiębiorstwa")}});
    b.create("Pzp_1.db", 4, 1);
    b.row("Pzp_1.db", {{"Opis", QString("Cięcie")}});
    b.create("Zagr_1.db", 1, 1, {"Id_parent"});
    b.row("Zagr_1.db", {{"Id_gzagr", 1}, {"Id_pzp", 1}, {"Id_mop", 1}, {"Skutki_ludz", 4}});
    ASSERT_TRUE(convert());
    EXPECT_EQ(rows("Zagr_1.db", {"Id_gzagr", "Id_pzp", "Id_mop", "Id_parent", "Skutki_ludz"}),
              QStringList({"1|1|1|0|4"}));
    EXPECT_EQ(rows("Zagr_0.db", {"Nazwa", "Id_parent"}).value(0), "Hałas|0");
    EXPECT_EQ(errorFile(), QStringList());
}

// A kept folder that an earlier run, cut short, linked to the data in use is no backup and
// goes; a real copy stays.
TEST_F(ConversionFlow, AKeptFolderLinkedToTheDataInUseIsRemoved)
{
    const QString linked = store->DataDir + "_20250101-120000-000";
    const QString copied = store->DataDir + "_20250101-120000-001";
    for (const QString& kept : {linked, copied})
        QDir().mkpath(kept);
    std::filesystem::create_hard_link((store->DataDir + "/poprzednie.txt").toStdString(),
                                      (linked + "/poprzednie.txt").toStdString());
    ASSERT_TRUE(QFile::copy(store->DataDir + "/poprzednie.txt", copied + "/poprzednie.txt"));
    ASSERT_TRUE(convert());
    EXPECT_FALSE(QFileInfo::exists(linked));
    EXPECT_TRUE(QFileInfo::exists(copied + "/poprzednie.txt"));
}

// The check runs on its own thread; a box it shows is answered while the window waits for it.
TEST_F(ConversionFlow, ABoxOfTheCheckIsShownWhileTheWindowWaits)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    configure = [](TKonwersja& k) { k.IntegrityCheck = [] { showMessage("Uwaga sprawdzenia", "Informacja"); }; };
    const auto run = [this] {
        // A box nobody delivers would hold the run for good.
        alarm(60);
        const bool done = convert();
        std::_Exit(done && sink.texts().value(0) == "Uwaga sprawdzenia" ? 0 : 1);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
}

TEST_F(ConversionFlow, AMissingFolderOrCompanyTableEndsTheRunWithItsMessage)
{
    const QString missing = folder.path() + "/brak";
    ASSERT_FALSE(convert({missing}));
    EXPECT_EQ(sink.texts(), QStringList({"Nie udało się wykonać konwersji ze względu na brak katalogu źródłowego."}));
    EXPECT_EQ(errorFile(), QStringList({"Błąd: Ścieżka " + missing + " nie istnieje."}));

    sink.clear();
    QFile::remove(oldFolder + "/Firma.db");
    const auto target = folderSnapshot(store->DataDir);
    EXPECT_FALSE(convert());
    EXPECT_EQ(sink.texts(), QStringList());
    EXPECT_EQ(folderSnapshot(store->DataDir), target);
    // A run without lines leaves no list of an earlier run behind.
    EXPECT_FALSE(QFile::exists(folder.path() + "/ZivuzivedIzedev.txt"));
}

TEST_F(ConversionFlow, PhysicallyDamagedOldTablesStopBeforeAnythingIsConverted)
{
    QFile damaged(oldFolder + "/Zagr_1.db");
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray(4096, 'x'));
    damaged.close();
    const auto old = folderSnapshot(oldFolder);
    const auto target = folderSnapshot(store->DataDir);
    EXPECT_FALSE(convert());
    EXPECT_EQ(sink.texts(),
              QStringList({"Pliki baz danych są fizycznie uszkodzone, nie można wykonać konwersji.\n"
                           "Dokładniejsze informacje na temat błędów znajdują się w pliku raportF.txt"}));
    EXPECT_EQ(folderSnapshot(oldFolder), old);
    EXPECT_EQ(folderSnapshot(store->DataDir), target);
    EXPECT_TRUE(QFile::exists(folder.path() + "/raportF.txt"));
}

// Nothing of a failed or killed run may show: the old folder, the target and the limit file
// stay byte for byte, and the next run clears what was left and succeeds.
class BrokenRun : public ConversionFlow {
protected:
    void expectUntouched()
    {
        EXPECT_EQ(folderSnapshot(oldFolder), oldBefore);
        EXPECT_EQ(folderSnapshot(store->DataDir), targetBefore);
        EXPECT_EQ(QDir(folder.path()).entryList({"data_61_2*"}, QDir::Dirs), QStringList());
    }

    void expectRerunSucceeds()
    {
        configure = [](TKonwersja&) {};
        sink.clear();
        ASSERT_TRUE(convert());
        EXPECT_EQ(QDir(folder.path() + "/tmp_61").entryList({"*.part"}, QDir::Dirs), QStringList());
        EXPECT_FALSE(QFileInfo::exists(DataSetSwap::stagingFolderOf(store->DataDir)));
        EXPECT_EQ(rows("Firma.db", {"Nazwa"}), QStringList({"Zakład Łódź", "Huta"}));
    }

    // Runs the conversion and kills the process once the n-th table is written.
    void killedAfter(int n)
    {
        configure = [n](TKonwersja& k) {
            k.OnTableWritten = [n, written = 0](const QString&) mutable {
                if (++written == n)
                    std::raise(SIGKILL);
            };
        };
        convert();
        std::_Exit(0);
    }

    QMap<QString, QByteArray> oldBefore;
    QMap<QString, QByteArray> targetBefore;

    void SetUp() override
    {
        ConversionFlow::SetUp();
        oldBefore = folderSnapshot(oldFolder);
        targetBefore = folderSnapshot(store->DataDir);
    }
};

TEST_F(BrokenRun, AFailureMidCompanyOrInTheCheckChangesNothing)
{
    const std::function<void(TKonwersja&)> failures[] = {
        [](TKonwersja& k) {
            k.OnTableWritten = [](const QString& table) {
                if (table == "Prof_2.db")
                    throw Exception("Błąd zapisu: brak miejsca na dysku");
            };
        },
        [](TKonwersja& k) { k.IntegrityCheck = [] { throw PlainError("Błąd sprawdzenia integralności"); }; },
        // A failure of no converter, right before the swap, ends the run as well.
        [](TKonwersja& k) {
            k.OnSwap = [](bool swapped) {
                if (!swapped)
                    throw Exception("Błąd: zamiana przerwana");
            };
        },
    };
    const QString lines[] = {"Błąd zapisu: brak miejsca na dysku", "Błąd sprawdzenia integralności",
                             "Błąd: zamiana przerwana"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        sink.clear();
        configure = failures[i];
        EXPECT_FALSE(convert());
        EXPECT_EQ(sink.texts(), QStringList({"Bazy danych są uszkodzone, nie można wykonać konwersji."}));
        EXPECT_EQ(errorFile().mid(errorFile().size() - 1), QStringList({lines[i]}));
        expectUntouched();
        EXPECT_EQ(QDir(folder.path() + "/tmp_61").entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
        EXPECT_FALSE(QFileInfo::exists(DataSetSwap::stagingFolderOf(store->DataDir)));
    }
    expectRerunSucceeds();
}

// The staged tables are written without a sync per commit, so a file that cannot be made
// durable before the swap must stop the run.
TEST_F(BrokenRun, AStagingFileThatCannotBeSyncedChangesNothing)
{
    QString unsynced;
    configure = [&unsynced](TKonwersja& k) {
        k.OnTableWritten = [&k, &unsynced](const QString& table) {
            if (table != "Firma.db")
                return;
            unsynced = k.StagingDir + "/Zniknal.db";
            QFile::link(k.StagingDir + "/brak", unsynced);
        };
    };
    EXPECT_FALSE(convert());
    EXPECT_EQ(sink.texts(), QStringList({"Bazy danych są uszkodzone, nie można wykonać konwersji."}));
    ASSERT_FALSE(unsynced.isEmpty());
    EXPECT_TRUE(errorFile().last().startsWith("Nie można zapisać na dysku " + unsynced + ": "))
        << errorFile().last().toStdString();
    expectUntouched();
    EXPECT_FALSE(QFileInfo::exists(DataSetSwap::stagingFolderOf(store->DataDir)));
    expectRerunSucceeds();
}

// Killed on either side of the swap, the target holds the whole old set or the whole new
// one, marked converted with the limit values its hazards name; the previous set is kept
// only once it is no longer in use.
TEST_F(BrokenRun, AKilledSwapLeavesTheOldSetOrTheWholeNewOne)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    for (bool killedSwapped : {false, true}) {
        SCOPED_TRACE(killedSwapped ? "after the swap" : "before the swap");
        QFile::remove(folder.path() + "/ZivuzivedIzedev.txt");
        configure = [killedSwapped](TKonwersja& k) {
            k.OnSwap = [killedSwapped](bool swapped) {
                if (swapped == killedSwapped)
                    std::raise(SIGKILL);
            };
        };
        EXPECT_EXIT((convert(), std::_Exit(0)), ::testing::KilledBySignal(SIGKILL), "");
        // As the next start of either program does.
        DataSetSwap::recover(store->DataDir);
        if (!killedSwapped) {
            expectUntouched();
            continue;
        }
        EXPECT_EQ(rows("Firma.db", {"Nazwa", "Konwersja"}), QStringList({"Zakład Łódź|1", "Huta|1"}));
        // What the converted data lack is on record though the run never came to its end.
        EXPECT_EQ(errorFile(), droppedLines());
        QFile limits(store->DataDir + "/NDS.txt");
        EXPECT_TRUE(limits.open(QIODevice::ReadOnly) && limits.readAll().contains(";NDN40;"));
        const QStringList kept = QDir(folder.path()).entryList({"data_61_2*"}, QDir::Dirs);
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(folderSnapshot(folder.path() + "/" + kept.front()), targetBefore);
    }
}

TEST_F(BrokenRun, AKilledRunChangesNothing)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    for (int killAt : {1, 12, 40}) {
        SCOPED_TRACE(killAt);
        EXPECT_EXIT(killedAfter(killAt), ::testing::KilledBySignal(SIGKILL), "");
        expectUntouched();
    }
    expectRerunSucceeds();
}

} // namespace
