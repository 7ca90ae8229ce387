/*
 * Drives the document list window and its edit dialog with simulated clicks and typing, then
 * checks what is shown, what is stored and what RiskStore caches. The fixture seeds two documents
 * of kind 1 and two of kind 2, and swaps the URL opener for one that only records paths, so no
 * external program starts. Grid row 0 is the header, so documents are selected from row 1 on. An
 * expected message box has to be announced to BoxResponder before the click that raises it.
 */
#include "hazards/ZagrOpis.h"

#include "components/DrawGridEx.h"
#include "data/ZagrOpis.h"
#include "data/ZagrOpisSession.h"
#include "data/ZagrOpisZagrSession.h"
#include "platform/system/Desktop.h"
#include "tests/hazards/CatalogueFixture.h"
#include "tests/support/GuiTesting.h"
#include "tests/support/WindowLayout.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

using gui_testing::BoxResponder;
using gui_testing::click;
using gui_testing::typeText;

namespace {

// Flattens a table to "id/kind/name/file" lines, so that a failed comparison prints readable rows;
// a null table gives an empty list.
QStringList describe(const TZagrOpis_Tab* documents)
{
    QStringList rows;
    for (int i = 0; documents && i < documents->Count; ++i) {
        const TZagrOpis* d = documents->Get(i);
        // Name and file go into one arg call, which fills %3 and %4 together. Chained calls would
        // let a "%4" inside a name be replaced by the file name.
        rows << QString("%1/%2/%3/%4").arg(d->Id_ZagrOpis).arg(d->Kind).arg(d->Nazwa, d->FileName);
    }
    return rows;
}

class ZagrOpisTest : public OwnerFormFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first because the next line already needs store.
        OwnerFormFixture::SetUp();
        QDir().mkpath(store->ProgramDir + "/Links");
        installUrlOpener([this](const QUrl& url) {
            opened << url.toLocalFile();
            return true;
        });
        halas = addDocument(1, "Hałas", "halas.pdf");
        addDocument(1, "Drgania", "drgania.pdf");
        aceton = addDocument(2, "Aceton", "Aceton.PDF");
        addDocument(2, "Toluen", "toluen.pdf");
    }
    void TearDown() override
    {
        // The installed opener captures this fixture, so it is dropped before the fixture goes
        // away.
        installUrlOpener({});
        OwnerFormFixture::TearDown();
    }

    // Writes one document through the session and returns the key that WriteData left in it.
    static int addDocument(int kind, const QString& name, const QString& file)
    {
        TZagrOpis document;
        document.Kind = kind;
        document.Nazwa = name;
        document.FileName = file;
        TZagrOpisSession documents(false);
        documents.WriteData(&document);
        return document.Id_ZagrOpis;
    }

    static void link(int document, int zagr)
    {
        TZagrOpisZagr link;
        link.Id_ZagrOpis = document;
        link.Id_Zagr = zagr;
        TZagrOpisZagrSession links(false);
        links.WriteData(&link);
    }

    TView_ZagrOpis* openList(int kind)
    {
        auto* list = new TView_ZagrOpis(&owner, kind);
        gui_testing::showWindow(list);
        return list;
    }

    // Clicks the button, types the name into the edit dialog that appears and presses its save
    // button. The QPointer turns null once the dialog is destroyed, so callers tell a completed
    // save (null) from a refused one (dialog still there).
    static QPointer<TView_ZagrOpisEdit> save(QPushButton* button, const QString& name)
    {
        click(button);
        QPointer<TView_ZagrOpisEdit> dialog;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<TView_ZagrOpisEdit*>(w); d && d->isVisible())
                dialog = d;
        if (!dialog)
            return nullptr;
        // Clearing first makes the typed text the whole name, whatever the field held before.
        dialog->ENazwa->clear();
        typeText(dialog->ENazwa, name);
        click(dialog->BZapisz);
        gui_testing::processEvents();
        return dialog;
    }

    // Reads the table afresh and compares it row by row, order included, with the cache the
    // windows work from.
    static void expectCacheAsStored()
    {
        TZagrOpisSession documents(true);
        std::unique_ptr<TZagrOpis_Tab> stored(documents.GetAllData());
        EXPECT_EQ(describe(RiskStore->ZagrOpisCache), describe(stored.get()));
    }

    QStringList opened;
    int halas = 0;
    int aceton = 0;
};

TEST_F(ZagrOpisTest, KindsAreApartAndOnlyAnExactNameOfTheSameKindIsRefused)
{
    struct Case {
        int kind;
        bool change;
        QString name;
        bool refused;
    };
    // The cases run in order on the same store, so each accepted name is present for those after
    // it. With row 1 selected, a change in kind 1 edits "Hałas": keeping its own name passes,
    // while taking "Drgania" meets the other row.
    const QList<Case> cases{
        {1, false, "Hałas", true},   {2, false, "Hałas", false}, // a data sheet may bear a description's name
        {1, false, " Hałas", false}, {1, false, "HAŁAS", false}, {1, true, "Hałas", false}, // its own name
        {1, true, "Drgania", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        auto* list = openList(c.kind);
        list->DrawOpis->setRow(1);
        BoxResponder boxes;
        if (c.refused)
            boxes.expect(c.kind == 1 ? "Taki opis już istnieje!"
                                     : "Taka charakterystyka substancji i mieszanin chemicznych już istnieje!",
                         MsgAnswer::Ok, "Duplikat...");
        QPointer<TView_ZagrOpisEdit> dialog = save(c.change ? list->BZmien : list->BDodaj, c.name);
        EXPECT_EQ(!dialog.isNull(), c.refused);
        // A refused save leaves the dialog open, so it is closed here before its list.
        if (dialog)
            dialog->close();
        list->close();
        gui_testing::processEvents();
    }
    expectCacheAsStored();
    // Four seeded documents plus the three accepted additions make 7; the accepted change adds no
    // row.
    EXPECT_EQ(describe(RiskStore->ZagrOpisCache).size(), 7);
    auto* descriptions = openList(1);
    EXPECT_EQ(descriptions->windowTitle(), "Opisy zagrożeń...");
    // mid(1) skips the header cell. The second "Hałas" is missing because it was added under kind
    // 2, and the leading blank and the capitals are kept as typed.
    EXPECT_EQ(descriptions->DrawOpis->FGetCols(0).mid(1), (QStringList{"Hałas", "Drgania", " Hałas", "HAŁAS"}));
    descriptions->close();
}

TEST_F(ZagrOpisTest, DeletingADocumentTakesItsLinksAndNothingElse)
{
    link(halas, 7);
    link(halas, 8);
    // This link shares hazard 7 with the document to be deleted, so a deletion that went by hazard
    // instead of by document would show.
    link(aceton, 7);
    auto* list = openList(1);
    list->DrawOpis->setRow(1);
    BoxResponder boxes;
    boxes.expect("Czy usunąć opis zagrożenia?", MsgAnswer::Yes, "Usuwanie opisu zagrożenia...");
    click(list->BUsun);
    EXPECT_EQ(list->DrawOpis->FGetCols(0).mid(1), QStringList{"Drgania"});
    expectCacheAsStored();
    TZagrOpisZagrSession links(true);
    EXPECT_EQ(links.Table->RecordCount(), 1);
    std::unique_ptr<TZagrOpisZagr_Tab> left(links.GetAllData(7));
    // An assertion that stops the test, because the next line reads element 0.
    ASSERT_EQ(left->Count, 1);
    EXPECT_EQ(left->Get(0)->Id_ZagrOpis, aceton);
    list->close();
}

TEST_F(ZagrOpisTest, AFileOpensOnlyFromLinksFoundIgnoringCase)
{
    // The disk name is in lower case while the document stores "Aceton.PDF", so only a search that
    // ignores case finds it. An empty file is enough, as the opener never reads it.
    QFile file(store->ProgramDir + "/Links/aceton.pdf");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    auto* list = openList(2);
    list->DrawOpis->setRow(1); // stored as "Aceton.PDF"
    click(list->BOtworz);
    ASSERT_EQ(opened.size(), 1);
    // The path handed over carries the spelling found on disk, not the stored one.
    EXPECT_EQ(QFileInfo(opened.at(0)).fileName(), "aceton.pdf");
    list->DrawOpis->setRow(2); // not in Links
    click(list->BOtworz);
    // The count stays at 1: toluen.pdf was never created, so the click opens nothing.
    EXPECT_EQ(opened.size(), 1);
    list->close();
    // The path leads to the file that was just opened, yet it is refused because it climbs out
    // through the parent folder.
    EXPECT_TRUE(LinkedDocumentPath("../Links/aceton.pdf").isEmpty());
}

TEST_F(ZagrOpisTest, DrawsTheDataSheetsWithTheirFiles)
{
    auto* list = openList(2);
    const QImage picture =
        window_layout::expectDrawn(list, QStringLiteral(RISK_TEST_OUTPUT "/ZagrOpis.png"), {"Otwórz plik"});
    // One header row plus two data sheets gives 3; the loop below relies on rows 1 and 2 being
    // there.
    ASSERT_EQ(list->DrawOpis->RowCount(), 3);
    for (int row = 1; row <= 2; ++row) {
        for (int col = 0; col < 2; ++col)
            expectCellDrawn(picture, list, list->DrawOpis, col, row);
    }
    list->close();
}

} // namespace
