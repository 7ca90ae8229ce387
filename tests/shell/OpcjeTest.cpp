/*
 * Drives the options dialog through its real controls and checks three things: what it shows, what
 * a save writes to the shared options object, and what it refuses. A typical test seeds
 * store->Options, saves it to the registry, opens the dialog, changes controls and presses BSave
 * before comparing the same object again. Message boxes are scripted, so each expected question
 * has to be registered before the click or close that raises it. Closing is followed by
 * processEvents, so that queued window events run before the next step.
 */
#include "shell/Opcje.h"
#include "platform/gui/MainWindowLink.h"
#include "shell/WlasciwosciArch.h"
#include "tests/shell/ShellFixture.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTreeWidget>

using namespace gui_testing;

class OptionsDialog : public ShellFixture {
protected:
    // Call it only after the options are set up, because the tests expect the controls to show the
    // stored values as soon as the dialog is open.
    TViewOpcje* open()
    {
        auto* dialog = new TViewOpcje(main.get());
        showWindow(dialog);
        return dialog;
    }
};

TEST_F(OptionsDialog, EveryControlShowsAndSavesItsOption)
{
    showMain();
    // The reference is held across both rounds, so the test relies on saving to change this object
    // in place and not replace it.
    TOptions& o = *store->Options;
    // Ties a check box, looked up by object name, to the option it edits. The member pointer lets
    // one loop set, read and compare all the rows.
    struct Box {
        const char* name;
        bool TOptions::*option;
        // True when a ticked box means the option is off. For WEkspozycji with the option true,
        // the expected state is true != true, so the box must be unticked.
        bool inverted;
    };
    const Box boxesTable[] = {
        {"CB_Asystent", &TOptions::Asystent, false},
        {"CBDate", &TOptions::WydrukData, false},
        {"CBChar", &TOptions::Charakterystyka, false},
        {"CBMetodName", &TOptions::QRMetoda, false},
        {"CBEkspozycja", &TOptions::QREkspo, false},
        {"CBZagNewPage", &TOptions::QRZagNew, false},
        {"CBFooter", &TOptions::QRFooter, false},
        {"CBTytulStanowisko", &TOptions::QRTytulStan, false},
        {"CBTytulSzczegolowa", &TOptions::QRTytulSzczegol, false},
        {"CBOpisMetodyStanowisko", &TOptions::QROpisMetodyStan, false},
        {"CBOpisMetodySzczegolowa", &TOptions::QROpisMetodySzczegol, false},
        {"WEkspozycji", &TOptions::EdycjaEkspozycji, true},
        {"CBImportRiskScore", &TOptions::ImportRiskScore, false},
        {"CBImportPN", &TOptions::ImportPN, false},
        {"CBPasswordProtect", &TOptions::ExportPasswordProtect, false},
        {"CBHaslo", &TOptions::ExportHasloSame, false},
        {"CB_SendDataWithMail", &TOptions::SendDataWithMail, false},
        {"CB_SendSystemInfo", &TOptions::SendSystemInfo, false},
    };
    for (bool value : {true, false}) {
        for (const Box& box : boxesTable)
            o.*box.option = value;
        // The group choices differ between rounds: 1, 2, 0 in the true round and 0, 0, 1 in the
        // false one. A group stuck on one index therefore fails in one of them.
        o.ZagrShow = value ? 1 : 0;
        o.Wymagania = value ? 2 : 0;
        o.PN_Skala = value ? 0 : 1;
        o.ObliczanieEkspozycji = value ? 1 : 0;
        o.SaveToRegistry();
        TViewOpcje* dialog = open();
        for (const Box& box : boxesTable) {
            SCOPED_TRACE(box.name);
            EXPECT_EQ(child<QCheckBox>(dialog, box.name)->isChecked(), value != box.inverted);
        }
        EXPECT_EQ(dialog->CB_Zgr.itemIndex(), value ? 1 : 0);
        EXPECT_EQ(dialog->RGWymag.itemIndex(), value ? 2 : 0);
        EXPECT_EQ(dialog->RGSkala.itemIndex(), value ? 0 : 1);
        EXPECT_EQ(dialog->RBEkspNew->isChecked(), value);
        // This box is enabled in the true round only, so it has to follow the loaded options and
        // not keep a fixed state.
        EXPECT_EQ(dialog->RB_Date.Box->isEnabled(), value);
        // Every control flipped and saved comes back as the opposite option.
        for (const Box& box : boxesTable)
            child<QCheckBox>(dialog, box.name)->click();
        (value ? dialog->RBEkspOld : dialog->RBEkspNew)->click();
        EXPECT_TRUE(dialog->BSave->isEnabled());
        click(dialog->BSave);
        for (const Box& box : boxesTable) {
            SCOPED_TRACE(box.name);
            EXPECT_EQ(o.*box.option, !value);
        }
        // The radio pair was switched too: the true round starts at 1 and must save 0, the false
        // round the reverse.
        EXPECT_EQ(o.ObliczanieEkspozycji, value ? 0 : 1);
        click(dialog->BClose);
        processEvents();
    }
    // Opening and closing the dialog twice must leave no command lock held on the main window.
    EXPECT_EQ(mainCommandLockCount(), 0);
}

TEST_F(OptionsDialog, PagesTrackBarAndArchiveFolderOnlyChangeOnSaving)
{
    showMain();
    store->Options->ArchPath = folder.file("Archiwum/");
    store->Options->ArchTime = 30;
    store->Options->AsystentBlend = true;
    store->Options->SaveToRegistry();
    TViewOpcje* dialog = open();
    dialog->TreeViewOpcje->setCurrentItem(dialog->TreeViewOpcje->topLevelItem(4));
    EXPECT_EQ(dialog->PageControl1->currentIndex(), 4);
    // Moving to another page is not an edit, so the dialog still counts as saved.
    EXPECT_TRUE(dialog->Saved);
    dialog->TB_AsystentBlendValue->setValue(20);
    EXPECT_EQ(dialog->LAsystentBlendValue->text(), "20");
    // The label follows the slider at once, while the option waits for BSave. This check needs the
    // initial option value to be something other than 20.
    EXPECT_NE(store->Options->AsystentBlendValue, 20);
    // With the folder field empty, the save below must keep the stored path, and ArchTime must
    // still be 30 although another index was picked. The slider value is written by the same
    // click.
    dialog->Archive->EPath->clear();
    dialog->Archive->setItemIndex(3);
    click(dialog->BSave);
    EXPECT_EQ(store->Options->AsystentBlendValue, 20);
    EXPECT_EQ(store->Options->ArchPath, folder.file("Archiwum/"));
    EXPECT_EQ(store->Options->ArchTime, 30);
    dialog->close();
    processEvents();
}

TEST_F(OptionsDialog, ClosingWithChangesAsks)
{
    showMain();
    TViewOpcje* dialog = open();
    dialog->CBChar->click();
    boxes.expect("Czy zapisać wprowadzone zmiany?", MsgAnswer::Cancel, "Zapis...");
    dialog->close();
    processEvents();
    EXPECT_TRUE(dialog->isVisible());
    // Read before the second close, so the later comparison does not depend on the dialog still
    // existing.
    const bool shown = dialog->CBChar->isChecked();
    // Cancel left the dialog open with its change pending, so closing again asks again. Yes then
    // has to save the change.
    boxes.expect("Czy zapisać wprowadzone zmiany?", MsgAnswer::Yes);
    dialog->close();
    processEvents();
    EXPECT_EQ(store->Options->Charakterystyka, shown);
    EXPECT_EQ(mainCommandLockCount(), 0);
}

TEST_F(OptionsDialog, AStoredChoiceOutsideItsGroupIsKeptOnSaving)
{
    showMain();
    // 7 and -3 match no entry of their groups. The dialog shows such a value as no selection,
    // index -1, and saving must not turn that -1 into the stored option.
    store->Options->ZagrShow = 7;
    store->Options->Wymagania = -3;
    store->Options->SaveToRegistry();
    TViewOpcje* dialog = open();
    EXPECT_EQ(dialog->CB_Zgr.itemIndex(), -1);
    // An unrelated edit gives the save something to write while both groups stay untouched.
    dialog->CBChar->click();
    click(dialog->BSave);
    EXPECT_EQ(store->Options->ZagrShow, 7);
    EXPECT_EQ(store->Options->Wymagania, -3);
    // Overwriting the value in memory first proves that the 7 read back comes from the registry.
    store->Options->ZagrShow = 0;
    store->Options->LoadFromRegistry();
    EXPECT_EQ(store->Options->ZagrShow, 7);
    dialog->close();
    processEvents();
}

TEST_F(OptionsDialog, AnArchiveFolderInTheDataIsRefused)
{
    showMain();
    store->Options->ArchPath = folder.file("Archiwum/");
    store->Options->SaveToRegistry();
    // Covers the data folder itself, a subfolder of it, and the clipboard folder written with a
    // trailing slash.
    for (const QString& inside : {store->DataDir, store->DataDir + "/Archiwa", store->ClipBoardDir + "/"}) {
        SCOPED_TRACE(inside.toStdString());
        TViewOpcje* dialog = open();
        dialog->TreeViewOpcje->setCurrentItem(dialog->TreeViewOpcje->topLevelItem(4));
        dialog->Archive->EPath->clear();
        typeText(dialog->Archive->EPath, inside);
        // The message shows the folder with a trailing separator, so a typed path ending in
        // /Archiwa is expected as /Archiwa/.
        const QString shown = withTrailingSeparator(inside);
        boxes.expect("Folder archiwum nie może być folderem danych programu ani leżeć wewnątrz niego:\n" + shown
                         + "\nOdtworzenie lub import danych usunęłyby archiwa razem z danymi. Wybierz inny folder.",
                     MsgAnswer::Ok, "Informacja");
        click(dialog->BSave);
        EXPECT_FALSE(dialog->Saved);
        EXPECT_EQ(store->Options->ArchPath, folder.file("Archiwum/"));
        // The archive settings refuse it the same way.
        auto* settings = new TViewWlasciwosciArch(main.get());
        showWindow(settings);
        settings->Controls->EPath->setText(inside);
        boxes.expect("Folder archiwum nie może być folderem danych programu ani leżeć wewnątrz niego:\n" + shown
                     + "\nOdtworzenie lub import danych usunęłyby archiwa razem z danymi. Wybierz inny folder.");
        click(settings->BClose);
        EXPECT_TRUE(settings->isVisible());
        EXPECT_EQ(store->Options->ArchPath, folder.file("Archiwum/"));
        // The refused window is still open, so it is cancelled here before work goes on in the
        // options dialog.
        settings->BAnulujClick();
        dialog->Archive->EPath->clear();
        // A valid folder is saved before closing, since leaving the refused edit pending would
        // raise the question about unsaved changes, which is not expected here.
        typeText(dialog->Archive->EPath, folder.file("Archiwum/"));
        click(dialog->BSave);
        dialog->close();
        processEvents();
    }
    // A folder beside the data is taken.
    TViewOpcje* dialog = open();
    dialog->Archive->EPath->clear();
    typeText(dialog->Archive->EPath, folder.file("data_61_archiwa"));
    click(dialog->BSave);
    // The path was typed without a final slash and is stored with one.
    EXPECT_EQ(store->Options->ArchPath, folder.file("data_61_archiwa/"));
    dialog->close();
    processEvents();
}
