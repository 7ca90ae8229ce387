/*
 * Checks opening documents, starting programs and showing help pages without touching the real
 * desktop. Most document and help tests install a recorder as the URL opener and look at the URLs
 * it collected; one uses a fake opener with a set exit status instead. Program tests write small
 * shell scripts into a temporary folder and start them as real processes, then poll with a
 * deadline for their effect.
 */
#include "platform/system/Desktop.h"
#include "platform/system/Help.h"
#include "platform/system/Paths.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestEnvironment.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Records what would be opened instead of opening it.
class DesktopRecorder {
public:
    explicit DesktopRecorder(bool answer = true)
    {
        // The installed function holds this object's address, so the recorder has to stay in place
        // for as long as it is installed. answer stands for the desktop's reply.
        installUrlOpener([this, answer](const QUrl& url) {
            opened.append(url);
            return answer;
        });
    }
    // Takes the opener out again; a later call would otherwise reach a destroyed recorder.
    ~DesktopRecorder() { installUrlOpener({}); }
    QList<QUrl> opened;
};

// Returns void because ASSERT_TRUE needs that. A failed assertion leaves just this helper, not the
// calling test. The file is closed on return, so a script written here can be started right away.
void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

TEST(Desktop, OpensExistingDocumentsAndReportsMissingOnes)
{
    DesktopRecorder desktop;
    testing_support::TempProgramFolder folder;
    writeFile(folder.file("Akty/ustawa.pdf"), "%PDF");

    QString error;
    EXPECT_TRUE(openDocument(folder.file("Akty/ustawa.pdf"), &error));
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened[0], QUrl::fromLocalFile(folder.file("Akty/ustawa.pdf")));

    EXPECT_FALSE(openDocument(folder.file("Akty/brak.pdf"), &error));
    EXPECT_TRUE(error.contains("brak.pdf"));
    // Still one URL: a missing document is refused before the opener is asked.
    EXPECT_EQ(desktop.opened.size(), 1);
}

TEST(Desktop, RefusalOfTheDesktopIsAFailure)
{
    DesktopRecorder desktop(false);
    testing_support::TempProgramFolder folder;
    writeFile(folder.file("a.txt"), "a");
    QString error;
    EXPECT_FALSE(openDocument(folder.file("a.txt"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(Desktop, StartsAProgramWithItsArguments)
{
    testing_support::TempProgramFolder folder;
    const QString program = folder.file("Trasvel");
    // Writes the arguments to a temporary name and renames it afterwards, so once args.txt exists
    // it is complete and the polling loop cannot read half of it.
    writeFile(program,
              "#!/bin/sh\nprintf '%s|' \"$@\" > \"$(dirname \"$0\")/args.tmp\"\n"
              "mv \"$(dirname \"$0\")/args.tmp\" \"$(dirname \"$0\")/args.txt\"\n");
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QString error;
    ASSERT_TRUE(startProgram(folder.path(), "Trasvel", {"-a", "dwa słowa"}, &error)) << error.toStdString();
    // The program goes on by itself after startProgram returns, so its result is awaited for at
    // most 20 seconds.
    QDeadlineTimer deadline(20000);
    while (!QFile::exists(folder.file("args.txt")) && !deadline.hasExpired())
        QThread::msleep(20);
    QFile args(folder.file("args.txt"));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    // The script ends each argument with a bar, which shows that the one with a space arrived as a
    // single argument.
    EXPECT_EQ(QString::fromUtf8(args.readAll()), QString::fromUtf8("-a|dwa słowa|"));
}

TEST(Desktop, AStartedProgramRunsUntilItEnds)
{
    testing_support::TempProgramFolder folder;
    const QString program = folder.file("Trasvel");
    // Loops until a file named stop appears, so the test decides when the process ends.
    writeFile(program, "#!/bin/sh\nwhile [ ! -e \"$(dirname \"$0\")/stop\" ]; do sleep 0.05; done\n");
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    qint64 id = 0;
    ASSERT_TRUE(startProgram(folder.path(), "Trasvel", {}, nullptr, &id));
    EXPECT_TRUE(processRuns(id));
    writeFile(folder.file("stop"), "");
    QDeadlineTimer deadline(20000);
    while (processRuns(id) && !deadline.hasExpired())
        QThread::msleep(20);
    EXPECT_FALSE(processRuns(id));
    // 0, the value id starts with, must not pass for a running process.
    EXPECT_FALSE(processRuns(0));
}

TEST(Desktop, MissingProgramIsReported)
{
    testing_support::TempProgramFolder folder;
    QString error;
    EXPECT_FALSE(startProgram(folder.path(), "Trasvel", {}, &error));
    EXPECT_TRUE(error.contains(folder.file("Trasvel")));
}

TEST(Help, TopicsArePagesOfTheHelpFolder)
{
    DesktopRecorder desktop;
    writeFile(joinPath(programFolder(), "help/index.html"), "<html/>");
    // Upper-case extension on purpose: topic 1003 has to be found although the names differ in
    // case. KOMENTARZE.HLP below likewise has to lead to the folder Komentarze.
    writeFile(joinPath(programFolder(), "help/1003.HTML"), "<html/>");
    writeFile(joinPath(programFolder(), "help/Komentarze/index.html"), "<html/>");

    EXPECT_TRUE(showHelp("", 0));
    EXPECT_TRUE(showHelp("", 1003));
    EXPECT_TRUE(showHelp("KOMENTARZE.HLP", 0));
    ASSERT_EQ(desktop.opened.size(), 3);
    EXPECT_TRUE(desktop.opened[0].toLocalFile().endsWith("/help/index.html"));
    EXPECT_TRUE(desktop.opened[1].toLocalFile().endsWith("/help/1003.HTML"));
    EXPECT_TRUE(desktop.opened[2].toLocalFile().endsWith("/help/Komentarze/index.html"));
}

TEST(Help, MissingPageIsAFailureNamingIt)
{
    DesktopRecorder desktop;
    QString error;
    // On failure the error names the page looked for: number plus .html for a topic, or the help
    // file's name without .HLP as a folder with index.html.
    EXPECT_FALSE(showHelp("", 99999, &error));
    EXPECT_TRUE(error.contains("help/99999.html"));
    EXPECT_FALSE(showHelp("RISK.HLP", 0, &error));
    EXPECT_TRUE(error.contains("help/RISK/index.html"));
    EXPECT_TRUE(desktop.opened.isEmpty());
}

TEST(Desktop, TheOpenersAnswerDecides)
{
    testing_support::TempProgramFolder folder;
    writeFile(folder.file("Akty/ustawa o bhp.pdf"), "%PDF");
    const QString path = folder.file("Akty/ustawa o bhp.pdf");
    // The exit status the fake opener ends with, and whether openDocument should then report
    // success.
    const struct {
        int exitStatus;
        bool opened;
    } cases[] = {{0, true}, {3, false}, {-1, true}}; // -1: still running, a program opened in the foreground
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exitStatus);
        // No recorder is installed here, so the call goes out to the fake opener and its exit
        // status decides: 0 is success, 3 a failure.
        testing_support::FakeDesktopOpener opener(c.exitStatus);
        QString error;
        EXPECT_EQ(openDocument(path, &error), c.opened);
        // One call with the whole path as one entry, spaces included.
        EXPECT_EQ(opener.calls(), QStringList{path});
        EXPECT_EQ(error.isEmpty(), c.opened);
        if (!c.opened) {
            EXPECT_TRUE(error.contains("ustawa o bhp.pdf"));
        }
    }
}
