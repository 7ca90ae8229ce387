/*
 * Checks the assistant that leads a user through the program's steps: which step comes next, how
 * the steps are listed, and what is remembered about their use. A step counts as done when its
 * table in the data folder has rows, so the tests create, empty and replace tables and then load
 * again. Use counts live in a text file of their own for each data set. The later tests go through
 * RefreshSteps, which reloads the steps and refills the grid, and check that changes made outside
 * the assistant are noticed.
 */
#include "shell/Asystent.h"
#include "components/DrawGridEx.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "shell/Archives.h"
#include "shell/Fennix.h"
#include "tests/shell/ShellFixture.h"

#include <QDirIterator>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>

class AssistantSteps : public ShellFixture {
protected:
    // A table of one column in the data folder, with rows rows.
    void makeTable(const QString& name, int rows)
    {
        TTable table;
        table.SetDirectory(store->DataDir);
        table.SetTableName(name);
        table.FieldDefs = {{"Id", ftInteger, 0, false}};
        table.CreateTable();
        table.Open();
        for (int i = 0; i < rows; ++i) {
            table.Append();
            table.FieldByName("Id")->SetAsInteger(i + 1);
            table.Post();
        }
        table.Close();
    }

    // Fills a grid with the steps and turns each row back into a step index by comparing the
    // pointer in the cell with the steps' addresses. A row pointing at no step is left out of the
    // result, so a stale pointer shows up as a missing index.
    QList<int> order(TAsystent_Tab& steps)
    {
        TDrawGridEx grid;
        grid.FSetColCount(1);
        grid.FSetFixedRows(0);
        grid.FSetFixedCols(0);
        grid.Loaded();
        steps.FillGrid(&grid);
        QList<int> indexes;
        for (int row = 0; row < grid.RowCount(); ++row) {
            for (int i = 0; i < TAsystent_Tab::StepCount; ++i) {
                if (grid.FGetCell(0, row)->Data == steps.Step(i))
                    indexes.append(i);
            }
        }
        return indexes;
    }

    // Sets the times of the data folder and its files seconds back, as files last written long ago.
    void age(int seconds)
    {
        // The two entries are the access and the modification time, both set to the same moment.
        const timespec then[2] = {{std::time(nullptr) - seconds, 0}, {std::time(nullptr) - seconds, 0}};
        QDirIterator files(store->DataDir, QDir::Files);
        while (files.hasNext())
            ::utimensat(AT_FDCWD, QFile::encodeName(files.next()).constData(), then, 0);
        ::utimensat(AT_FDCWD, QFile::encodeName(store->DataDir).constData(), then, 0);
    }

    TDrawGridEx* listGrid()
    {
        // The fixture keeps the grid alive for the test; a second call would destroy the first
        // grid.
        grid = std::make_unique<TDrawGridEx>();
        grid->FSetColCount(1);
        grid->FSetFixedRows(0);
        grid->FSetFixedCols(0);
        grid->Loaded();
        return grid.get();
    }

    // The index of the next step after a refresh; -1 for none.
    static int nextAfterRefresh(TAsystent_Tab& steps, TDrawGridEx* list, int id)
    {
        // The returned pointer is turned into an index at once, as a later refresh may replace the
        // steps it points to.
        const TAsystentData* next = TView_Fennix::RefreshSteps(steps, list, id);
        for (int i = 0; i < TAsystent_Tab::StepCount; ++i) {
            if (steps.Step(i) == next)
                return i;
        }
        return -1;
    }

    std::unique_ptr<TDrawGridEx> grid;

    static QList<int> range(int from, int to)
    {
        // Both ends are included: range(2, 4) gives 2, 3 and 4.
        QList<int> values;
        for (int i = from; i <= to; ++i)
            values.append(i);
        return values;
    }
};

TEST_F(AssistantSteps, NextStepAndListOrderFollowTheTablesWithRows)
{
    const int id = addFirm("Zakład");
    TAsystent_Tab steps;
    steps.Load(id);
    // The next step, here 1, is left out of the list. The open steps come first, and the done
    // ones, so far only 0, go to the end.
    EXPECT_EQ(order(steps), range(2, 18) + QList<int>{0});
    EXPECT_EQ(steps.GetNextStep()->Name, "Miejsca i obszary przedsiębiorstwa");

    // An empty table is not done; tables with a row are.
    makeTable("Mop_" + QString::number(id) + ".db", 0);
    steps.Load(id);
    steps.RunTests();
    EXPECT_EQ(steps.GetNextStep(), steps.Step(1));
    for (const char* base : {"Mop_", "Pzp_", "Zagr_", "MopPzpProf_", "Rejestr_", "Dzkor_"}) {
        // The table for Mop_ already exists without rows and is removed so that it can be created
        // again. For the other names there is nothing to remove.
        QFile::remove(store->DataDir + "/" + base + QString::number(id) + ".db");
        makeTable(base + QString::number(id) + ".db", 1);
    }
    steps.Load(id);
    // The six tables complete steps 1 to 5 and 7. Step 6 is now the next one and therefore
    // missing, and the done steps follow the open ones in their own order.
    EXPECT_EQ(order(steps), range(8, 18) + range(0, 5) + QList<int>{7});
    EXPECT_EQ(steps.GetNextStep()->Name, "Szacowanie ryzyka dla profilu pracy");
    EXPECT_EQ(steps.GetHint(steps.Step(0)),
              "'Dodanie lub wybór przedsiębiorstwa'\nCzęstość używania: bardzo rzadko\nOstatnie uruchomienie: brak"
              "\nKrok wykonany");
    EXPECT_EQ(steps.GetHint(nullptr), "");
}

TEST_F(AssistantSteps, FrequencyAndLastUseWords)
{
    TAsystent_Tab steps;
    steps.Load(addFirm("Zakład"));
    // Step 0 is given 10 launches before the counts of step 1 are tried against it, from 0 up to
    // the same 10.
    steps.Step(0)->CountLaunch = 10;
    const struct {
        int count;
        const char* word;
    } frequencies[] = {{0, "bardzo rzadko"},     {1, "bardzo rzadko"}, {2, "rzadko"},        {3, "rzadko"},
                       {5, "od czasu do czasu"}, {7, "często"},        {8, "bardzo często"}, {10, "bardzo często"}};
    for (const auto& c : frequencies) {
        SCOPED_TRACE(c.count);
        steps.Step(1)->CountLaunch = c.count;
        EXPECT_EQ(steps.GetFrequencyText(steps.Step(1)), QString::fromUtf8(c.word));
    }
    // Times are counted in days, so the half stands for noon.
    const double now = 45000.5;
    const struct {
        // The age picks the widest fitting wording: 29 days are 4 full weeks, 731 days 2 full
        // years. The last entry puts LastLaunch at 0, and 45000.5 days come to 123 years.
        double daysAgo;
        const char* words;
    } uses[] = {{0, "dziś"},
                {1, "wczoraj"},
                {2, "przedwczoraj"},
                {4, "w tym tygodniu"},
                {8, "w poprzednim tygodniu"},
                {29, "4 tygodnie temu"},
                {31, "1 m-sc temu"},
                {95, "w poprzednim kwartale"},
                {183, "pół roku temu"},
                {366, "rok temu"},
                {731, "2 lat temu"},
                {now, "123 lat temu"}};
    TAsystentData* step = steps.Step(2);
    step->CountLaunch = 1;
    for (const auto& c : uses) {
        SCOPED_TRACE(c.daysAgo);
        step->LastLaunch = now - c.daysAgo;
        EXPECT_EQ(steps.LastLaunchText(step, now), QString::fromUtf8(c.words));
    }
    // Without a launch the answer is brak, even though LastLaunch still holds a time.
    step->CountLaunch = 0;
    EXPECT_EQ(steps.LastLaunchText(step, now), "brak");
}

TEST_F(AssistantSteps, CountsSurviveAReloadAndReadEitherSeparator)
{
    const int id = addFirm("Zakład");
    const QString file = TAsystent_Tab::CountFile(store->DataDir, id);
    // The first section has a comma in its number, the second a count that is no number. The comma
    // must be read as a decimal separator and the bad count as 0.
    writeFile(file, "[Quest_3]\r\nCountLaunch=4\r\nLastLaunch=45000,25\r\n[Quest_4]\r\nCountLaunch=zepsute\r\n");
    TAsystent_Tab steps;
    steps.Load(id);
    EXPECT_EQ(steps.Step(3)->CountLaunch, 4);
    EXPECT_DOUBLE_EQ(steps.Step(3)->LastLaunch, 45000.25);
    EXPECT_EQ(steps.Step(4)->CountLaunch, 0);
    // A use started while the window stays open is kept through the next refresh.
    ++steps.Step(5)->CountLaunch;
    // This use is so far only in memory; the Load that follows must not lose it to the older state
    // in the file.
    steps.Step(5)->LastLaunch = 45001.5;
    steps.Load(id);
    EXPECT_EQ(steps.Step(5)->CountLaunch, 1);
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(saved.readAll());
    // LastLaunch was changed after the first Load, so the second one has written it, and with a
    // point, whatever separator the file used before.
    EXPECT_TRUE(text.contains("45001.5")) << text.toStdString();
    EXPECT_FALSE(text.contains("45001,5"));

    // The clipboard set keeps counts of its own.
    store->SetDataMode(1);
    QDir().mkpath(store->ClipBoardDir);
    TAsystent_Tab other;
    other.Load(id);
    // The use of step 5 was recorded in the data set, so the same firm id must show none in the
    // clipboard set.
    EXPECT_EQ(other.Step(5)->CountLaunch, 0);
    store->SetDataMode(2);
}

TEST_F(AssistantSteps, ATableThatCannotBeReadCountsAsNotDoneAndTheListKeepsLiveSteps)
{
    const int id = addFirm("Zakład");
    TAsystent_Tab steps;
    TDrawGridEx grid;
    grid.FSetColCount(1);
    grid.FSetFixedRows(0);
    grid.FSetFixedCols(0);
    grid.Loaded();
    // This first refresh fills the grid with pointers to the steps of that load, which the second
    // refresh must replace.
    TView_Fennix::RefreshSteps(steps, &grid, id);
    // The content is no table at all, so opening it fails. The refresh has to treat that as a step
    // not done and must not pass the error on.
    writeFile(store->DataDir + "/Mop_" + QString::number(id) + ".DB", QByteArray(8192, 'x'));
    TAsystentData* next = nullptr;
    EXPECT_NO_THROW(next = TView_Fennix::RefreshSteps(steps, &grid, id));
    EXPECT_EQ(next, steps.Step(1));
    // Every row points at a step of the load just made, whose hint a hover reads.
    ASSERT_EQ(grid.RowCount(), TAsystent_Tab::StepCount - 1);
    for (int row = 0; row < grid.RowCount(); ++row) {
        // The cell holds an untyped pointer, so it is first matched against the current steps and
        // only then used for the hint.
        auto* step = static_cast<TAsystentData*>(grid.FGetCell(0, row)->Data);
        bool current = false;
        for (int i = 0; i < TAsystent_Tab::StepCount; ++i)
            current = current || step == steps.Step(i);
        EXPECT_TRUE(current) << row;
        EXPECT_TRUE(steps.GetHint(step).startsWith("'" + step->Name + "'")) << row;
    }
}

TEST_F(AssistantSteps, ARefreshShowsRowsAndCountsChangedElsewhere)
{
    const int id = addFirm("Zakład");
    const QString mop = "Mop_" + QString::number(id) + ".db";
    // One row makes step 1 done, which leaves step 2 as the next.
    makeTable(mop, 1);
    writeFile(TAsystent_Tab::CountFile(store->DataDir, id), "[Quest_2]\r\nCountLaunch=3\r\n");
    // The times are put into the past, and each later change gets a smaller age. The files thus
    // look as if they were changed at separate moments, without the test having to wait.
    age(60);
    TAsystent_Tab steps;
    TDrawGridEx* list = listGrid();
    EXPECT_EQ(nextAfterRefresh(steps, list, id), 2);
    EXPECT_EQ(steps.Step(2)->CountLaunch, 3);

    // Another connection empties the table: the next refresh shows the step not done.
    TTable other;
    other.SetDirectory(store->DataDir);
    other.SetTableName(mop);
    other.Open();
    other.First();
    // Deleting the only row leaves the file in place but empty, and step 1 is open again.
    other.Delete();
    other.Close();
    age(50);
    EXPECT_EQ(nextAfterRefresh(steps, list, id), 1);

    // Another program writes the counts in place, the folder's entries left as they were.
    writeFile(TAsystent_Tab::CountFile(store->DataDir, id), "[Quest_2]\r\nCountLaunch=12\r\n");
    age(40);
    TView_Fennix::RefreshSteps(steps, list, id);
    // The count must come from the file as it is now, not from the 3 read by the first refresh.
    EXPECT_EQ(steps.Step(2)->CountLaunch, 12);
}

TEST_F(AssistantSteps, ARefreshShowsADataSetSwitchedOrRestored)
{
    const int id = addFirm("Zakład");
    const QString mop = "Mop_" + QString::number(id) + ".db";
    makeTable(mop, 0);
    const QString archive = folder.file("dane.zip");
    // The archive is made while the table is empty, and the table is then replaced by one with a
    // row. The next step therefore tells which state is in use: 1 for the archived one, 2 for the
    // present one.
    ASSERT_EQ(writeDataArchive(store->DataDir, archive), "");
    QFile::remove(store->DataDir + "/" + mop);
    makeTable(mop, 1);
    age(60);
    TAsystent_Tab steps;
    TDrawGridEx* list = listGrid();
    EXPECT_EQ(nextAfterRefresh(steps, list, id), 2);

    // The clipboard set holds no tables; back in the data set its rows show again.
    store->SetDataMode(1);
    QDir().mkpath(store->ClipBoardDir);
    // Without any tables not even the firm is found, so the assistant starts over at step 0.
    EXPECT_EQ(nextAfterRefresh(steps, list, id), 0);
    store->SetDataMode(2);
    EXPECT_EQ(nextAfterRefresh(steps, list, id), 2);

    // A restore into the set in use brings back the empty table.
    ASSERT_EQ(restoreDataArchive(archive, store->DataDir), "");
    // Tells the store that the files under it were exchanged, before the next refresh looks at
    // them.
    store->DataSetReplaced();
    age(30);
    EXPECT_EQ(nextAfterRefresh(steps, list, id), 1);
}
