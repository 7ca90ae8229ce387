/*
 * Drives TViewKorLista, the modal list of a hazard's corrective entries, through its own buttons
 * and checks both the grid and the TDzkor set behind it. The fixture fills zagr.DzialaniaKor, the
 * dialog works on that same hazard, and the tests can read the set again once ShowModal returns.
 * Steps are registered with whenModalShown before the modal call, because ShowModal does not
 * return until the dialog closes. The modal result tells whether something changed: mrCancel for
 * an untouched list, mrOk after a confirmed verification or a deletion.
 */
#include "registers/EdycjaDzkorLista.h"
#include "registers/EdycjaNiezgodnosci.h"

#include "components/DrawGridPro.h"
#include "data/Dzkor.h"
#include "data/Zagr.h"
#include "platform/system/DateTime.h"
#include "tests/registers/RegistersFixture.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using gui_testing::BoxResponder;
using gui_testing::click;

namespace {

class EdycjaDzkorListaTest : public RegistersFixture {
protected:
    void SetUp() override
    {
        RegistersFixture::SetUp();
        zagr.Id_zagr = 12;
        zagr.Id_gzagr = 5;
        zagr.DaneRS = new TRiskScore;
        zagr.DaneRS->WartoscRyzyka = 90;
    }

    // Puts an entry into the hazard's set and returns the element held there, not the local, so a
    // test can still alter it before the dialog opens.
    TDzkor& add(int id, int type, int templateKey, int profile, const QString& cause, double doruza2 = 0)
    {
        TDzkor entry;
        entry.Id_dzkor = id;
        entry.TypNiezgodnosci = type;
        entry.Id_gzagr = templateKey;
        entry.Id_profil = profile;
        entry.Przyczyna = cause;
        entry.Data = toDateTimeValue(QDate(2025, 5, 6));
        entry.Doruza1 = 400;
        entry.Doruza2 = doruza2;
        zagr.DzialaniaKor.Add(&entry);
        return zagr.DzialaniaKor.Items[zagr.DzialaniaKor.Count - 1];
    }

    // The steps must close the dialog, otherwise ShowModal never returns.
    int run(TViewKorLista& list, const std::function<void(TViewKorLista&)>& steps)
    {
        gui_testing::whenModalShown([&](QWidget*) { steps(list); });
        return list.ShowModal();
    }

    static QStringList causes(TViewKorLista& list)
    {
        QStringList texts;
        // Row 0 holds the headings. An empty list still has one blank row, so the result is then a
        // single empty string, not an empty list.
        for (int row = 1; row < list.DzkorGrid->RowCount(); ++row)
            texts << list.DzkorGrid->FGetCellEx(1, row)->Text;
        return texts;
    }

    TZagr zagr;
    QStringList przyczyny;
};

// Mode 1 shows type 1, mode 0 shows types 3 and 4. Within these an entry appears when its Id_gzagr
// is the hazard's 5 or 0; entry 4 has 7 and drops out, as does entry 6 for its Stan of 4. BOk
// still answers mrCancel because nothing was changed.
TEST_F(EdycjaDzkorListaTest, EachModeListsOnlyItsMethodsEntriesOfTheHazard)
{
    add(1, 1, 5, 0, "RS lokalne");
    add(2, 3, 5, 0, "PN lokalne");
    add(3, 1, 0, 0, "RS wspólne");
    add(4, 1, 7, 0, "RS innego wzorca");
    add(5, 4, 0, 0, "PN wspólne");
    add(6, 1, 5, 0, "usunięte").Stan = 4;
    for (const auto& [mode, expected] : {std::pair{1, QStringList{"RS lokalne", "RS wspólne"}},
                                         std::pair{0, QStringList{"PN lokalne", "PN wspólne"}}}) {
        SCOPED_TRACE(mode);
        TViewKorLista list(main.get(), mode, &przyczyny, &zagr);
        EXPECT_EQ(run(list,
                      [&](TViewKorLista& l) {
                          EXPECT_EQ(causes(l), expected);
                          EXPECT_EQ(l.DzkorGrid->FGetCellEx(0, 1)->Text,
                                    QLocale().toString(QDate(2025, 5, 6), QLocale::ShortFormat));
                          click(l.BOk);
                      }),
                  mrCancel);
    }
}

TEST_F(EdycjaDzkorListaTest, ACancelledVerificationLeavesTheEntryAsItWas)
{
    TDzkor& entry = add(-1, 1, 5, 0, "Brak osłon");
    entry.Data = 0; // no date of origin
    TViewKorLista list(main.get(), 1, &przyczyny, &zagr);
    const int result = run(list, [&](TViewKorLista& l) {
        // A zero date is shown as a dash.
        EXPECT_EQ(l.DzkorGrid->FGetCellEx(0, 1)->Text, "-");
        l.DzkorGrid->setRow(1);
        BoxResponder boxes;
        boxes.expect("Bieżąca wartość ryzyka zostanie wpisana jako wartość ryzyka po weryfikacji", MsgAnswer::Yes,
                     "Informacja");
        // Registered ahead of the BWeryfikuj click, since that click opens the editor.
        gui_testing::whenModalShown([](QWidget* modal) {
            auto* editor = qobject_cast<TViewNiezgodnosc*>(modal);
            ASSERT_NE(editor, nullptr);
            // The editor proposes the hazard's current WartoscRyzyka of 90; cancelling must keep
            // that proposal out of the set.
            EXPECT_EQ(editor->EDoruza2->text(), "90,0");
            click(editor->BAnuluj);
        });
        click(l.BWeryfikuj);
        click(l.BOk);
    });
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(zagr.DzialaniaKor.Items[0].Doruza2, 0);
    EXPECT_EQ(zagr.DzialaniaKor.Items[0].Weryfikacja, 0);
}

TEST_F(EdycjaDzkorListaTest, AConfirmedVerificationStoresTheRiskAndDateUnlessAlreadyVerified)
{
    struct Case {
        int templateKey;
        double doruza2;
        double expectedRisk;
        bool dated;
    };
    // A zero Doruza2 takes the current risk of 90, but Weryfikacja is dated for the entry with
    // template key 5 and not for the one with 0. An entry already at 60 keeps its 60 and gets no
    // date.
    const QList<Case> cases{{5, 0, 90, true}, {0, 0, 90, false}, {5, 60, 60, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateKey * 100 + c.doruza2);
        zagr.DzialaniaKor.Clear();
        add(-1, 1, c.templateKey, 0, "Brak osłon", c.doruza2);
        TViewKorLista list(main.get(), 1, &przyczyny, &zagr);
        const int result = run(list, [&](TViewKorLista& l) {
            l.DzkorGrid->setRow(1);
            BoxResponder boxes;
            boxes.expect("Bieżąca wartość ryzyka zostanie wpisana jako wartość ryzyka po weryfikacji", MsgAnswer::Yes);
            gui_testing::whenModalShown([](QWidget* modal) { click(qobject_cast<TViewNiezgodnosc*>(modal)->BOK); });
            click(l.BWeryfikuj);
            click(l.BOk);
        });
        EXPECT_EQ(result, mrOk);
        const TDzkor& entry = zagr.DzialaniaKor.Items[0];
        EXPECT_DOUBLE_EQ(entry.Doruza2, c.expectedRisk);
        EXPECT_EQ(entry.Weryfikacja > 0, c.dated);
        EXPECT_EQ(entry.Stan, 3);
    }
}

TEST_F(EdycjaDzkorListaTest, DeletingTheLastEntryLeavesAnEmptyRowAndAnswersOk)
{
    add(7, 1, 5, 0, "Brak osłon");
    TViewKorLista list(main.get(), 1, &przyczyny, &zagr);
    const int result = run(list, [&](TViewKorLista& l) {
        l.DzkorGrid->setRow(1);
        click(l.BUsun);
        EXPECT_EQ(l.DzkorGrid->RowCount(), 2);
        EXPECT_TRUE(causes(l).at(0).isEmpty());
        EXPECT_FALSE(l.BUsun->isEnabled());
        EXPECT_FALSE(l.BEdytuj->isEnabled());
        EXPECT_FALSE(l.BWeryfikuj->isEnabled());
        l.close();
    });
    EXPECT_EQ(result, mrOk);
    // Deletion marks the entry with Stan 4 and leaves it in the set; the grid merely stops listing
    // it.
    EXPECT_EQ(zagr.DzialaniaKor.Items[0].Stan, 4);
}

} // namespace
