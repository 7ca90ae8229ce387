/*
 * Drives the profile name dialog through its widgets and checks three outcomes together: the rows
 * stored in the company's tables, the TNazwaOpis object the dialog works on, and the message its
 * owner receives on closing. The fixture's profile and owner are handed to the dialog by address,
 * so a test that edits an existing profile fills in Id and Nazwa before calling open. Events are
 * then allowed to run before a test asks whether the dialog is gone.
 */
#include "PlacesFixture.h"

#include "data/NazwaOpis.h"
#include "workplaces/EdytorWymagania.h"
#include "workplaces/NazwaPP.h"

#include <QTextDocument>
#include <QTextEdit>

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace gui_testing;

class NazwaPPTest : public PlacesFixture {
protected:
    // The row is not used by the dialog's own checks here; it comes back as the pointer of the
    // closing message, so the default 3 is read there as the number 3. The tests pass mode 0 for a
    // new profile and mode 2 for a stored one.
    TViewNazwaPP* open(int mode, int row = 3)
    {
        auto* dialog = new TViewNazwaPP(&owner, row, &profile, mode);
        showWindow(dialog);
        return dialog;
    }
    RecordingOwner owner;
    TNazwaOpis profile;
};

TEST_F(NazwaPPTest, NewProfileIsStoredWithItsTextsAndTheRowComesBack)
{
    auto* dialog = open(0);
    // QPointer becomes null when the dialog is destroyed, which lets the test tell a closed dialog
    // from an open one without touching a dead pointer.
    QPointer<TViewNazwaPP> alive(dialog);
    EXPECT_FALSE(dialog->BOk->isEnabled());
    typeText(dialog->ENazwa, "Ślusarz");
    typeText(dialog->MPrzed, "Założyć rękawice");
    click(dialog->BOk);
    processEvents();
    EXPECT_TRUE(alive.isNull());
    ASSERT_EQ(owner.received.size(), 1);
    EXPECT_EQ(owner.received[0].code, WindowMessage::NameDialogClosed);
    EXPECT_EQ(pointerAsNumber(owner.received[0].pointer), 3);
    EXPECT_GT(profile.Id, 0);
    EXPECT_EQ(profile.Zmieniony_opis, "Utworzenie nowego profilu.");
    EXPECT_EQ(column("select Id_profil from Prof_" + QString::number(firm) + " where Nazwa = 'Ślusarz'"),
              QStringList({QString::number(profile.Id)}));
    EXPECT_EQ(column("select Czynnosc_Przed from ProfOpis_" + QString::number(firm)),
              QStringList({"Założyć rękawice"}));
}

TEST_F(NazwaPPTest, NameOfAnotherProfileInOtherCaseIsRefusedOwnNameKept)
{
    profile.Id = spawacz;
    profile.Nazwa = "Spawacz";
    auto* dialog = open(2);
    QPointer<TViewNazwaPP> alive(dialog);
    // The fixture already stores Elektryk, so this name differs from a taken one in case alone and
    // must be refused. Further down, spawacz differs from the profile's own name in the same way
    // and is accepted, because a profile does not collide with itself.
    dialog->ENazwa->setText("ELEKTRYK");
    {
        BoxResponder boxes;
        boxes.expect("Profil o podanej nazwie już istnieje.\nNależy zmienić nazwę profilu.", MsgAnswer::Ok,
                     "Informacja ...");
        click(dialog->BOk);
    }
    processEvents();
    ASSERT_FALSE(alive.isNull());
    EXPECT_TRUE(owner.received.isEmpty());
    EXPECT_EQ(profile.Nazwa, "Spawacz");
    dialog->ENazwa->setText("spawacz");
    click(dialog->BOk);
    processEvents();
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(column("select Nazwa from Prof_" + QString::number(firm) + " order by Id_profil"),
              QStringList({"Elektryk", "spawacz"}));
}

TEST_F(NazwaPPTest, CloseBoxAnswersWithTheRowAndAnUnopenedTableKeepsTheDialog)
{
    auto* dialog = open(0, 1);
    QPointer<TViewNazwaPP> alive(dialog);
    typeText(dialog->ENazwa, "Tokarz");
    // The table is overwritten after the dialog has opened, so the failure happens while saving.
    // The dialog must then stay open with the profile still at Id -1.
    QFile damaged(store->CurrentDir + "/Prof_" + QString::number(firm) + ".db");
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("to nie jest tabela");
    damaged.close();
    {
        BoxResponder boxes;
        boxes.expect("Błąd zapisu do bazy!", MsgAnswer::Ok, "Błąd");
        click(dialog->BOk);
    }
    processEvents();
    ASSERT_FALSE(alive.isNull());
    EXPECT_EQ(profile.Id, -1);
    dialog->close();
    processEvents();
    ASSERT_EQ(owner.received.size(), 1);
    EXPECT_EQ(owner.received[0].code, WindowMessage::NameDialogClosed);
    EXPECT_EQ(reinterpret_cast<qintptr>(owner.received[0].pointer), 1);
}

TEST_F(NazwaPPTest, RequirementsSavedInTheEditorAreStoredWithOk)
{
    profile.Id = spawacz;
    profile.Nazwa = "Spawacz";
    auto* dialog = open(2);
    click(dialog->BWymag);
    // The editor is looked up under the main window, not under the dialog, which stays disabled
    // until the editor closes.
    auto* editor = main->findChild<TViewEdytorWymagania*>();
    ASSERT_TRUE(editor);
    EXPECT_FALSE(dialog->isEnabled());
    editor->REEditor->setPlainText("Przyłbica spawalnicza");
    editor->SaveWymagania();
    editor->close();
    processEvents();
    EXPECT_TRUE(dialog->isEnabled());
    click(dialog->BOk);
    processEvents();
    TProfSession profiles(firm, true);
    ASSERT_TRUE(profiles.Table->Locate("Id_profil", spawacz));
    QTextDocument stored;
    // The column holds bytes, so they are loaded into a document again before the plain text is
    // compared.
    LoadRequirements(profiles.Table->FieldByName("Wymagania")->AsBytes(), &stored);
    EXPECT_EQ(stored.toPlainText(), "Przyłbica spawalnicza");
}
