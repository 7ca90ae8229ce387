#include "platform/system/Help.h"
#include "shell/MainDocuments.h"
#include "tests/shell/ShellFixture.h"

TEST(MainDocuments, TableHoldsEveryItemAndTheDirectivesByTag)
{
    int files = 0;
    int topics = 0;
    for (const DocumentItem& item : documentItems()) {
        files += item.file.isEmpty() ? 0 : 1;
        topics += item.topic > 0 ? 1 : 0;
        EXPECT_TRUE(item.file.isEmpty() || item.file.startsWith("Akty/") || item.file.startsWith("Prezetacje/"));
    }
    EXPECT_EQ(files, 72);
    EXPECT_EQ(topics, 5);
    EXPECT_EQ(directiveFile(1), "6-lutego-2003.doc");
    EXPECT_EQ(directiveFile(12), "30-listopada-1989-pierwsza.doc");
    EXPECT_EQ(directiveFile(0), "");
    EXPECT_EQ(directiveFile(13), "");
}

class ShippedPages : public ShellFixture {};

TEST_F(ShippedPages, MissingPagesAreWrittenAndPresentOnesKept)
{
    writeFile(store->ProgramDir + "/index_61.htm", "<p>własna</p>");
    installShippedPages(store->ProgramDir);
    QFile own(store->ProgramDir + "/index_61.htm");
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    EXPECT_EQ(own.readAll(), "<p>własna</p>");
    for (const char* page : {"index.html", "9999.html", "99999.html", "1001.html", "1002.html", "1003.html",
                             "1004.html", "5896.html", "11000.html", "KOMENTARZE/13001.html", "KOMENTARZE/13005.html"})
        EXPECT_TRUE(QFileInfo::exists(helpFolder() + "/" + page)) << page;
}
