/*
 * Checks which leftover scratch files are cleaned up when a table is created, verified or rebuilt.
 * Each round fills the folder with leftovers, one scratch file of a dead process and one still
 * held here, runs the action and compares the complete file list. Files belonging to a live
 * writer, to another table or to a differing name pattern must survive.
 */
#include "tests/platform/db/TableTestSupport.h"

#include "platform/db/TableScratch.h"
#include "platform/db/TableUtility.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

class TableScratchTest : public ::testing::Test, public TableFolder {
protected:
    void touch(const QString& name) const
    {
        QFile file(folder.file(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("resztki danych");
    }

    QStringList files() const
    {
        // Hidden files count as well, since many scratch names begin with a dot. Sorting allows a
        // direct comparison with the expected list.
        QStringList names = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
        names.sort();
        return names;
    }

    // A scratch file of a process that was killed while it wrote it.
    QString killedWriter(const QString& prefix, const QString& suffix) const
    {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0)
            return QString();
        const pid_t child = ::fork();
        if (child == 0) {
            // Never deleted, and _exit runs no destructors, so the file and its lock file stay
            // behind while the process that held them is gone.
            auto* scratch = new tablestore::ScratchFile(folder.path(), prefix, suffix);
            QFile file(scratch->path());
            file.open(QIODevice::WriteOnly);
            file.write("w trakcie");
            file.close();
            const QByteArray name = QFileInfo(scratch->path()).fileName().toUtf8();
            (void)::write(pipeEnds[1], name.constData(), size_t(name.size()));
            ::_exit(0);
        }
        ::close(pipeEnds[1]);
        char buffer[256] = {};
        // The read waits for the name from the child, or returns 0 if the child ended without
        // sending it. The result is then an empty string, which the caller asserts against.
        const ssize_t read = ::read(pipeEnds[0], buffer, sizeof buffer - 1);
        ::close(pipeEnds[0]);
        ::waitpid(child, nullptr, 0);
        return read > 0 ? QString::fromUtf8(buffer, int(read)) : QString();
    }
};

TEST_F(TableScratchTest, LeftoversOfDeadWritersGoAndLiveOnesStay)
{
    // Verifying and rebuilding need an existing table, while creating starts without one.
    const struct {
        const char* what;
        bool tableFirst;
        std::function<void(TableScratchTest&)> run;
    } actions[] = {
        {"create", false, [](TableScratchTest& test) { test.create()->Close(); }},
        {"verify", true, [](TableScratchTest& test) { verifyTable(test.folder.file("Osoba_1.db")); }},
        {"rebuild", true, [](TableScratchTest& test) { rebuildTable(test.folder.file("Osoba_1.db")); }},
    };
    for (const auto& action : actions) {
        SCOPED_TRACE(action.what);
        // All rounds share one folder, so it is emptied first.
        for (const QString& name : files())
            QFile::remove(folder.file(name));
        if (action.tableFirst)
            create()->Close();
        const QString killed = killedWriter(".Osoba_1.db.", ".new");
        ASSERT_FALSE(killed.isEmpty());
        // Names of this table in another case and a journal without its main file have to go.
        // Three must stay: the one for Osoba_2, "xyz", which is no hexadecimal number, and the one
        // with ".txt" after the suffix.
        for (const char* name : {".Osoba_1.db.1a2b.new", ".Osoba_1.db.1a2b.new-journal", ".Osoba_1.db.1a2b.new.lock",
                                 "osoba_1.DB.3c4d.rebuild", "osoba_1.DB.3c4d.rebuild-journal", ".Osoba_1.db.99.new-journal",
                                 ".Osoba_2.db.1a2b.new", "Osoba_1.db.xyz.rebuild", "Osoba_1.db.5e.rebuild.txt"})
            touch(name);
        // Held until the end of the round, which marks its file and journal as belonging to a
        // running writer.
        tablestore::ScratchFile live(folder.path(), "Osoba_1.db.", ".rebuild");
        touch(QFileInfo(live.path()).fileName());
        touch(QFileInfo(live.path()).fileName() + "-journal");
        // Taken after all files are in place, so anything the action removes beyond the expected
        // names shows up as a difference.
        const QStringList before = files();

        action.run(*this);

        QStringList expected = before;
        // The killed writer's lock file must disappear along with its scratch file.
        for (const QString& gone : {killed, killed + ".lock", QString(".Osoba_1.db.1a2b.new"), QString(".Osoba_1.db.1a2b.new-journal"),
                                    QString(".Osoba_1.db.1a2b.new.lock"), QString("osoba_1.DB.3c4d.rebuild"),
                                    QString("osoba_1.DB.3c4d.rebuild-journal"), QString(".Osoba_1.db.99.new-journal")})
            expected.removeAll(gone);
        if (!action.tableFirst)
            expected << "Osoba_1.db";
        // Rebuilding also leaves a .bak file beside the table.
        if (QString(action.what) == "rebuild")
            expected << "Osoba_1.db.bak";
        expected.sort();
        EXPECT_EQ(files(), expected);
    }
}
