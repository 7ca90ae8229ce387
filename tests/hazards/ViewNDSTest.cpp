/*
 * Drives the list of limit values and its entry editor against a real file in the test folder.
 * Additions, edits and deletions are first kept as coloured marks in the grid, and saving writes
 * them to the file and to the shared list in the store. The owner form gets one message when the
 * window closes after a successful save, and none if nothing was saved. Expected message boxes are
 * queued before the action that raises them.
 */
#include "hazards/ViewNDS.h"
#include "hazards/ViewNDSEdit.h"

#include "components/DrawGridEx.h"
#include "data/Nds.h"
#include "platform/system/TextFile.h"
#include "tests/hazards/OwnerForm.h"
#include "tests/support/GuiTesting.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

using gui_testing::BoxResponder;
using gui_testing::child;
using gui_testing::click;
using gui_testing::typeText;

namespace {

// Three entries, the second one removed earlier.
const QString fixtureList = "1;Hałas;Poziom ekspozycji;db;1\r\n"
                            "2;Pył;Frakcja wdychalna;mg/m^3;0\r\n"
                            "3;Benzen;Stężenie;mg/m^3;1\r\n";

class ViewNDSTest : public OwnerFormFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first because it provides the data folder and the store used
        // below. The file must be written before the new list is created, so that the list starts
        // from these three entries and not from whatever was loaded earlier.
        OwnerFormFixture::SetUp();
        QFile file(dataFile("NDS.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(toWindows1250(fixtureList));
        file.close();
        delete store->NdsList;
        store->NdsList = new TSetNds();
    }

    TView_NDS* openList()
    {
        auto* list = new TView_NDS(&owner);
        gui_testing::showWindow(list);
        return list;
    }

    // Finds the visible editor among the top-level widgets, since the list window hands out no
    // pointer to it. A miss records a failure but does not stop the test, so callers have to check
    // for null before using the result.
    static TView_NDS_Edit* openEditor()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* editor = qobject_cast<TView_NDS_Edit*>(w); editor && editor->isVisible())
                return editor;
        ADD_FAILURE() << "no entry editor is open";
        return nullptr;
    }

    // Row 0 is the header, so the first entry is row 1.
    static TView_NDS_Edit* editRow(TView_NDS* list, int row)
    {
        list->DrawNDS->setRow(row);
        click(list->BEdit);
        return openEditor();
    }

    static bool offers(const TView_NDS_Edit* editor, const QString& unit)
    {
        // MatchFixedString alone ignores case; the second flag is what keeps "dB" and "db" apart.
        return editor->CBJednostka->findText(unit, Qt::MatchFixedString | Qt::MatchCaseSensitive) >= 0;
    }

    // Drops the header cell and leaves the entries in display order.
    static QStringList column(TView_NDS* list, int col) { return list->DrawNDS->FGetCols(col).mid(1); }

    static void fillEditor(TView_NDS_Edit* editor, const QString& name, const QString& unit,
                           const QString& description = QString())
    {
        editor->ENazwa->clear();
        typeText(editor->ENazwa, name);
        editor->CBJednostka->setEditText(unit);
        // A null description leaves the field as it is, whereas an empty but non-null string would
        // clear it.
        if (!description.isNull())
            editor->MOpis->setPlainText(description);
        click(editor->BSave);
        gui_testing::processEvents();
    }

    static QByteArray readAll(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(ViewNDSTest, ShowsTheActiveEntriesAndOffersTheirUnits)
{
    auto* list = openList();
    // The removed "Pył" stays in the file with a final 0 but gets no row.
    EXPECT_EQ(column(list, 0), (QStringList{"Hałas", "Benzen"}));
    EXPECT_EQ(column(list, 1), (QStringList{"db", "mg/m^3"}));
    EXPECT_TRUE(list->DrawNDS->FGetCell(1, 1)->TextDecode);
    // Units of the active entries come first in row order, followed by the stock units not yet
    // present. "db" and "dB" are both kept because the comparison respects case.
    EXPECT_EQ(list->Units, (QStringList{"db", "mg/m^3", "dB", "włókien/m^3", "WBGT w ^oC", "MW~t"}));
    EXPECT_FALSE(list->BSave->isEnabled());
    EXPECT_FALSE(owner.isEnabled());
    list->close();
    gui_testing::processEvents();
    EXPECT_TRUE(owner.isEnabled());
    EXPECT_TRUE(owner.received.isEmpty()); // nothing saved, nothing told
}

TEST_F(ViewNDSTest, TheEditorOffersDecibelsAndKeepsUnitsAsWritten)
{
    auto* fresh = new TView_NDS_Edit(&owner, nullptr, 0);
    EXPECT_TRUE(offers(fresh, "dB"));
    EXPECT_FALSE(offers(fresh, "db"));
    gui_testing::showWindow(fresh);
    // An editable combo box completes without regard to case by default, so Return could turn the
    // typed "db" into the offered "dB". The text has to survive exactly as typed.
    typeText(fresh->CBJednostka->lineEdit(), "db");
    EXPECT_EQ(fresh->CBJednostka->currentText(), "db");
    gui_testing::pressKey(fresh->CBJednostka->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(fresh->CBJednostka->currentText(), "db");
    delete fresh;

    BoxResponder boxes;
    auto* list = openList();
    auto* editor = editRow(list, 1);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->CBJednostka->currentText(), "db");
    EXPECT_TRUE(offers(editor, "dB"));
    gui_testing::pressKey(editor->CBJednostka->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(editor->CBJednostka->currentText(), "db");
    // Saving the editor without a change still leaves the list unsaved, which is why closing it
    // asks the question queued below.
    click(editor->BSave);
    gui_testing::processEvents();
    EXPECT_EQ(column(list, 1), (QStringList{"db", "mg/m^3"}));
    boxes.expect("Czy zapisać zmodyfikowane dane?", MsgAnswer::No, "Zapisywanie danych...");
    list->close();
    gui_testing::processEvents();
}

TEST_F(ViewNDSTest, AnEmptyListHasOneEmptyRowThatTheFirstAdditionFills)
{
    delete store->NdsList;
    QFile::remove(dataFile("NDS.txt"));
    store->NdsList = new TSetNds();
    auto* list = openList();
    // One header row plus one blank row. The first addition takes over the blank row, so the count
    // is still 2 afterwards.
    EXPECT_EQ(list->DrawNDS->RowCount(), 2);
    EXPECT_FALSE(list->BEdit->isEnabled());
    EXPECT_FALSE(list->BDelete->isEnabled());
    click(list->BAppend);
    auto* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), "Dodanie nowego NDS...");
    EXPECT_FALSE(list->isEnabled());
    fillEditor(editor, "Żelazo", "mg/m^3");
    EXPECT_TRUE(list->isEnabled());
    EXPECT_EQ(list->DrawNDS->RowCount(), 2);
    EXPECT_EQ(column(list, 0), QStringList{"Żelazo"});
    // Green marks an addition that has not been saved; its tag stays -1 until then.
    EXPECT_EQ(list->DrawNDS->FGetCell(0, 1)->FontColor, QColor(0, 128, 0));
    EXPECT_EQ(list->DrawNDS->FGetCell(1, 1)->Tag, -1);
    EXPECT_TRUE(list->BSave->isEnabled());
    BoxResponder boxes;
    boxes.expect("Czy zapisać zmodyfikowane dane?", MsgAnswer::No, "Zapisywanie danych...");
    list->close(); // No drops the addition
    gui_testing::processEvents();
    EXPECT_EQ(store->NdsList->Count, 0);
    EXPECT_TRUE(owner.received.isEmpty());
}

TEST_F(ViewNDSTest, MarksAreSavedOnceAndTheEditorIsToldOnClosing)
{
    BoxResponder boxes;
    auto* list = openList();
    // Edit the first row, delete the second, add one with semicolons and a line break.
    auto* editor = editRow(list, 1);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), "Edycja - Hałas");
    // The editor opened from the list offers the list's six units.
    EXPECT_EQ(editor->CBJednostka->count(), 6);
    // The semicolon separates fields in the file, so it is turned into a space: "dB;A" becomes "dB
    // A". A line break in the description is replaced likewise, because an entry takes exactly one
    // line.
    fillEditor(editor, "Hałas ciągły", "dB;A");
    // Blue marks a changed entry.
    EXPECT_EQ(list->DrawNDS->FGetCell(0, 1)->FontColor, QColor(0, 0, 255));
    list->DrawNDS->setRow(2);
    boxes.expect("Czy usunąć wpis?", MsgAnswer::Yes, "Usuwanie");
    click(list->BDelete);
    // A deleted entry stays visible in red until the save and only then leaves the grid.
    EXPECT_EQ(list->DrawNDS->FGetCell(0, 2)->FontColor, QColor(255, 0, 0));
    click(list->BAppend);
    fillEditor(openEditor(), "Azbest;włókna", "włókien/m^3", "Pierwsza linia\nDruga linia");
    // "db" is gone because its only user was edited, and the new entry's unit moves ahead of the
    // remaining stock units. The unit of the row marked for deletion still counts at this point.
    EXPECT_EQ(list->Units, (QStringList{"dB A", "mg/m^3", "włókien/m^3", "dB", "WBGT w ^oC", "MW~t"}));
    click(list->BSave);
    EXPECT_FALSE(list->BSave->isEnabled());
    EXPECT_EQ(column(list, 0), (QStringList{"Hałas ciągły", "Azbest włókna"}));
    const QStringList lines = fromWindows1250(readAll(dataFile("NDS.txt"))).split("\r\n", Qt::SkipEmptyParts);
    // Deletion only turns the last field from 1 to 0, so numbers are never reused: with 1 to 3
    // taken, the addition becomes 4.
    EXPECT_EQ(lines,
              (QStringList{"1;Hałas ciągły;Poziom ekspozycji;dB A;1", "2;Pył;Frakcja wdychalna;mg/m^3;0",
                           "3;Benzen;Stężenie;mg/m^3;0", "4;Azbest włókna;Pierwsza linia Druga linia;włókien/m^3;1"}));
    list->close();
    gui_testing::processEvents();
    // The message is sent on closing, after the save has already happened.
    EXPECT_EQ(owner.codes(WindowMessage::LimitValues), QList<int>{WindowMessage::LimitValuesChanged});
    EXPECT_EQ(store->NdsList->Count, 4);
}

TEST_F(ViewNDSTest, AFailedWriteLeavesTheListUnsavedAndAppliesNothingTwice)
{
    BoxResponder boxes;
    auto* list = openList();
    click(list->BAppend);
    fillEditor(openEditor(), "Toluen", "mg/m^3");
    const QString goodName = store->NdsList->FileName;
    // The folder "brak" does not exist, so opening the file for writing fails. The expected text
    // is built after this change because it quotes the new path.
    store->NdsList->FileName = folder.path() + "/brak/NDS.txt";
    const QString failure = "Nie można zapisać pliku " + store->NdsList->FileName + ": Brak pliku lub katalogu";
    // The boxes follow the order of events: the save button fails, closing asks, and the answer
    // Yes leads to a second failure.
    boxes.expect(failure, MsgAnswer::Ok, "Błąd");
    boxes.expect("Czy zapisać zmodyfikowane dane?", MsgAnswer::Yes, "Zapisywanie danych...");
    boxes.expect(failure, MsgAnswer::Ok, "Błąd");
    QPointer<TView_NDS> guard(list);
    click(list->BSave);
    EXPECT_TRUE(list->BSave->isEnabled());
    EXPECT_FALSE(list->SavedOnce);
    // A failed write during closing cancels the close, so the guard below must still point to the
    // window.
    list->close(); // Yes, the write fails again: the window stays
    gui_testing::processEvents();
    ASSERT_FALSE(guard.isNull());
    EXPECT_TRUE(owner.received.isEmpty());
    store->NdsList->FileName = goodName;
    click(list->BSave);
    // Three old entries and one new make 4. Had either failed attempt already applied the
    // addition, the count would be higher.
    EXPECT_EQ(store->NdsList->Count, 4);
    EXPECT_TRUE(fromWindows1250(readAll(dataFile("NDS.txt"))).contains("4;Toluen;;mg/m^3;1"));
    list->close();
    gui_testing::processEvents();
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(owner.codes(WindowMessage::LimitValues), QList<int>{WindowMessage::LimitValuesChanged});
}

TEST_F(ViewNDSTest, TheEntryEditorPreviewsTheUnitRaised)
{
    auto* editor = new TView_NDS_Edit(&owner, nullptr, 0);
    gui_testing::showWindow(editor);
    editor->CBJednostka->setEditText("mg/m^3");
    // Typing a unit updates the preview cell at once. The cell keeps the raw text with its caret,
    // and TextDecode marks it for decoding when drawn.
    EXPECT_EQ(editor->DrawJednostka->FGetCell(0, 0)->Text, "mg/m^3");
    EXPECT_TRUE(editor->DrawJednostka->FGetCell(0, 0)->TextDecode);
    editor->close();
}

} // namespace
