/*
 * Tests the store object that publishes itself through the global RiskStore pointer: its folders
 * and names, the single-instance lock, the data mode switch with the caches and clipboard tied to
 * it, and the help pages. The first tests build their stores on a temporary program folder,
 * because they look at construction, destruction or several stores side by side. The later ones
 * take a ready store and a message sink from DataFixture. A store sets the global pointer when
 * built and clears it when destroyed, so tests with overlapping stores put the pointer back by
 * hand.
 */
#include "DataFixture.h"

#include "data/KatZagr.h"
#include "data/RiskClipBoard.h"
#include "data/Zagr.h"
#include "data/ZagrOpis.h"
#include "data/ZagrOpisSession.h"
#include "platform/system/Desktop.h"
#include "platform/system/Help.h"
#include "platform/system/InstanceLock.h"

#include <QFile>
#include <QUrl>

#include <QFileInfo>

using testing_support::TempProgramFolder;

TEST(RiskStoreConstruction, FoldersAliasAndKey)
{
    TempProgramFolder folder;
    {
        // The inner block ends the store's life before the last check, which needs the destructor
        // to have cleared the global pointer.
        TRiskStore store(folder.path());
        EXPECT_EQ(RiskStore, &store);
        EXPECT_EQ(store.ProgramNumber, 6100);
        EXPECT_EQ(store.DataVersion, 61);
        EXPECT_EQ(store.Threshold, 70.0);
        EXPECT_EQ(store.DataDir, folder.path() + "/data_61");
        EXPECT_EQ(store.ClipBoardDir, folder.path() + "/ClipBoard_61");
        EXPECT_EQ(store.CurrentDir, store.DataDir);
        EXPECT_EQ(store.DataMode, 2);
        EXPECT_EQ(store.AliasName, "RiskScore6100");
        EXPECT_EQ(store.RegistryKey, "Software\\QUELTOR\\ORBEX_Doruza\\ver_61");
        // Construction makes the clipboard folder but not the data folder, so code that writes
        // data first has to create the latter itself.
        EXPECT_TRUE(QFileInfo(store.ClipBoardDir).isDir());
        EXPECT_FALSE(QFileInfo(store.DataDir).exists());
        ASSERT_NE(store.Options, nullptr);
        EXPECT_EQ(store.Options->MethodName, "Risk Score");
        ASSERT_NE(store.NdsList, nullptr);
        EXPECT_EQ(store.NdsList->FileName, store.DataDir + "/NDS.txt");
        EXPECT_TRUE(store.ReportOk);
        EXPECT_EQ(store.ZagrOpisCache, nullptr);
    }
    EXPECT_EQ(RiskStore, nullptr);
}

TEST(RiskStoreConstruction, ProgramFolderComesFromRiskHome)
{
    TRiskStore store;
    EXPECT_EQ(store.ProgramDir, QDir::cleanPath(qEnvironmentVariable("RISK_HOME")));
    EXPECT_TRUE(store.DataDir.startsWith(store.ProgramDir + "/"));
}

TEST(RiskStoreConstruction, DestructionSavesTheLimitValues)
{
    TempProgramFolder folder;
    QString file;
    {
        TRiskStore store(folder.path());
        // The new store has no data folder yet; it is made here so that the destructor has a place
        // to write NDS.txt.
        QDir().mkpath(store.DataDir);
        auto* nds = new TNds();
        nds->Nazwa = "Hałas";
        store.NdsList->Add(nds);
        file = store.NdsList->FileName;
    }
    // No load is called: the second store finds the entry because its constructor reads the file
    // that the first one's destructor wrote.
    TRiskStore again(folder.path());
    ASSERT_EQ(again.NdsList->Count, 1);
    EXPECT_EQ(again.NdsList->Get(0)->Nazwa, "Hałas");
}

TEST(RiskStoreConstruction, SecondInstanceIsRefused)
{
    TempProgramFolder folder;
    RecordingMessageSink sink;
    TRiskStore first(folder.path());
    ASSERT_TRUE(first.TakeSingleInstanceLock());
    EXPECT_EQ(first.MutexName, "RISK_6100");
    EXPECT_TRUE(sink.boxes().isEmpty());
    {
        TRiskStore second(folder.path());
        EXPECT_FALSE(second.TakeSingleInstanceLock());
        ASSERT_EQ(sink.boxes().size(), 1);
        EXPECT_EQ(sink.boxes()[0].text, "Nie można uruchomić drugiej kopii programu!");
        EXPECT_EQ(sink.boxes()[0].caption, "Błąd");
        EXPECT_EQ(sink.boxes()[0].icon, MsgIcon::Error);
        EXPECT_EQ(second.MutexHandle, nullptr);
    }
    // The second store's lifetime moved the global pointer, so it is set back to the store that is
    // still alive before that one is torn down.
    RiskStore = &first;
}

// Another user's copy has a runtime folder of its own; the program folder they share refuses it.
TEST(RiskStoreConstruction, ACopyOfAnotherUserOnTheSameFolderIsRefused)
{
    TempProgramFolder folder, elsewhere;
    RecordingMessageSink sink;
    TRiskStore first(folder.path());
    ASSERT_TRUE(first.TakeSingleInstanceLock());
    // Kept so that the environment can be restored below, before the last store asks for its
    // locks.
    const QByteArray ownRuntime = qgetenv("XDG_RUNTIME_DIR");
    TempProgramFolder otherRuntime;
    // The XDG rules ask for a runtime folder that only its owner can enter, hence mode 0700.
    QFile::setPermissions(otherRuntime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", otherRuntime.path().toLocal8Bit());
    {
        // This store sees an empty runtime folder, so only the lock on the shared program folder
        // can refuse it.
        TRiskStore second(folder.path());
        EXPECT_FALSE(second.TakeSingleInstanceLock());
        ASSERT_EQ(sink.boxes().size(), 1);
        EXPECT_EQ(sink.boxes()[0].text, "Nie można uruchomić drugiej kopii programu!");
        EXPECT_EQ(second.MutexHandle, nullptr);
        EXPECT_EQ(second.ProgramFolderLock, nullptr);
        // Refused, it leaves the other user's lock free for a copy on another folder.
        TRiskStore third(elsewhere.path());
        EXPECT_TRUE(third.TakeSingleInstanceLock());
    }
    qputenv("XDG_RUNTIME_DIR", ownRuntime);
    RiskStore = &first;
    // Resetting both handles frees the locks while the first store still exists; the next store on
    // the same folder must then get them.
    first.ProgramFolderLock.reset();
    first.MutexHandle.reset();
    TRiskStore again(folder.path());
    EXPECT_TRUE(again.TakeSingleInstanceLock());
}

class RiskStoreTest : public DataFixture {};

TEST_F(RiskStoreTest, SwitchingDataModeDropsCaches)
{
    store->KatZagrCache = new TTablica<TKatZagr>(2);
    store->ZagrOpisCache = new TTablica<TZagrOpis>(1);
    store->SetDataMode(1);
    EXPECT_EQ(store->CurrentDir, store->ClipBoardDir);
    EXPECT_EQ(store->DataMode, 1);
    EXPECT_EQ(store->KatZagrCache, nullptr);
    EXPECT_EQ(store->ZagrOpisCache, nullptr);
    // A mode other than 2 leads to the clipboard folder here: 1 and 7 give the same CurrentDir,
    // yet DataMode keeps the number passed.
    store->SetDataMode(7);
    EXPECT_EQ(store->CurrentDir, store->ClipBoardDir);
    EXPECT_EQ(store->DataMode, 7);
    store->SetDataMode(2);
    EXPECT_EQ(store->CurrentDir, store->DataDir);
}

TEST_F(RiskStoreTest, DescriptionDocumentsAreLoadedOnce)
{
    {
        // The block closes the session before the store reads the documents.
        TZagrOpisSession documents(false);
        ASSERT_TRUE(documents.Opened);
        TZagrOpis document;
        document.Nazwa = "Karta";
        documents.WriteData(&document);
    }
    store->LoadZagrOpis();
    ASSERT_NE(store->ZagrOpisCache, nullptr);
    EXPECT_EQ(store->ZagrOpisCache->Count, 1);
    TTablica<TZagrOpis>* first = store->ZagrOpisCache;
    store->LoadZagrOpis();
    EXPECT_EQ(store->ZagrOpisCache, first);
    // Mode 2 is the one a store starts in, yet setting it still drops the cache, so the next
    // LoadZagrOpis has to read again.
    store->SetDataMode(2);
    EXPECT_EQ(store->ZagrOpisCache, nullptr);
}

TEST_F(RiskStoreTest, SwitchingDataModeRenewsTheClipboard)
{
    ASSERT_NE(store->ClipBoard, nullptr);
    store->ClipBoard->AddDor(3, "osłony");
    TZagr hazard;
    store->ClipBoard->AddZagr(&hazard);
    ASSERT_NE(store->ClipBoard->Dor, nullptr);
    ASSERT_NE(store->ClipBoard->Zagr, nullptr);
    store->SetDataMode(1);
    ASSERT_NE(store->ClipBoard, nullptr);
    EXPECT_EQ(store->ClipBoard->Dor, nullptr);
    EXPECT_EQ(store->ClipBoard->Zagr, nullptr);
}

TEST_F(RiskStoreTest, MissingHelpPageIsReported)
{
    // The opener accepts every address, so the message box can only come from the missing page.
    installUrlOpener([](const QUrl&) { return true; });
    store->ShowHelp(1, 0);
    installUrlOpener({});
    ASSERT_EQ(sink.boxes().size(), 1);
    EXPECT_EQ(sink.boxes()[0].text,
              "Uruchomienie systemu pomocy nie powiodło się.\nSkontaktuj się z producentem oprogramowania.");
    EXPECT_EQ(sink.boxes()[0].caption, "Informacja");
}

TEST_F(RiskStoreTest, HelpPageOpensInTheBrowser)
{
    QDir().mkpath(helpFolder());
    // An empty file is enough, since the test needs the page to exist and not to have content.
    QFile page(helpFolder() + "/1001.html");
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    QList<QUrl> opened;
    installUrlOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    store->ShowHelp(15, 1001);
    // The lambda refers to the local list, so it must be taken out before the test returns.
    installUrlOpener({});
    EXPECT_TRUE(sink.boxes().isEmpty());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].toString().endsWith("1001.html"));
}
