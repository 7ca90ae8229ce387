/*
 * Checks the documents the main window can open and the pages shipped with the program, without
 * going through the menus. The table of documents is compared by counts and by its lookup at both
 * ends of the tag range, the what's-new page by installing it twice, and the help by reading its
 * files from the source folder and following their links.
 */
#include "shell/MainDocuments.h"
#include "platform/system/Help.h"
#include "tests/shell/ShellFixture.h"

#include <QRegularExpression>

TEST(MainDocuments, TableHoldsEveryItemAndTheDirectivesByTag)
{
    int files = 0;
    int topics = 0;
    for (const DocumentItem& item : documentItems()) {
        files += item.file.isEmpty() ? 0 : 1;
        topics += item.topic > 0 ? 1 : 0;
        // An entry may have no file, but a file has to lie in one of these two folders, as its
        // path is relative to the program folder.
        EXPECT_TRUE(item.file.isEmpty() || item.file.startsWith("Akty/") || item.file.startsWith("Prezetacje/"));
    }
    EXPECT_EQ(files, 72);
    EXPECT_EQ(topics, 5);
    EXPECT_EQ(directiveFile(1), "6-lutego-2003.doc");
    EXPECT_EQ(directiveFile(12), "30-listopada-1989-pierwsza.doc");
    // Tags run from 1 to 12; the neighbours 0 and 13 have to give an empty name.
    EXPECT_EQ(directiveFile(0), "");
    EXPECT_EQ(directiveFile(13), "");
}

class ShippedPages : public ShellFixture {};

TEST_F(ShippedPages, TheWhatsNewPageIsWrittenOnceAndAPresentOneKept)
{
    installShippedPages(store->ProgramDir);
    EXPECT_TRUE(QFileInfo::exists(store->ProgramDir + "/index_61.htm"));
    writeFile(store->ProgramDir + "/index_61.htm", "<p>własna</p>");
    // The second installation finds a page changed in the meantime and must leave it as it is.
    installShippedPages(store->ProgramDir);
    QFile own(store->ProgramDir + "/index_61.htm");
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    EXPECT_EQ(own.readAll(), "<p>własna</p>");
}

// Every topic a window opens has a page of its own words in the shipped help, and every picture
// and page a help page names is there.
TEST(HelpPages, EveryTopicHasAPageOfContentAndNoBrokenLinks)
{
    const QString help = QStringLiteral(RISK_SOURCE_DIR) + "/help";
    const QStringList topics{"index.html",
                             "1001.html",
                             "1002.html",
                             "1003.html",
                             "1004.html",
                             "1005.html",
                             "5896.html",
                             "9999.html",
                             "99999.html",
                             "przewodnik.html",
                             "RISKWYMAGANIA/11000.html",
                             "KOMENTARZE/13001.html",
                             "KOMENTARZE/13002.html",
                             "KOMENTARZE/13003.html",
                             "KOMENTARZE/13004.html",
                             "KOMENTARZE/13005.html"};
    // Captures the target without its anchor: \"1001.html#a\" gives 1001.html. A bare anchor or an
    // address with a colon, such as a web link, does not match and is not looked for on disk.
    const QRegularExpression link(R"((?:href|src)="([^"#:]+)(?:#[^"]*)?")");
    const QRegularExpression tags("<[^>]*>");
    for (const QString& topic : topics) {
        SCOPED_TRACE(topic.toStdString());
        QFile page(help + "/" + topic);
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(page.readAll());
        EXPECT_TRUE(html.contains("<meta charset=\"utf-8\">"));
        EXPECT_TRUE(html.contains("<h1>"));
        // Counts the text left once the tags are gone and the blanks are collapsed, so markup
        // alone cannot pass for content.
        EXPECT_GT(QString(html).remove(tags).simplified().size(), 400);
        for (auto match = link.globalMatch(html); match.hasNext();) {
            const QString target = match.next().captured(1);
            // Links are resolved from the folder of the page itself, which matters for the pages
            // in subfolders.
            EXPECT_TRUE(QFileInfo::exists(QFileInfo(page).path() + "/" + target)) << target.toStdString();
        }
    }
}
