#include "tests/shell/ShellFixture.h"

#include "data/DataSetSwap.h"
#include "data/StarterData.h"
#include "shell/Program.h"

#include <QFileInfo>

namespace {

// The files of a folder tree with their contents, by path inside it.
QMap<QString, QByteArray> folderContent(const QString& folder)
{
    QMap<QString, QByteArray> content;
    if (!QFileInfo(folder).isDir())
        return content;
    const QDir root(folder);
    for (const QFileInfo& entry : root.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (entry.isDir()) {
            const auto inner = folderContent(entry.filePath());
            for (auto it = inner.cbegin(); it != inner.cend(); ++it)
                content.insert(entry.fileName() + "/" + it.key(), it.value());
        } else {
            QFile file(entry.filePath());
            content.insert(entry.fileName(), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        }
    }
    return content;
}

// A program folder where a swap of the main data was cut short, and a shipped folder whose
// starter set is an example company.
class ProgramStart : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        QDir(store->DataDir).removeRecursively();
        writeFile(shipped.path() + "/" + StarterData::FolderName + "/data_61/Firma.db", "przykład");
        kept = store->DataDir + "_20260101-120000-000";
    }

    void writeSet(const QString& dataFolder, const QByteArray& companies)
    {
        writeFile(dataFolder + "/Firma.db", companies);
    }

    void writeMarker() { writeFile(DataSetSwap::markerOf(store->DataDir), "swap\n" + QFile::encodeName(kept)); }

    testing_support::TempProgramFolder shipped;
    QString kept;
};

// However far the conversion's swap got before it was killed, the start settles it: the new set
// in place, the previous one kept where the swap named, and no example company over either.
TEST_F(ProgramStart, ASwapCutShortIsSettledBeforeAFreshFolderIsSeeded)
{
    struct Case {
        const char* name;
        bool targetRenamed; // killed between the swap's two renames
    };
    for (const Case& c : {Case{"before the renames", false}, Case{"between the renames", true}}) {
        SCOPED_TRACE(c.name);
        for (const QString& path : {store->DataDir, kept, DataSetSwap::setAsideFolderOf(store->DataDir)})
            QDir(path).removeRecursively();
        writeSet(DataSetSwap::stagingFolderOf(store->DataDir), "skonwertowane");
        writeSet(c.targetRenamed ? DataSetSwap::setAsideFolderOf(store->DataDir) : store->DataDir, "poprzednie");
        writeMarker();

        prepareDataFolders(*store, shipped.path());

        EXPECT_EQ(folderContent(store->DataDir), (QMap<QString, QByteArray>{{"Firma.db", "skonwertowane"}}));
        EXPECT_EQ(folderContent(kept), (QMap<QString, QByteArray>{{"Firma.db", "poprzednie"}}));
        for (const QString& left :
             {DataSetSwap::stagingFolderOf(store->DataDir), DataSetSwap::setAsideFolderOf(store->DataDir),
              DataSetSwap::markerOf(store->DataDir)})
            EXPECT_FALSE(QFileInfo::exists(left)) << left.toStdString();
    }
}

// A run killed before its swap leaves only its staging folder: the folder is fresh once it goes.
TEST_F(ProgramStart, AFolderHoldingOnlyAnUnfinishedStagingIsSeeded)
{
    writeSet(DataSetSwap::stagingFolderOf(store->DataDir), "w trakcie");
    prepareDataFolders(*store, shipped.path());
    EXPECT_EQ(folderContent(store->DataDir), (QMap<QString, QByteArray>{{"Firma.db", "przykład"}}));
    EXPECT_FALSE(QFileInfo::exists(DataSetSwap::stagingFolderOf(store->DataDir)));
}

// What a swap left behind is data even where it could not be settled: no seed goes over it.
TEST_F(ProgramStart, TheLeftoversOfASwapAreDataToo)
{
    struct Case {
        const char* entry;
        bool folder;
        bool fresh;
    };
    for (const Case& c :
         {Case{"data_61.new", true, false}, Case{"data_61.old", true, false}, Case{"data_61.swap", false, false},
          Case{"Data_60.OLD", true, false}, Case{"data_61.part", true, true}, Case{"data_61.swap", true, true},
          Case{"data_61.new", false, true}}) {
        SCOPED_TRACE(std::string(c.entry) + (c.folder ? " folder" : " file"));
        testing_support::TempProgramFolder folder;
        if (c.folder)
            QDir().mkpath(folder.file(c.entry));
        else
            writeFile(folder.file(c.entry), "swap\n");
        EXPECT_EQ(StarterData::IsFresh(folder.path()), c.fresh);
    }
}

} // namespace
