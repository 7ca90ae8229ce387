/*
 * Exercises TViewNiezgodnosc, the modal editor of one corrective entry, from the values it shows
 * on opening to what BOK writes into the hazard's set. A test either stores an entry and opens the
 * dialog by its id, or sets NewEntry so that BOK appends one; NewEntry, the type and the layout
 * are chosen before ShowModal. The steps then run inside the modal loop, and the results are read
 * from zagr.DzialaniaKor afterwards. The cause list is shared with the dialog by pointer, and the
 * employees come from the firm's own storage.
 */
#include "registers/EdycjaNiezgodnosci.h"

#include "components/DrawGridPro.h"
#include "data/Dzkor.h"
#include "data/DzkorSession.h"
#include "data/Pracownik.h"
#include "data/PracownikSession.h"
#include "data/Zagr.h"
#include "platform/system/DateTime.h"
#include "tests/registers/RegistersFixture.h"
#include "tests/support/WindowLayout.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

using gui_testing::BoxResponder;
using gui_testing::click;
using gui_testing::typeText;

namespace {

// Formats with the default QLocale in force at the moment of the call, the same short format the
// date fields are expected to show.
QString today()
{
    return QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
}

class EdycjaNiezgodnosciTest : public RegistersFixture {
protected:
    // The base fixture goes first, as addEmployee needs its firm. Kowalski is added before Żak,
    // which puts Żak in row 2 of the picker and gives her the greater id.
    void SetUp() override
    {
        RegistersFixture::SetUp();
        zagr.Id_zagr = 12;
        zagr.Id_gzagr = 5;
        zagr.Nazwa = "Hałas";
        zagr.DaneRS = new TRiskScore;
        zagr.DaneRS->WartoscRyzyka = 270.5;
        kowalski = addEmployee("Jan", "Kowalski");
        addEmployee("Zofia", "Żak");
    }

    int addEmployee(const QString& first, const QString& last)
    {
        TPracownikSession employees(firm);
        TPracownik employee;
        employee.Imie = first;
        employee.Nazwisko = last;
        employees.WritePracownik(&employee, true);
        // The id is never set here; it is read back from the struct after the write.
        return employee.Id_prac;
    }

    // An entry already in the hazard's set.
    TDzkor& stored(int id, int stan = 0)
    {
        TDzkor entry;
        entry.Id_dzkor = id;
        entry.Id_zagr = zagr.Id_zagr;
        // Both keys are copied from the hazard at the time of the call, so a test that changes
        // zagr.Id_gzagr must do so first or correct the returned entry.
        entry.Id_gzagr = zagr.Id_gzagr;
        entry.TypNiezgodnosci = 1;
        entry.Data = toDateTimeValue(QDate(2025, 3, 4));
        entry.Doruza1 = 400;
        entry.Doruza2 = 70;
        entry.Weryfikacja = toDateTimeValue(QDate(2025, 9, 1));
        entry.Koszt = 1200;
        entry.Budzet = 1500;
        entry.Id_osoba1 = kowalski;
        entry.Osoba1 = "Jan Kowalski";
        entry.Przyczyna = "Brak osłon";
        entry.OpisDzialania = "Montaż ekranów";
        entry.Stan = stan;
        zagr.DzialaniaKor.Add(&entry);
        // Refers to the element inside the set, so changes made through it are what the dialog
        // will load.
        return zagr.DzialaniaKor.Items[zagr.DzialaniaKor.Count - 1];
    }

    // Runs the dialog modally with the steps and answers its modal result.
    int run(TViewNiezgodnosc& dialog, const std::function<void(TViewNiezgodnosc&)>& steps)
    {
        // Must precede ShowModal, which blocks until one of the steps closes the dialog.
        gui_testing::whenModalShown([&](QWidget*) { steps(dialog); });
        return dialog.ShowModal();
    }

    TZagr zagr;
    // The dialog receives a pointer to this list and adds newly typed causes to it.
    QStringList causes{"Brak osłon", "Zużycie"};
    int kowalski = 0;
};

// With NewEntry set, the dialog starts from the hazard: EDoruza1 takes WartoscRyzyka, 270.5, shown
// with a decimal comma, and EData takes today. BOK then appends one entry with the id passed in,
// -1, the hazard's two keys and Stan 2.
TEST_F(EdycjaNiezgodnosciTest, ANewEntryIsFilledFromTheHazardAndAppendedWithItsCauseAndPerson)
{
    int counter = -1;
    TViewNiezgodnosc dialog(main.get(), &causes, counter, &zagr);
    dialog.NewEntry = true;
    dialog.SetType(1);
    // 130 characters are too long for the short text, so Tekst must become the first 124 plus
    // three dots, 127 in total, while OpisDzialania keeps the whole.
    const QString description(130, u'ż');
    const int result = run(dialog, [&](TViewNiezgodnosc& d) {
        EXPECT_EQ(d.EDoruza1->text(), "270,5");
        EXPECT_EQ(d.EData->text(), today());
        EXPECT_EQ(d.EBudzet->text(), "0,0");
        EXPECT_EQ(d.EDoruza2->text(), "0");
        EXPECT_EQ(d.ENiezgodnosc->text(), "nieakceptowalne ryzyko lokalne");
        d.Przyczyna->setEditText("Awaria wentylacji");
        typeText(d.Opis, description);
        // The picker opens from the SpeedButton1 click, so its steps have to be waiting before
        // that click.
        gui_testing::whenModalShown([](QWidget* picker) {
            auto* list = qobject_cast<TViewListaPracownikow*>(picker);
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->windowTitle(), "Osoby odpowiedzialne za zaplanowane działania korygujące");
            EXPECT_EQ(list->ListaPrac->FGetCellEx(0, 0)->Text, "Pracownicy");
            // Row 0 is the heading, which makes row 2 the second employee, Zofia Żak.
            list->ListaPrac->setRow(2);
            click(list->BWybierz);
        });
        click(d.SpeedButton1);
        EXPECT_EQ(d.EOsoba1->text(), "Zofia Żak");
        click(d.BOK);
    });
    EXPECT_EQ(result, mrOk);
    ASSERT_EQ(zagr.DzialaniaKor.Count, 1);
    const TDzkor& entry = zagr.DzialaniaKor.Items[0];
    EXPECT_EQ(entry.Id_dzkor, -1);
    EXPECT_EQ(entry.Id_zagr, 12);
    EXPECT_EQ(entry.Id_gzagr, 5);
    EXPECT_EQ(entry.Stan, 2);
    EXPECT_EQ(entry.Data, currentDateValue());
    EXPECT_DOUBLE_EQ(entry.Doruza1, 270.5);
    EXPECT_EQ(entry.Tekst, description.left(124) + "...");
    EXPECT_EQ(entry.OpisDzialania, description);
    EXPECT_EQ(entry.Osoba1, "Zofia Żak");
    // Shows that the id was taken along with the name: it belongs to the employee added after
    // Kowalski.
    EXPECT_GT(entry.Id_osoba1, kowalski);
    // A cause that was typed rather than chosen joins the shared list, here ahead of the two
    // existing ones.
    EXPECT_EQ(causes, (QStringList{"Awaria wentylacji", "Brak osłon", "Zużycie"}));
}

TEST_F(EdycjaNiezgodnosciTest, StatesMoveForwardAndTheShortTextFollowsTheDescription)
{
    struct Case {
        bool newEntry;
        int stan;
        int length;
        int expectedStan;
        QString expectedShort;
    };
    // A new entry gets Stan 2, and an edited entry that already has 2 keeps it; 0 and 4 both
    // become 3. The short text holds at most 127 characters: a description of exactly 127 is
    // copied whole, while 130 is cut to 124 plus three dots.
    const QList<Case> cases{
        {true, 0, 127, 2, QString(127, u'a')},
        {false, 2, 130, 2, QString(124, u'a') + "..."},
        {false, 4, 254, 3, QString(124, u'a') + "..."},
        {false, 0, 255, 3, QString(124, u'a') + "..."},
    };
    for (const Case& c : cases) {
        // The lengths differ between the cases, so the length alone identifies a failing one.
        SCOPED_TRACE(c.length);
        // Emptied for each case so that the count of one and Items[0] refer to this case's entry.
        zagr.DzialaniaKor.Clear();
        if (!c.newEntry)
            stored(-3, c.stan);
        int id = c.newEntry ? -1 : -3;
        TViewNiezgodnosc dialog(main.get(), &causes, id, &zagr);
        dialog.NewEntry = c.newEntry;
        run(dialog, [&](TViewNiezgodnosc& d) {
            d.Opis->setPlainText(QString(c.length, u'a'));
            click(d.BOK);
        });
        ASSERT_EQ(zagr.DzialaniaKor.Count, 1);
        const TDzkor& entry = zagr.DzialaniaKor.Items[0];
        EXPECT_EQ(entry.Stan, c.expectedStan);
        EXPECT_EQ(entry.Tekst, c.expectedShort);
        EXPECT_EQ(entry.OpisDzialania.size(), c.length);
    }
    // The set's owner stores the 255 characters whole, split over its two columns.
    zagr.DzialaniaKor.Items[0].Stan = 2;
    // The last case left the entry at Stan 3; it is given 2, the state of a new entry, before the
    // set is written.
    TDzkorSession session(firm, false);
    session.WriteByZagr(&zagr);
    // A fresh hazard carrying nothing but the id, so the description compared below can only have
    // come from storage.
    TZagr read;
    read.Id_zagr = zagr.Id_zagr;
    session.GetByZagr(&read);
    ASSERT_EQ(read.DzialaniaKor.Count, 1);
    EXPECT_EQ(read.DzialaniaKor.Items[0].OpisDzialania, QString(255, u'a'));
}

// Going from 300 to 100 characters would expose a write that replaces just the leading part and
// leaves the old tail behind.
TEST_F(EdycjaNiezgodnosciTest, AShortenedDescriptionReplacesTheOldOneWhole)
{
    TDzkor& entry = stored(-2);
    entry.OpisDzialania = QString(300, u'x');
    int id = -2;
    TViewNiezgodnosc dialog(main.get(), &causes, id, &zagr);
    run(dialog, [&](TViewNiezgodnosc& d) {
        EXPECT_EQ(d.Opis->toPlainText().size(), 300);
        d.Opis->setPlainText(QString(100, u'y'));
        click(d.BOK);
    });
    EXPECT_EQ(zagr.DzialaniaKor.Items[0].OpisDzialania, QString(100, u'y'));
}

TEST_F(EdycjaNiezgodnosciTest, AnExistingEntryShowsItsValuesAndAFieldWithoutTemplateKeyIsStillWritten)
{
    zagr.Id_gzagr = 0; // as the register opens an entry of a template hazard in full
    stored(-4).Id_gzagr = 0;
    TZagr key;
    key.Id_zagr = zagr.Id_zagr;
    key.Id_gzagr = 0;
    // With this constructor the entry is looked up through a key hazard, and its Id_mop carries
    // the id of the entry, -4.
    key.Id_mop = -4;
    TViewNiezgodnosc dialog(main.get(), &causes, &key, &zagr.DzialaniaKor);
    run(dialog, [&](TViewNiezgodnosc& d) {
        EXPECT_EQ(d.EData->text(), QLocale().toString(QDate(2025, 3, 4), QLocale::ShortFormat));
        EXPECT_EQ(d.EDoruza2->text(), "70,0");
        EXPECT_EQ(d.EKoszt->text(), "1200,0");
        EXPECT_EQ(d.EOsoba1->text(), "Jan Kowalski");
        EXPECT_EQ(d.Przyczyna->currentText(), "Brak osłon");
        // Typed with a decimal comma, to be stored as 1350.5. The fields left alone must come back
        // with their stored values.
        d.EKoszt->setText("1350,5");
        click(d.BOK);
    });
    const TDzkor& entry = zagr.DzialaniaKor.Items[0];
    EXPECT_DOUBLE_EQ(entry.Koszt, 1350.5);
    EXPECT_DOUBLE_EQ(entry.Doruza2, 70);
    EXPECT_EQ(entry.Id_osoba1, kowalski);
    EXPECT_EQ(entry.Stan, 3);
}

TEST_F(EdycjaNiezgodnosciTest, DatesShowFourDigitYearsAndKeepTheirValueUnlessEdited)
{
    const struct {
        QLocale locale;
        QString shown; // 5 March 2024
        QString typed; // 6 March 2024
    } cases[] = {
        {QLocale(QLocale::Polish, QLocale::Poland), "5.03.2024", "6.03.2024"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "3/5/2024", "3/6/2024"},
        {QLocale(QLocale::German, QLocale::Germany), "05.03.2024", "06.03.2024"},
    };
    const double march5 = toDateTimeValue(QDate(2024, 3, 5));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        // The default locale is set before the dialog is built, because its dates are shown and
        // parsed in that format.
        QLocale::setDefault(c.locale);
        zagr.DzialaniaKor.Clear();
        TDzkor& entry = stored(-7);
        // Half a day is noon. The field shows the day alone, so taking the value from the unedited
        // text would lose the 0.5; Data must keep it.
        entry.Data = march5 + 0.5; // stored with a time of day
        entry.Termin = entry.Realizacja = entry.Weryfikacja = march5;
        int id = -7;
        TViewNiezgodnosc dialog(main.get(), &causes, id, &zagr);
        run(dialog, [&](TViewNiezgodnosc& d) {
            for (QLineEdit* edit : {d.EData, d.ETermin, d.ERealizacja, d.EWeryfikacja})
                EXPECT_EQ(edit->text(), c.shown);
            d.ERealizacja->setText(c.typed);
            click(d.BOK);
        });
        const TDzkor& written = zagr.DzialaniaKor.Items[0];
        EXPECT_DOUBLE_EQ(written.Data, march5 + 0.5);
        EXPECT_DOUBLE_EQ(written.Termin, march5);
        EXPECT_DOUBLE_EQ(written.Weryfikacja, march5);
        // Dates are counted in days, so moving from 5 to 6 March adds exactly 1.
        EXPECT_DOUBLE_EQ(written.Realizacja, march5 + 1);
    }
}

// Only EDoruza1 is edited. The other stored values, several of whose fields are hidden in this
// layout, must survive BOK instead of being overwritten with blanks or zeros.
TEST_F(EdycjaNiezgodnosciTest, TheCompactLayoutKeepsWhatItHides)
{
    stored(-5);
    int id = -5;
    TViewNiezgodnosc dialog(main.get(), &causes, id, &zagr);
    dialog.SetPatternLayout();
    run(dialog, [&](TViewNiezgodnosc& d) {
        // Visibility is checked inside the steps because a Qt widget does not count as visible
        // until its window is shown.
        EXPECT_FALSE(d.GroupRealizacja->isVisible());
        EXPECT_FALSE(d.EData->isVisible());
        EXPECT_FALSE(d.EOsoba1->isVisible());
        EXPECT_TRUE(d.EDoruza1->isVisible());
        EXPECT_TRUE(d.Przyczyna->isVisible());
        d.EDoruza1->setText("320");
        click(d.BOK);
    });
    const TDzkor& entry = zagr.DzialaniaKor.Items[0];
    EXPECT_DOUBLE_EQ(entry.Doruza1, 320);
    EXPECT_DOUBLE_EQ(entry.Doruza2, 70);
    EXPECT_DOUBLE_EQ(entry.Koszt, 1200);
    EXPECT_DOUBLE_EQ(entry.Budzet, 1500);
    EXPECT_EQ(entry.Weryfikacja, toDateTimeValue(QDate(2025, 9, 1)));
    EXPECT_EQ(entry.Id_osoba1, kowalski);
}

TEST_F(EdycjaNiezgodnosciTest, InputThatDoesNotParseIsRefusedNamingTheField)
{
    struct Case {
        QString edit;
        QString text;
        QString message;
    };
    // An empty EData has a message of its own, different from the one for text that is no date.
    // 31.02.2026 has the right form but names no real day, and 12zł starts with a number but must
    // not pass as 12.
    const QList<Case> cases{
        {"EData", "", "Brak wypełnionej daty powstania niezgodności."},
        {"EData", "wczoraj", "Pole \"Data powstania\" nie zawiera poprawnej daty."},
        {"ETermin", "31.02.2026", "Pole \"Planowany termin wykonania\" nie zawiera poprawnej daty."},
        {"EBudzet", "12zł", "Pole \"Planowany budżet\" nie zawiera poprawnej liczby."},
        {"EDoruza2", "dużo", "Pole \"Wartość ryzyka po weryfikacji\" nie zawiera poprawnej liczby."},
    };
    // One entry serves the whole loop, since a refused BOK must leave it untouched; Stan still
    // being 0 confirms that.
    stored(-6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        int id = -6;
        TViewNiezgodnosc dialog(main.get(), &causes, id, &zagr);
        run(dialog, [&](TViewNiezgodnosc& d) {
            // The field is found by its object name, so the names in the table must match those of
            // the dialog's widgets.
            gui_testing::child<QLineEdit>(&d, c.edit)->setText(c.text);
            BoxResponder boxes;
            boxes.expect(c.message, MsgAnswer::Ok, "Informacja");
            click(d.BOK);
            // Refusal keeps the dialog open for correction, so BAnuluj is needed to end the modal
            // loop; it answers mrAbort.
            EXPECT_TRUE(d.isVisible());
            click(d.BAnuluj);
        });
        EXPECT_EQ(dialog.modalResult(), mrAbort);
        EXPECT_EQ(zagr.DzialaniaKor.Items[0].Stan, 0);
    }
}

TEST_F(EdycjaNiezgodnosciTest, WithoutEmployeesEveryPersonButtonSaysSo)
{
    zagr.Id_gzagr = 0; // no template key: no employee list is read
    int id = -1;
    TViewNiezgodnosc dialog(main.get(), &causes, id, &zagr);
    dialog.NewEntry = true;
    run(dialog, [&](TViewNiezgodnosc& d) {
        BoxResponder boxes;
        for (QToolButton* button : {d.SpeedButton1, d.SpeedButton2, d.SpeedButton3}) {
            // One expected box is queued per click, directly before the button that raises it.
            boxes.expect("Brak zdefiniowanych pracowników.", MsgAnswer::Ok, "Informacja");
            click(button);
        }
        click(d.BAnuluj);
    });
    // Cancelling a new entry must not append it.
    EXPECT_EQ(zagr.DzialaniaKor.Count, 0);
}

TEST_F(EdycjaNiezgodnosciTest, DrawsBothLayoutsWithTheStoredEntry)
{
    // Texts expected in both layouts. The compact one adds its type text; the full one adds the
    // place, the person and the amounts.
    const QStringList entry{"Hałas przy szlifowaniu", "Brak osłon", "Montaż ekranów", "400,0"};
    for (bool compact : {false, true}) {
        SCOPED_TRACE(compact);
        stored(-7).Przyczyna = "Brak osłon";
        int id = -7;
        TViewNiezgodnosc dialog(main.get(), &causes, id, &zagr);
        dialog.EZagr->setText("Hałas przy szlifowaniu");
        if (compact) {
            dialog.SetPatternLayout();
            dialog.SetType(1, "nieakceptowalne ryzyko wzorcowe");
        } else {
            dialog.EPzp->setText("Szlifowanie");
            dialog.EMop->setText("Hala produkcyjna");
            // The place fields are shown explicitly for the full layout, as the visibility check
            // below expects EPzp and EMop there.
            for (QWidget* w : QList<QWidget*>{dialog.LPzp, dialog.EPzp, dialog.LMop, dialog.EMop})
                w->show();
        }
        run(dialog, [&](TViewNiezgodnosc& d) {
            const QString name = compact ? "NiezgodnoscCompact.png" : "Niezgodnosc.png";
            const QStringList whole{"Szlifowanie", "Hala produkcyjna", "Jan Kowalski", "1500,0", "1200,0", "70,0"};
            window_layout::expectDrawn(&d, QStringLiteral(RISK_TEST_OUTPUT "/") + name,
                                       compact ? entry + QStringList{"nieakceptowalne ryzyko wzorcowe"}
                                               : entry + whole);
            // The pattern's entry is planned only: no place, no work, no realisation.
            for (QWidget* part : QList<QWidget*>{d.EPzp, d.EMop, d.GroupRealizacja})
                EXPECT_EQ(part->isVisible(), !compact) << part->objectName().toStdString();
            click(d.BAnuluj);
        });
    }
}

} // namespace
