/*
 * Checks that finished report pages survive saving to a file and loading back, and that bad files
 * are refused. The fixture prepares one sample report and a path in a temporary folder; the tests
 * save through savePageFile() or the printer, load again and compare both data and rendered
 * pictures. Damaged copies are made from the bytes of a good file.
 */
#include "platform/report/PageFile.h"
#include "platform/report/PageRenderer.h"
#include "platform/system/Exception.h"
#include "platform/system/Fonts.h"
#include "tests/platform/report/SampleReport.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Draws one page, counted from 0, scaled to fit 500 by 710 pixels. The white fill is needed
// because a new QImage holds undefined pixels, which would spoil the comparison.
QImage picture(const ReportPages& pages, int index)
{
    QImage image(500, 710, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    renderPage(painter, pages.pages[std::size_t(index)], fitScale(pages.pageSize, image.size()));
    return image;
}

class PageFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fonts come before Prepare(), which lays out the pages whose text they determine.
        installFontSubstitutions();
        ASSERT_TRUE(folder.isValid());
        report = sampleReport();
        report->Prepare();
        path = folder.filePath("wydruk.QRP");
    }

    void writeBytes(const QByteArray& bytes)
    {
        // The file is closed when the function returns, so the bytes are on disk before a test
        // loads them.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray savedBytes()
    {
        savePageFile(report->QRPrinter()->Pages(), path);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    // Removes itself and its files after each test, so tests cannot see each other's output.
    QTemporaryDir folder;
    std::unique_ptr<TQuickRep> report;
    QString path;
};

TEST_F(PageFileTest, SavedPagesLoadBackIdenticalToThePixel)
{
    const ReportPages& original = report->QRPrinter()->Pages();
    ASSERT_GE(original.pages.size(), 2u);
    savePageFile(original, path);
    const ReportPages loaded = loadPageFile(path);
    EXPECT_TRUE(loaded == original);
    EXPECT_EQ(loaded.title, "Zażółć gęślą jaźń");
    // Equal data could still be drawn differently, so every page is also rendered from both sides
    // and compared.
    for (int page = 0; page < int(original.pages.size()); ++page)
        EXPECT_TRUE(picture(loaded, page) == picture(original, page)) << page;
}

TEST_F(PageFileTest, PrinterSavesAndLoadsThroughThePageFile)
{
    report->QRPrinter()->Save(path);
    // A separate printer with no pages of its own, so what it holds afterwards can only come from
    // the file.
    TQRPrinter own;
    own.Load(path);
    EXPECT_EQ(own.PageCount(), report->PageCount());
    EXPECT_TRUE(own.Pages() == report->QRPrinter()->Pages());
}

TEST_F(PageFileTest, DamagedOrForeignFilesAreRefusedWithAClearMessage)
{
    const QByteArray good = savedBytes();
    QByteArray flipped = good;
    // XOR with a value other than zero always changes the byte, so the copy differs from the good
    // file in exactly one place while its length stays the same.
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x5a);
    QByteArray newer = good;
    // Only the byte at offset 13 changes, and the answer must be the unknown version, not the
    // message for a damaged file.
    newer[13] = char(9);
    struct Case {
        const char* name;
        QByteArray bytes;
        QString message;
    };
    // Each kind of damage has its own message: a file cut short is incomplete, one that does not
    // begin like a page file is foreign, and extra bytes at the end count as damage.
    const std::vector<Case> cases{
        {"truncated", good.left(good.size() - 100), "niepełny"},
        {"header only", good.left(20), "niepełny"},
        {"empty", QByteArray(), "nie jest plik wydruku"},
        {"foreign", QByteArray("%PDF-1.4 something else entirely"), "nie jest plik wydruku"},
        {"byte changed", flipped, "uszkodzony"},
        {"newer version", newer, "nieznana wersja"},
        {"trailing bytes", good + "xyz", "uszkodzony"},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        writeBytes(item.bytes);
        try {
            loadPageFile(path);
            ADD_FAILURE() << "loaded";
        } catch (const Exception& error) {
            EXPECT_TRUE(error.Message().contains(item.message)) << error.Message().toStdString();
            // The message must also name the file, so the user knows which one was refused.
            EXPECT_TRUE(error.Message().contains(path));
        }
    }
}

TEST_F(PageFileTest, MissingFileAndUnwritableFolderAreReported)
{
    EXPECT_THROW(loadPageFile(folder.filePath("brak.QRP")), Exception);
    // The subfolder "brak" does not exist, so the file cannot be created.
    EXPECT_THROW(savePageFile(report->QRPrinter()->Pages(), folder.filePath("brak/wydruk.QRP")), Exception);
}

TEST_F(PageFileTest, FailedLoadLeavesThePrinterAsItWas)
{
    TQRPrinter own;
    report->QRPrinter()->Save(path);
    own.Load(path);
    // Overwrites the file just loaded, so the same path now fails; the pages from the first load
    // must still be there.
    writeBytes("nonsense");
    EXPECT_THROW(own.Load(path), Exception);
    EXPECT_EQ(own.PageCount(), report->PageCount());
}

} // namespace
