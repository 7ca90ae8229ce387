/*
 * Drives a modal folder dialog from within the test. A handler is registered first, because
 * Execute does not return until the modal closes; once the browser shows, the handler notes its
 * directory and then accepts or rejects it. The tests compare those notes with Execute's result
 * and FolderPath, covering the remembered folder, cancelling, roots that open no browser and
 * staying within the root.
 */
#include "components/FolderDialog.h"

#include "tests/support/GuiTesting.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

class FolderDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QDir().mkpath(documents + "/Sugestie/Stare");
        dialog.Root = fdPersonal;
    }

    // Answers the next browse: notes where it opened, then chooses folder (or cancels on empty).
    void answer(const QString& folder)
    {
        // The lambda runs after answer has returned, so it keeps its own copy of folder.
        gui_testing::whenModalShown([this, folder](QWidget* modal) {
            auto* browser = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(browser, nullptr);
            openedOn = QDir::cleanPath(browser->directory().absolutePath());
            caption = browser->windowTitle();
            if (folder.isEmpty()) {
                gui_testing::saveScreenshot(browser,
                                            QStringLiteral(RISK_TEST_OUTPUT) + "/components-folder-dialog.png");
                browser->reject();
                return;
            }
            browser->setDirectory(folder);
            // accept is protected in QFileDialog, so it is called by name through the meta-object.
            QMetaObject::invokeMethod(browser, "accept");
        });
    }

    QString documents;
    QString openedOn;
    QString caption;
    TFolderDialog dialog;
};

} // namespace

TEST_F(FolderDialog, OpensOnTheFolderChosenLast)
{
    answer(documents + "/Sugestie");
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(caption, "Wybierz folder ...");
    EXPECT_EQ(openedOn, documents);
    EXPECT_EQ(dialog.FolderPath, documents + "/Sugestie");
    answer(documents + "/Sugestie/Stare");
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(openedOn, documents + "/Sugestie");
    // With LastDir off a choice is not remembered; the earlier one still is.
    dialog.LastDir = false;
    answer(documents);
    ASSERT_TRUE(dialog.Execute());
    // This browse shows where the dialog opens: the previous choice, documents, was made with
    // LastDir off, so Stare is still the remembered folder.
    answer(documents);
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(openedOn, documents + "/Sugestie/Stare");
}

TEST_F(FolderDialog, CancelKeepsTheFolderPath)
{
    dialog.FolderPath = "/poprzedni";
    dialog.Title = "Wybierz folder...";
    answer(QString());
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.FolderPath, "/poprzedni");
    EXPECT_EQ(caption, "Wybierz folder...");
}

TEST_F(FolderDialog, RootsWithoutAFolderAnswerFalseAtOnce)
{
    // No handler is registered here, so a root that did open a browser would leave Execute waiting
    // in its modal loop.
    for (const TFolderRoot root :
         {fdRecycleBin, fdControlPanel, fdNetHood, fdNetwork, fdPrinters, fdRecent, fdSendTo}) {
        SCOPED_TRACE(int(root));
        dialog.Root = root;
        EXPECT_FALSE(dialog.Execute());
    }
    EXPECT_EQ(TFolderDialog::rootFolder(fdDrives), "/");
    EXPECT_EQ(TFolderDialog::rootFolder(fdPersonal), QDir::cleanPath(documents));
}

TEST_F(FolderDialog, StaysWithinItsRoot)
{
    gui_testing::whenModalShown([this](QWidget* modal) {
        auto* browser = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(browser, nullptr);
        browser->setDirectory(QDir::rootPath());
        // Emitted by hand, as when a user enters the file system root; openedOn is read
        // afterwards, so it shows where the dialog put the browser back to.
        emit browser->directoryEntered(QDir::rootPath());
        openedOn = QDir::cleanPath(browser->directory().absolutePath());
        browser->reject();
    });
    dialog.Execute();
    EXPECT_EQ(openedOn, QDir::cleanPath(documents));
}
