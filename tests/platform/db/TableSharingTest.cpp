/*
 * Checks what several sessions on one table file see of each other's work: within one thread,
 * across two threads, and beside plain SQLite connections that stand in for other programs. Every
 * test starts from the 1000 rows of SetUp, whose key, name and Id_mop all follow from one counter,
 * so expected values can be worked out by hand. Two helpers bend the surroundings. FullJournalDisk
 * makes journal writes fail on demand, and OtherProgram locks, changes or counts rows without
 * going through the table classes. The last tests cover TableReadScope, under which a thread may
 * keep a read open between calls and has to give it up when others need the file.
 */
#include "tests/platform/db/TableTestSupport.h"

#include "platform/system/Exception.h"

#include <QCollator>
#include <QDir>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// A file system that answers "disk full" to writes of rollback journals while switched on,
// installed as SQLite's default for the connections opened meanwhile.
class FullJournalDisk {
public:
    // Copies the current default file system and replaces only its open function and file size, so
    // path handling, deletion and the rest stay those of the real one. The copy needs a name of
    // its own, and the final 1 makes it the default for connections that name no file system.
    FullJournalDisk()
    {
        s_real = sqlite3_vfs_find(nullptr);
        m_vfs = *s_real;
        m_vfs.zName = "full-journal-disk";
        // SQLite allocates this many bytes for each file it opens. The block holds our File first
        // and the real system's file object right behind it, so both sizes have to be counted.
        m_vfs.szOsFile = int(sizeof(File)) + s_real->szOsFile;
        m_vfs.xOpen = open;
        sqlite3_vfs_register(&m_vfs, 1);
    }
    // Puts the real file system back as the default. The switch is static and would outlive the
    // object, so it is cleared here for the next test.
    ~FullJournalDisk()
    {
        sqlite3_vfs_unregister(&m_vfs);
        sqlite3_vfs_register(s_real, 1);
        s_full = false;
    }
    static void setFull(bool on) { s_full = on; }

private:
    // SQLite handles it as a plain sqlite3_file, which works only while base stays the first
    // member. The real pointer leads to the object placed behind this struct in the same
    // allocation, so nothing has to be freed separately.
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
        bool journal;
    };

    static sqlite3_file* real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

    // Opens the real file in the space behind our own header and notes whether SQLite asked for a
    // main rollback journal.
    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
    {
        File* own = reinterpret_cast<File*>(file);
        own->real = reinterpret_cast<sqlite3_file*>(own + 1);
        own->journal = flags & SQLITE_OPEN_MAIN_JOURNAL;
        const int rc = s_real->xOpen(s_real, name, own->real, flags, outFlags);
        // SQLite calls xClose after an open, even a failed one, whenever pMethods is set. Ours is
        // therefore set only if the real open set its own, as close would otherwise call through a
        // null table.
        own->base.pMethods = own->real->pMethods ? &s_methods : nullptr;
        return rc;
    }
    static int close(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
    static int read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset)
    {
        return real(f)->pMethods->xRead(real(f), data, amount, offset);
    }
    // Refuses writes to the journal alone. Writes to the table file still pass, so the failure
    // strikes while SQLite is saving old page contents, before it may change the page itself.
    static int write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset)
    {
        if (s_full && reinterpret_cast<File*>(f)->journal)
            return SQLITE_FULL;
        return real(f)->pMethods->xWrite(real(f), data, amount, offset);
    }
    static int truncate(sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
    static int sync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
    static int fileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
    static int lock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
    static int unlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
    static int reserved(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
    static int control(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
    static int sectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
    static int characteristics(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }

    // Static because the file callbacks receive a file pointer and no pointer to the
    // FullJournalDisk object. This also means that two such objects must not be alive together.
    static inline sqlite3_vfs* s_real = nullptr;
    static inline bool s_full = false;
    // Version 1 of the method table ends with the device characteristics. The shared memory and
    // mapping entries belong to later versions and stay null, so the order of the first thirteen
    // entries must match SQLite's struct.
    static inline const sqlite3_io_methods s_methods = {
        1,          close,           read,    write,   truncate, sync,    fileSize, lock,   unlock, reserved, control,
        sectorSize, characteristics, nullptr, nullptr, nullptr,  nullptr, nullptr,  nullptr};
    sqlite3_vfs m_vfs;
};

} // namespace

// Several sessions on one file in one thread, as the sessions of one operation use it.
class TableSharingTest : public ::testing::Test, public TableFolder {
protected:
    // Fills the default table with keys 1 to 1000, where the name is the key as text and Id_mop is
    // its last digit. Each digit from 0 to 9 thus has exactly 100 rows, and larger values such as
    // 77 or 42 are free to mark the rows a test writes.
    void SetUp() override
    {
        auto t = create();
        TableTransaction transaction(*t);
        for (int i = 1; i <= 1000; ++i)
            add(*t, QString::number(i), i % 10);
        transaction.Commit();
    }
};

TEST_F(TableSharingTest, WriterPostsWhileAnotherSessionWalks)
{
    // Asks for the file in a different letter case and read-only, so both sessions reach the same
    // table by different spellings.
    auto reader = table("osoba_1.DB", true);
    reader->Open();
    auto writer = table();
    writer->Open();
    reader->First();
    for (int i = 0; i < 10; ++i)
        reader->Next();
    EXPECT_EQ(reader->FieldByName("Id_osoba")->AsInteger(), 11);
    // Row 12 is the one the reader comes to next. A reader that had fetched rows ahead must still
    // show the new name, not the one it read before the post.
    ASSERT_TRUE(writer->Locate("Id_osoba", 12));
    writer->Edit();
    writer->FieldByName("Nazwa")->SetAsString("zmieniony");
    writer->Post();
    writer->Append();
    writer->FieldByName("Nazwa")->SetAsString("nowy");
    writer->Post();
    reader->Next();
    EXPECT_EQ(reader->FieldByName("Nazwa")->AsString(), "zmieniony");
    EXPECT_EQ(reader->RecordCount(), 1001);
    reader->Last();
    EXPECT_EQ(reader->FieldByName("Nazwa")->AsString(), "nowy");
}

TEST_F(TableSharingTest, DeletedRowIsSkippedByAnotherSession)
{
    auto reader = table();
    reader->Open();
    auto writer = table();
    writer->Open();
    reader->First();
    // The reader stands on row 1, so the deleted row is exactly its next one and the move has to
    // land on 3.
    ASSERT_TRUE(writer->Locate("Id_osoba", 2));
    writer->Delete();
    reader->Next();
    EXPECT_EQ(reader->FieldByName("Id_osoba")->AsInteger(), 3);
    EXPECT_EQ(reader->RecordCount(), 999);
}

TEST_F(TableSharingTest, BulkTransactionDoesNotBlockReaders)
{
    auto writer = table();
    writer->Open();
    auto reader = table();
    reader->Open();
    {
        TableTransaction transaction(*writer);
        for (int i = 0; i < 2000; ++i)
            add(*writer, QString("bulk %1").arg(i), 99);
        // The reader is used in the middle of the open transaction: it must neither wait for the
        // writer, which would hang this single thread, nor count the 2000 uncommitted rows. They
        // appear at once after Commit, giving 3000.
        reader->First();
        EXPECT_EQ(reader->RecordCount(), 1000);
        transaction.Commit();
    }
    EXPECT_EQ(reader->RecordCount(), 3000);
}

TEST_F(TableSharingTest, FailedBulkWorkIsRolledBackWhole)
{
    auto t = table();
    t->Open();
    try {
        TableTransaction transaction(*t);
        for (int i = 0; i < 50; ++i)
            add(*t, "x", 77);
        // Leaves the block without Commit, so it is the destructor of the transaction that has to
        // undo the 50 rows.
        throw Exception("przerwane");
    } catch (const Exception&) {
    }
    t->SetFilter("Id_mop = 77");
    t->SetFiltered(true);
    EXPECT_EQ(t->RecordCount(), 0);
    t->SetFiltered(false);
    EXPECT_EQ(t->RecordCount(), 1000);
}

TEST_F(TableSharingTest, WritesAfterSQLiteRolledTheTransactionBackAreRefused)
{
    // Stands before the tables because SQLite picks the default file system when a connection is
    // opened. A table opened earlier would keep writing through the real one.
    FullJournalDisk disk;
    auto t = table();
    t->Open();
    {
        TableTransaction transaction(*t);
        ASSERT_TRUE(t->Locate("Id_osoba", 1));
        t->Edit();
        t->FieldByName("Id_mop")->SetAsInteger(77);
        t->Post();
        FullJournalDisk::setFull(true);
        // Row 900 lies far from row 1, so the edit touches a page that is not in the journal yet
        // and forces a journal write, which now fails. SQLite answers a full disk by rolling back
        // the whole transaction, the edit of row 1 included.
        ASSERT_TRUE(t->Locate("Id_osoba", 900));
        t->Edit();
        t->FieldByName("Id_mop")->SetAsInteger(77);
        EXPECT_THROW(t->Post(), Exception);
        t->Cancel();
        // The disk works again from here on, so the refusals below can come only from the lost
        // transaction. Without them the later writes would be stored one by one, outside any
        // transaction, and survive although the work as a whole failed.
        FullJournalDisk::setFull(false);
        EXPECT_THROW(add(*t, "po awarii", 77), Exception);
        // The failed post leaves the new row pending, and it has to be dropped before Delete can
        // be tried on a stored row.
        t->Cancel();
        EXPECT_THROW(t->Delete(), Exception);
        EXPECT_THROW(transaction.Commit(), Exception);
    }
    auto check = table();
    check->Open();
    check->SetFilter("Id_mop = 77");
    check->SetFiltered(true);
    EXPECT_EQ(check->RecordCount(), 0);
    check->SetFiltered(false);
    EXPECT_EQ(check->RecordCount(), 1000);
    // Once the broken transaction object is gone, the same session must be able to write again.
    add(*t, "potem", 5);
    EXPECT_EQ(check->RecordCount(), 1001);
}

TEST_F(TableSharingTest, SecondaryOrderAndRange)
{
    auto t = table();
    t->Open();
    t->SetIndexFieldNames("Id_mop;Id_osoba");
    t->First();
    EXPECT_EQ(t->FieldByName("Id_mop")->AsInteger(), 0);
    // Key 10 is the smallest whose last digit is 0, so it leads the order by Id_mop and then by
    // key.
    EXPECT_EQ(t->FieldByName("Id_osoba")->AsInteger(), 10);
    int walked = 0;
    int lastMop = -1, lastKey = 0;
    for (; !t->Eof(); t->Next(), ++walked) {
        const int mop = t->FieldByName("Id_mop")->AsInteger();
        const int key = t->FieldByName("Id_osoba")->AsInteger();
        ASSERT_TRUE(mop > lastMop || (mop == lastMop && key > lastKey));
        lastMop = mop;
        lastKey = key;
    }
    EXPECT_EQ(walked, 1000);
    // The key lists one value per index column: Id_mop 3 and Id_osoba 13. The next row of the same
    // group is 23.
    EXPECT_TRUE(t->FindKey({3, 13}));
    EXPECT_EQ(t->FieldByName("Nazwa")->AsString(), "13");
    t->Next();
    EXPECT_EQ(t->FieldByName("Id_osoba")->AsInteger(), 23);
    // Bounds on the first index column alone take in whole groups at both ends: 100 rows each for
    // 4 and 5, from key 4 to key 995.
    t->SetRange({4}, {5});
    EXPECT_EQ(t->RecordCount(), 200);
    t->First();
    EXPECT_EQ(t->FieldByName("Id_osoba")->AsInteger(), 4);
    t->Last();
    EXPECT_EQ(t->FieldByName("Id_osoba")->AsInteger(), 995);
    t->CancelRange();
    EXPECT_EQ(t->RecordCount(), 1000);
    // An empty list returns to the order of the primary key, so the bounds now mean Id_osoba. Both
    // ends count, hence 11 rows from 10 to 20.
    t->SetIndexFieldNames("");
    t->SetRange({10}, {20});
    EXPECT_EQ(t->RecordCount(), 11);
}

TEST_F(TableSharingTest, TextOrderIsPolish)
{
    auto t = create("Mop_1.db");
    for (const char* name : {"Żaba", "Łąka", "Lis", "Ćma", "Cyna"})
        add(*t, QString::fromUtf8(name), 1);
    t->SetIndexFieldNames("Nazwa");
    // Plain code point order would give Cyna, Lis, Ćma, Łąka, Żaba, as the accented letters come
    // after all of ASCII. Polish order puts Ć right after C and Ł right after L.
    EXPECT_EQ(names(*t).join(' '), QString::fromUtf8("Cyna Ćma Lis Łąka Żaba"));
}

TEST_F(TableSharingTest, ChangeByAnotherProgramIsSeenOnRepositioning)
{
    auto t = table();
    t->Open();
    t->First();
    EXPECT_EQ(t->FieldByName("Nazwa")->AsString(), "1");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(t->FilePath().toUtf8().constData(), &other), SQLITE_OK);
    // Changes the row the table stands on and deletes the one after it, behind the session's back.
    ASSERT_EQ(sqlite3_exec(
                  other, "UPDATE records SET Nazwa = 'obcy' WHERE Id_osoba = 1; DELETE FROM records WHERE Id_osoba = 2",
                  nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    EXPECT_EQ(t->RecordCount(), 999);
    t->First();
    EXPECT_EQ(t->FieldByName("Nazwa")->AsString(), "obcy");
    t->Next();
    EXPECT_EQ(t->FieldByName("Id_osoba")->AsInteger(), 3);
    EXPECT_TRUE(t->Locate("Id_osoba", 1));
}

TEST_F(TableSharingTest, NoStatementHoldsTheFileBetweenMoves)
{
    auto reader = table();
    reader->Open();
    reader->First();
    reader->Next();
    // An exclusive lock succeeds only when no reader holds the file.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(reader->FilePath().toUtf8().constData(), &other), SQLITE_OK);
    // The connection has no busy timeout, so a read left open by First or Next would show up at
    // once as a busy error.
    EXPECT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
}

TEST_F(TableSharingTest, RefreshReadsTheCurrentRowAgain)
{
    auto reader = table();
    reader->Open();
    auto writer = table();
    writer->Open();
    ASSERT_TRUE(reader->Locate("Id_osoba", 5));
    ASSERT_TRUE(writer->Locate("Id_osoba", 5));
    writer->Edit();
    writer->FieldByName("Nazwa")->SetAsString("piec");
    writer->Post();
    reader->Refresh();
    EXPECT_EQ(reader->FieldByName("Nazwa")->AsString(), "piec");
    writer->Delete();
    // The current row is gone by now, so Refresh has to settle on the following key, 6.
    reader->Refresh();
    EXPECT_EQ(reader->FieldByName("Id_osoba")->AsInteger(), 6);
}

TEST_F(TableSharingTest, ExclusiveUseLeavesNoJournalAfterClosing)
{
    auto t = table();
    t->SetExclusive(true);
    t->Open();
    add(*t, "x", 1);
    t->Close();
    // Hidden files are listed too, so that no leftover beside the table can go unnoticed.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Osoba_1.db"});
}

TEST_F(TableSharingTest, WorkerThreadWritesWhileThisThreadReads)
{
    std::atomic<bool> failed{false};
    std::thread worker([&] {
        try {
            auto writer = table();
            writer->Open();
            for (int batch = 0; batch < 5; ++batch) {
                TableTransaction transaction(*writer);
                for (int i = 0; i < 200; ++i)
                    add(*writer, "watek", 50);
                transaction.Commit();
            }
        } catch (...) {
            failed = true;
        }
    });
    int lastCount = 1000;
    for (int i = 0; i < 20; ++i) {
        auto reader = table("Osoba_1.db", true);
        reader->Open();
        const int count = reader->RecordCount();
        // Batches appear whole and rows are not removed, so a later count cannot be smaller. An
        // EXPECT is used because an ASSERT would return before the join and destroy a running
        // thread, which terminates the program.
        EXPECT_GE(count, lastCount);
        lastCount = count;
        int walked = 0;
        // The walk stops after 300 rows, enough to read over several moves while the worker
        // commits.
        for (reader->First(); !reader->Eof() && walked < 300; reader->Next())
            ++walked;
    }
    worker.join();
    EXPECT_FALSE(failed);
    auto reader = table();
    reader->Open();
    EXPECT_EQ(reader->RecordCount(), 2000);
}

TEST_F(TableSharingTest, TextOrderHoldsAcrossPages)
{
    auto t = table();
    t->Open();
    t->SetIndexFieldNames("Nazwa");
    QCollator collator(QLocale(QLocale::Polish, QLocale::Poland));
    QString previous;
    int walked = 0;
    for (t->First(); !t->Eof(); t->Next(), ++walked) {
        const QString name = t->FieldByName("Nazwa")->AsString();
        if (walked > 0) {
            ASSERT_LE(collator.compare(previous, name), 0) << previous.toStdString() << " " << name.toStdString();
        }
        previous = name;
    }
    EXPECT_EQ(walked, 1000);
    // In text order "500" is followed directly by "501", since no four-digit name starting with
    // 500 exists among 1 to 1000.
    EXPECT_TRUE(t->FindKey({"500"}));
    t->Next();
    EXPECT_EQ(t->FieldByName("Nazwa")->AsString(), "501");
}

namespace {

// Another program's connection to a table file.
struct OtherProgram {
    sqlite3* db = nullptr;
    // With the default of 0 ms a locked file is reported at once. A positive value lets SQLite
    // retry for that long.
    explicit OtherProgram(const QString& path, int busyMs = 0)
    {
        sqlite3_open(path.toUtf8().constData(), &db);
        sqlite3_busy_timeout(db, busyMs);
    }
    ~OtherProgram() { sqlite3_close(db); }
    int run(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
    // Returns -1 when no row comes back, for example because the file is locked. If preparing
    // already fails, the statement stays null, which SQLite's step rejects with an error and
    // finalize ignores.
    int count(const char* where)
    {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, (QByteArray("SELECT count(*) FROM records WHERE ") + where).constData(), -1, &statement,
                           nullptr);
        const int n = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
        sqlite3_finalize(statement);
        return n;
    }
};

} // namespace

TEST_F(TableSharingTest, ReadScopeLetsGoOfTheFileAtItsEnd)
{
    auto reader = table();
    reader->Open();
    {
        TableReadScope scope;
        EXPECT_EQ(reader->RecordCount(), 1000);
        reader->First();
        reader->Next();
    }
    // Opened after the inner block, when the scope has ended but the reader is still open. The
    // exclusive lock shows that the scope, not the closing of the table, released the read.
    OtherProgram other(reader->FilePath());
    EXPECT_EQ(other.run("BEGIN EXCLUSIVE; COMMIT"), SQLITE_OK);
}

TEST_F(TableSharingTest, WritesInAReadScopeAreStoredAtOnce)
{
    TableReadScope scope;
    auto t = table();
    t->Open();
    auto reader = table();
    reader->Open();
    EXPECT_EQ(reader->RecordCount(), 1000);
    EXPECT_EQ(t->RecordCount(), 1000);
    add(*t, "w zakresie", 42);
    ASSERT_TRUE(reader->Locate("Id_osoba", 3));
    reader->Edit();
    reader->FieldByName("Id_mop")->SetAsInteger(42);
    reader->Post();
    {
        TableTransaction transaction(*t);
        add(*t, "paczka", 42);
        transaction.Commit();
    }
    OtherProgram other(t->FilePath());
    // Counted from outside while the scope is still alive: the added row, the edited row 3 and the
    // row of the transaction make 3. Writes held back until the end of the scope would be missing
    // here.
    EXPECT_EQ(other.count("Id_mop = 42"), 3);
    EXPECT_EQ(reader->RecordCount(), 1002);
    t->Last();
    EXPECT_EQ(t->FieldByName("Nazwa")->AsString(), "paczka");
}

// Another program's commit waits on the scope's read; a second session of this thread that
// then has to wait for that program lets go of the read instead of waiting on itself.
TEST_F(TableSharingTest, ReadScopeGivesWayToAWaitingWriter)
{
    auto first = table();
    first->Open();
    const QString path = first->FilePath();
    TableReadScope scope;
    EXPECT_EQ(first->RecordCount(), 1000);
    // SQLite result codes are not negative, so -1 means that the update has not finished yet.
    std::atomic<int> written{-1};
    std::thread writer([&] {
        OtherProgram other(path, 5000);
        written = other.run("UPDATE records SET Nazwa = 'obcy' WHERE Id_osoba = 1");
    });
    // The writer is waiting for its commit once a new reader is kept out.
    for (int i = 0; i < 500 && written < 0; ++i) {
        // A writer waiting to commit keeps new readers out, so this connection, which does not
        // wait, gets -1 from count. The loop gives up after 500 rounds of 10 ms, about as long as
        // the writer's own timeout of 5000 ms.
        OtherProgram probe(path);
        if (probe.count("1") < 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    auto second = table();
    bool found = false;
    // A failure is recorded here without leaving the test, so that the join below is still
    // reached.
    EXPECT_NO_THROW({
        second->Open();
        found = second->Locate("Id_osoba", 1);
    });
    writer.join();
    ASSERT_TRUE(found);
    EXPECT_EQ(written, SQLITE_OK);
    EXPECT_EQ(second->FieldByName("Nazwa")->AsString(), "obcy");
    first->First();
    EXPECT_EQ(first->FieldByName("Nazwa")->AsString(), "obcy");
}

TEST_F(TableSharingTest, ReadScopeHoldsNothingWhileTheThreadWaitsForEvents)
{
    auto reader = table();
    reader->Open();
    TableReadScope scope;
    EXPECT_EQ(reader->RecordCount(), 1000);
    int rc = -1;
    QEventLoop loop;
    QTimer::singleShot(20, &loop, [&] {
        // This runs inside loop.exec on the same thread. It has no busy timeout, so a read still
        // held by the scope would make the update fail at once.
        OtherProgram other(reader->FilePath());
        rc = other.run("UPDATE records SET Id_mop = 77 WHERE Id_osoba = 1");
        loop.quit();
    });
    loop.exec();
    EXPECT_EQ(rc, SQLITE_OK);
    reader->SetFilter("Id_mop = 77");
    reader->SetFiltered(true);
    EXPECT_EQ(reader->RecordCount(), 1);
}
