/*
 * Covers the rules for names of works and the two windows that list them, one for a company and
 * one for the global list. CheckWorkName() is tested alone with a table of cases; the windows run
 * on the company works of PlacesFixture and two global works added in SetUp(). Names are entered
 * through a modal editor, so answerEditor() has to be called before the click that opens it. The
 * tests then read the grids, the messages sent to the owner or the table.
 */
#include "tests/workplaces/PlacesFixture.h"

#include "components/DrawGridEx.h"
#include "hazards/EdycjaPZP.h"
#include "hazards/GlobalnePZP.h"
#include "hazards/LokalnePZP.h"
#include "workplaces/PP.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace gui_testing;

TEST(WorkNameRules, EmptyReservedAndWhatAsksTheOwner)
{
    // The reserved name is matched with its exact letter case, so its capitals go on to the owner
    // like an ordinary name. Against the initial name, spaces at the ends and letter case do not
    // count: " SPAWANIE " is still "Spawanie" and is accepted without asking.
    const struct {
        const char* typed;
        const char* initial;
        WorkNameCheck check;
    } cases[] = {
        {"", "", WorkNameCheck::Empty},
        {"Czynność obojętna", "", WorkNameCheck::Reserved},
        {"CZYNNOŚĆ OBOJĘTNA", "", WorkNameCheck::AskOwner},
        {"Spawanie", "", WorkNameCheck::AskOwner},
        {" SPAWANIE ", "Spawanie", WorkNameCheck::Accept},
        {"Spawanie ręczne", "Spawanie", WorkNameCheck::AskOwner},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(CheckWorkName(QString::fromUtf8(c.typed), QString::fromUtf8(c.initial)), c.check);
    }
}

class WorksListTest : public PlacesFixture {
protected:
    void SetUp() override
    {
        PlacesFixture::SetUp();
        // "Spawanie" is also a company work and "Malowanie" is not, which gives the copy button
        // one name to refuse and one to take. Both are stored out of alphabetical order to show
        // that the grid sorts them.
        TPzpSession global(0);
        for (const char* name : {"Spawanie", "Malowanie"}) {
            global.Table->Append();
            global.Table->FieldByName("Opis")->SetAsString(QString::fromUtf8(name));
            global.Table->Post();
        }
    }
    static QStringList rows(TDrawGridEx* grid)
    {
        QStringList texts;
        for (int row = 1; row < grid->RowCount(); ++row)
            texts << grid->FGetCell(0, row)->Text;
        return texts;
    }
    static void choose(TDrawGridEx* grid, const QString& text)
    {
        // A text that is not in the grid leaves the selection as it was, without a failure.
        for (int row = 1; row < grid->RowCount(); ++row)
            if (grid->FGetCell(0, row)->Text == text)
                grid->setRow(row);
    }
    // Types the name into the editor the command opens and presses OK.
    static void answerEditor(const QString& name, const std::function<void()>& boxes = {})
    {
        // The handler runs later, inside the click that opens the editor. It captures copies
        // because the arguments of answerEditor() may be gone by then.
        whenModalShown([name, boxes](QWidget* modal) {
            auto* editor = qobject_cast<TViewEdycjaPZP*>(modal);
            ASSERT_TRUE(editor);
            editor->ENazwa->setText(name);
            if (boxes)
                boxes();
            click(editor->BOk);
            // A refused name leaves the editor open. It has to be cancelled here, or the modal
            // loop would not end and the click on the command would not return.
            if (editor->isVisible())
                click(editor->BAnuluj);
        });
    }
};

TEST_F(WorksListTest, ModesOfferTheirCommands)
{
    const struct {
        int mode;
        const char* main;
        bool anuluj, usun, zmien;
    } cases[] = {{0, "Wybierz", true, false, true},
                 {1, "Zapisz i zamknij", false, true, true},
                 {2, "Zapisz i zamknij", false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        TPzp target;
        // Mode 0 picks a work, so it alone is given a record to fill.
        auto* list = new TViewLokalnePZP(main.get(), c.mode == 0 ? &target : nullptr, c.mode);
        showWindow(list);
        EXPECT_EQ(list->BWybierz->text(), c.main);
        EXPECT_EQ(list->BAnuluj->isVisible(), c.anuluj);
        EXPECT_EQ(list->BUsun->isEnabled(), c.usun);
        EXPECT_EQ(list->BEdytuj->isEnabled(), c.zmien);
        EXPECT_EQ(rows(list->SgPzpCustom), QStringList({"Montaż", "Przegląd", "Spawanie", "Szlifowanie"}));
        EXPECT_EQ(rows(list->SgPzpAll), QStringList({"Malowanie", "Spawanie"}));
        list->close();
        processEvents();
    }
}

TEST_F(WorksListTest, PickWritesTheRecordAndTellsTheOwner)
{
    RecordingOwner owner;
    TPzp target;
    auto* list = new TViewLokalnePZP(&owner, &target, 0);
    showWindow(list);
    choose(list->SgPzpCustom, "Przegląd");
    click(list->BWybierz);
    processEvents();
    // The caller's own record is filled in, with the id as well as the name.
    EXPECT_EQ(target.Id_pzp, works[3]);
    EXPECT_EQ(target.Nazwa, "Przegląd");
    QList<int> messages;
    for (const auto& r : owner.received)
        messages << r.message;
    // The pick is announced before the change of the list, and nothing else is sent.
    EXPECT_EQ(messages, QList<int>({WindowMessage::WorkPicked, WindowMessage::WorksChanged}));
    EXPECT_EQ(owner.received.last().code, WindowMessage::WorkListChanged);
}

TEST_F(WorksListTest, AddRefusesANameTheCompanyHoldsInOtherCase)
{
    auto* list = new TViewLokalnePZP(main.get(), nullptr, 1);
    showWindow(list);
    // Trimmed and without regard to case this is "Montaż", which the company already has.
    answerEditor(" montaż ");
    {
        BoxResponder boxes;
        boxes.expect("Taka nazwa PZP istnieje już w kontekście przedsiębiorstwa. \nNależy zaproponować inną nazwę.",
                     MsgAnswer::Ok, "Informacja");
        click(list->BDodaj);
    }
    EXPECT_EQ(rows(list->SgPzpCustom).size(), 4);
    answerEditor("Cięcie");
    click(list->BDodaj);
    // The new work is sorted into first place and, as the next check shows, is also the selected
    // row.
    EXPECT_EQ(rows(list->SgPzpCustom), QStringList({"Cięcie", "Montaż", "Przegląd", "Spawanie", "Szlifowanie"}));
    EXPECT_EQ(list->SgPzpCustom->FGetCell(0, list->SgPzpCustom->row())->Text, "Cięcie");
    // The copy button compares case-sensitively: Malowanie goes over, Spawanie does not.
    choose(list->SgPzpAll, "Malowanie");
    click(list->SBAdd);
    EXPECT_TRUE(rows(list->SgPzpCustom).contains("Malowanie"));
    choose(list->SgPzpAll, "Spawanie");
    {
        BoxResponder boxes;
        boxes.expect("Taka nazwa PZP istnieje już w kontekście przedsiębiorstwa. \nSkopiowanie nie jest możliwe.",
                     MsgAnswer::Ok, "Informacja ...");
        click(list->SBAdd);
    }
    saveScreenshot(list, RISK_TEST_OUTPUT "/ViewLokalnePZP.png");
}

TEST_F(WorksListTest, GlobalListFillsItsEmptyRowAndDeletingTheLastLeavesOne)
{
    {
        TPzpSession global(0);
        while (global.Table->RecordCount() > 0) {
            global.Table->First();
            global.Table->Delete();
        }
    }
    auto* list = new TViewGlobalnePZP(main.get());
    showWindow(list);
    // The header and a blank row, which the first added work fills.
    EXPECT_EQ(list->SgPzp->RowCount(), 2);
    EXPECT_FALSE(list->BUsun->isEnabled());
    answerEditor("Ważenie");
    click(list->BDodaj);
    EXPECT_EQ(rows(list->SgPzp), QStringList({"Ważenie"}));
    EXPECT_TRUE(list->BZmien->isEnabled());
    // The window answers the name check itself and gets the text by pointer. The spaces and
    // capitals do not hide "Ważenie", so the answer is 1 for a used name.
    QString other = " WAŻENIE ";
    EXPECT_EQ(sendMessage(list, WindowMessage::NameCheck, &other), 1);
    {
        BoxResponder boxes;
        boxes.expect("Czy na pewno usunąć pozycję?", MsgAnswer::Yes, "Usuwanie prac i zadań pracowników ...");
        click(list->BUsun);
    }
    EXPECT_EQ(list->SgPzp->RowCount(), 2);
    // Tag -1 marks the blank row, which stands for no stored work.
    EXPECT_EQ(list->SgPzp->FGetCell(0, 1)->Tag, -1);
    EXPECT_FALSE(list->BZmien->isEnabled());
    EXPECT_TRUE(column("select Id_pzp from Pzp_0").isEmpty());
}
