/*
 * Tests one window in its two roles: the employee file, which adds, changes, deletes and imports
 * people, and the wizard that gathers the data of an assessment card and prints it. openFile and
 * openCard create the window and leave it in the shared pointer w, which the cell, import and
 * print helpers use, so one of them must run first. Modal dialogs and message boxes are prepared
 * for before the click that raises them. Results are read from the window, from freshly opened
 * table sessions and, for printing, from the pages of the viewer.
 */
#include "workplaces/Pracownicy.h"
#include "components/DrawGridEx.h"
#include "data/Ocena.h"
#include "data/OcenaSession.h"
#include "data/Options.h"
#include "data/ProfSession.h"
#include "data/RiskStore.h"
#include "platform/report/QRPrinter.h"
#include "platform/report/QuickRep.h"
#include "platform/system/Paths.h"
#include "reports/Reportviewer.h"
#include "tests/reports/ReportsFixture.h"
#include "tests/workplaces/EmployeesFixture.h"
#include "workplaces/EdycjaPrac.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QStringDecoder>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace gui_testing;

namespace {

const QString NotesText = "Nie wszystkie wiersze pliku zostaną zaimportowane w całości:\n"
                          "wiersz 3: brak nazwiska, wiersz pominięty\n"
                          "wiersz 6: niepoprawna data urodzenia, data pominięta\n"
                          "Czy zaimportować pozostałe dane?";

// Adds to the employees fixture the two ways of opening the window and the data one card needs.
class EmployeeWindow : public EmployeesFixture {
protected:
    void SetUp() override
    {
        EmployeesFixture::SetUp();
        store->Options->Date_Kind = 0;
        // With the title page off the wizard has three steps. Tests that need the fourth turn the
        // option on before opening the window.
        store->Options->QRTytulStan = false;
    }

    // The profile id is stored as given, without a check that such a profile exists; the import
    // test relies on this. The id returned is the one the write put into the record.
    int addEmployee(const QString& surname, const QString& name, int profil)
    {
        TPracownik employee;
        employee.Nazwisko = surname;
        employee.Imie = name;
        employee.Id_profil = profil;
        TPracownikSession employees(firm);
        EXPECT_TRUE(employees.WritePracownik(&employee, true));
        return employee.Id_prac;
    }

    int storedEmployees()
    {
        // A new session is opened for each count, so the number comes from the stored table and
        // not from the window's list.
        TPracownikSession employees(firm);
        return employees.Table->RecordCount();
    }

    int storedEntries()
    {
        TOcenaSession entries(firm);
        return entries.Table->RecordCount();
    }

    // The employee file, as the main command opens it.
    TViewPracownik* openFile()
    {
        w = new TViewPracownik(main.get(), pkEmployeeFile, new TOcenaParams);
        showWindow(w);
        return w;
    }

    // The wizard of profile 3 with one hazard occurrence and its record.
    TViewPracownik* openCard(int kind = pkStanCard)
    {
        params.Id_profil = 3;
        params.ProfilName = "Spawacz";
        // A test may open the wizard more than once. The data is filled in the first time only,
        // otherwise the same occurrence and record would be added again.
        if (profiles.Zagr.empty()) {
            auto occurrence = std::make_unique<TZagrProf>();
            occurrence->Id_profil = 3;
            occurrence->Id_gzagr = 1;
            auto pzp = new TNazwaOpis;
            pzp->Opis = "Spawanie łukowe";
            auto mop = new TNazwaOpis;
            mop->Nazwa = "Hala nr 2";
            profiles.AddPzpName(pzp);
            profiles.AddMopName(mop);
            // The occurrence refers to the same name objects that were just handed to profiles.
            occurrence->Pzp = pzp;
            occurrence->Mop = mop;
            occurrence->RiskScore = std::make_unique<TZagrProfRiskScore>();
            // The score of the occurrence and the value of the record below are both 45, and the
            // two carry the same profile and hazard ids, so the card has consistent data.
            occurrence->RiskScore->R = 45;
            profiles.Zagr.push_back(std::move(occurrence));
            profiles.ZagrCount = 1;
            auto record = std::make_unique<TRDataRScore>();
            record->Id_profil = 3;
            record->Id_gzagr = 1;
            record->Nazwa = "Hałas";
            record->Value = 45;
            records.AddRScore(std::move(record));
            params.RData = &records;
        }
        w = new TViewPracownik(main.get(), kind, &params);
        showWindow(w);
        return w;
    }

    // Runs the action in the employee editor that the button opens.
    void inEditor(QPushButton* button, std::function<void(TViewEdycjaPracownik*)> action)
    {
        // The action is registered before the click, because a modal editor keeps the click from
        // returning until it is closed. The action therefore has to close the editor itself, as
        // the tests do with its save button.
        whenModalShown([action](QWidget* modal) { action(qobject_cast<TViewEdycjaPracownik*>(modal)); });
        click(button);
    }

    QString cell(int col, int row) { return w->DrawPrac->FGetCell(col, row)->Text; }

    // Imports the file of these bytes through the file dialog.
    void importFile(const QByteArray& bytes, std::optional<MsgAnswer> notes = std::nullopt, bool writeFails = false)
    {
        // The file is written anew on each call, so one test can import different contents in
        // turn.
        const QString path = folder.path() + "/pracownicy.csv";
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        // Boxes are listed in the order they appear: the format description, then the notes if the
        // file has flaws, then the write error. Leaving out notes means that no question about
        // flaws is expected.
        boxes.expect("Import z pliku csv (plik tekstowy z polami oddzielonymi średnikami)\nWymagany format pliku:\n"
                     "Nazwisko;Imię;Data urodzenia;Miejsce zamieszkania;Kod pocztowy;Ulica;Nr domu;Nr mieszkania\n"
                     "Pola oprócz Nazwisko oraz Imię są opcjonalne, kolejność pól jest znacząca.",
                     MsgAnswer::Ok, "Informacja");
        if (notes)
            boxes.expect(NotesText, *notes, "Import pracowników");
        if (writeFails)
            boxes.expect("Błąd zapisu do bazy!", MsgAnswer::Ok, "Błąd");
        whenModalShown([path](QWidget* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            ASSERT_TRUE(files);
            // Both paths are resolved to their canonical form, so a symbolic link or a different
            // spelling of the same folder does not matter.
            EXPECT_EQ(QDir(files->directory()).canonicalPath(), QDir(programFolder()).canonicalPath());
            EXPECT_EQ(files->selectedNameFilter(), "*.csv");
            files->selectFile(path);
            // accept is protected in QFileDialog but public in QDialog, and being virtual it still
            // runs the file dialog's version.
            static_cast<QDialog*>(files)->accept();
        });
        click(w->BImport);
    }

    // The viewer's caption and page texts once the print shows it.
    QStringList printCard(QString* caption, int* profilId)
    {
        QStringList texts;
        // The timer fires inside the event loop that the print runs, when the viewer is already
        // visible. Capturing by reference works because the click returns after that. If no viewer
        // is visible the outputs stay untouched and the list of texts is empty, which the caller's
        // checks then report.
        QTimer::singleShot(0, [&] {
            for (QWidget* window : QApplication::allWidgets())
                if (auto* viewer = qobject_cast<TQuickReportViewer*>(window); viewer && viewer->isVisible()) {
                    *caption = viewer->windowTitle();
                    *profilId = viewer->ProfilId;
                    // Pages are numbered from 1.
                    for (int page = 1; page <= viewer->Report->PageCount(); ++page)
                        texts += pageTexts(*viewer->Report->QRPrinter()->Page(page));
                    viewer->Report->QRPrinter()->WritePdf(QStringLiteral(RISK_TEST_OUTPUT "/karta_z_kreatora.pdf"));
                    viewer->close();
                }
        });
        click(w->BDrukuj);
        return texts;
    }

    // Becomes null by itself when the window is destroyed. The tests also keep a local pointer of
    // the same name to the same window.
    QPointer<TViewPracownik> w;
    TSetOfRData records{0, 4};
};

} // namespace

TEST_F(EmployeeWindow, TheFileAddsChangesAndDeletesAroundTheEmptyRow)
{
    TViewPracownik* w = openFile();
    EXPECT_TRUE(w->EmployeeFile);
    EXPECT_EQ(w->Pages->currentWidget(), w->Spep_1);
    // The headings and one blank row. The first employee takes the blank row's place, so the count
    // is still 2 after adding one and reaches 3 with the second.
    ASSERT_EQ(w->DrawPrac->RowCount(), 2);
    EXPECT_EQ(cell(3, 0), "Nazwa profilu");
    EXPECT_FALSE(w->BZmien->isEnabled());
    EXPECT_FALSE(w->BUsun->isEnabled());
    EXPECT_TRUE(w->BDrukuj->isHidden());
    inEditor(w->BDodaj, [](TViewEdycjaPracownik* e) {
        EXPECT_TRUE(e->BWybor->isEnabled());
        typeText(e->ENazwisko, "Żółkiewski");
        typeText(e->EImie, "Łukasz");
        click(e->BZapisz);
    });
    ASSERT_EQ(w->DrawPrac->RowCount(), 2);
    EXPECT_EQ(cell(1, 1), "Żółkiewski");
    EXPECT_TRUE(w->BZmien->isEnabled());
    inEditor(w->BDodaj, [](TViewEdycjaPracownik* e) {
        e->ENazwisko->setText("Nowak");
        e->EImie->setText("Anna");
        click(e->BZapisz);
    });
    EXPECT_EQ(w->DrawPrac->RowCount(), 3);
    EXPECT_EQ(storedEmployees(), 2);
    // The tag in column 0 is the employee's id, so the row is found by id whatever its position in
    // the list.
    w->DrawPrac->setRow(w->DrawPrac->FindTag(0, 2));
    inEditor(w->BZmien, [](TViewEdycjaPracownik* e) {
        e->ENazwisko->setText("Nowak-Kowalska");
        click(e->BZapisz);
    });
    EXPECT_EQ(cell(1, w->DrawPrac->FindTag(0, 2)), "Nowak-Kowalska");
    saveScreenshot(w, QStringLiteral(RISK_TEST_OUTPUT "/Pracownicy_kartoteka.png"));
    // Two deletions in a row without choosing again: after the first one the window must have
    // moved to a remaining employee. After the second the blank row is back and deleting is
    // disabled.
    for (int left : {1, 0}) {
        SCOPED_TRACE(left);
        boxes.expect("Czy na pewno usunąć pozycję?", MsgAnswer::Yes, "Usuwanie pracownika");
        click(w->BUsun);
        EXPECT_EQ(storedEmployees(), left);
    }
    ASSERT_EQ(w->DrawPrac->RowCount(), 2);
    EXPECT_EQ(cell(1, 1), "");
    EXPECT_FALSE(w->BUsun->isEnabled());
    w->close();
}

TEST_F(EmployeeWindow, TheFilesFrameHoldsTheWidenedForm)
{
    TViewPracownik* w = openFile();
    QMdiSubWindow* frame = w->subWindow();
    ASSERT_NE(frame, nullptr);
    // The frame's inner area, without its borders, must be wide enough, or the form would be cut
    // off.
    EXPECT_GE(frame->contentsRect().width(), w->minimumWidth());
    EXPECT_GE(w->width(), w->minimumWidth());
}

// A printed profile is no longer marked changed; saving its descriptions unchanged writes them
// and says nothing.
TEST_F(EmployeeWindow, DescriptionsSavedUnchangedSayNothing)
{
    const QString text = "Spawanie elementów stalowych";
    {
        TProfSession stored(firm, false);
        // Three profiles are stored so that the last one gets id 3, the profile the wizard is
        // opened for. The assertion below confirms it, and the block closes the session before the
        // window opens.
        for (const char* name : {"Elektryk", "Monter", "Spawacz"}) {
            stored.Table->Append();
            stored.Table->FieldByName("Nazwa")->SetAsString(QString::fromUtf8(name));
            stored.Table->FieldByName("Opis")->SetAsString(text);
            stored.Table->FieldByName("Zmieniony")->SetAsBoolean(false);
            stored.Table->Post();
        }
        ASSERT_EQ(stored.Table->FieldByName("Id_profil")->AsInteger(), 3);
    }
    // The text in memory is made equal to the stored one, so saving finds no difference.
    profiles.ProfNames[0]->Opis = text;
    TViewPracownik* w = openCard();
    click(w->BDalej);
    ASSERT_EQ(w->MOpis->toPlainText(), text);
    w->MLokal->setPlainText("Hala nr 2");
    // Any box would fail the test.
    click(w->BZapiszOpisy);
    TProfSession stored(firm, true);
    std::unique_ptr<TNazwaOpis> profile(stored.GetNazwaOpis(3));
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->Opis, text);
}

TEST_F(EmployeeWindow, TheWizardsEmployeeColumnsShareTheListsWidthOnceItsPageIsShown)
{
    TViewPracownik* w = openCard();
    click(w->BDalej);
    click(w->BDalej);
    gui_testing::processEvents();
    ASSERT_EQ(w->Pages->currentWidget(), w->Spep_1);
    const int expected = EmployeeColumnWidth(w->DrawPrac->viewport()->width(), w->DrawPrac->ColCount());
    // Makes sure the list has a real width first, so that the equality below proves something.
    ASSERT_GT(expected, 60);
    EXPECT_EQ(w->DrawPrac->colWidth(1), expected);
}

TEST_F(EmployeeWindow, TheWizardStepsWithAndWithoutATitlePage)
{
    struct Step {
        int step;
        bool back;
        bool next;
        bool print;
        QString caption;
    };
    // One row per step with the state of the buttons. Without the title page printing is offered
    // on the first and the last step; with it, on the fourth step alone.
    const std::vector<Step> without{{1, false, true, true, "Wydruk karty oceny - Opracowanie"},
                                    {2, true, true, false, "Wydruk karty oceny - Opisy"},
                                    {3, true, false, true, "Wydruk karty oceny - Pracownicy"}};
    const std::vector<Step> with{{1, false, true, false, "Wydruk karty oceny - Opracowanie"},
                                 {2, true, true, false, "Wydruk karty oceny - Opisy"},
                                 {3, true, true, false, "Wydruk karty oceny - Pracownicy"},
                                 {4, true, false, true, "Wydruk karty oceny - Strona tytułowa"}};
    for (bool title : {false, true}) {
        SCOPED_TRACE(title);
        // Set before the wizard opens, because the option decides how many steps it has.
        store->Options->QRTytulStan = title;
        TViewPracownik* w = openCard();
        for (const Step& s : title ? with : without) {
            SCOPED_TRACE(s.step);
            // The first step is already on screen, so the button is pressed from the second one
            // on.
            if (s.step > 1)
                click(w->BDalej);
            EXPECT_EQ(w->Step, s.step);
            EXPECT_EQ(w->BWstecz->isEnabled(), s.back);
            EXPECT_EQ(w->BDalej->isEnabled(), s.next);
            EXPECT_EQ(!w->BDrukuj->isHidden(), s.print);
            EXPECT_EQ(w->windowTitle(), s.caption);
            if (title)
                saveScreenshot(w, QString(RISK_TEST_OUTPUT "/Pracownicy_krok%1.png").arg(s.step));
        }
        if (title) {
            EXPECT_TRUE(w->CBTytul->isChecked());
            // Clearing the box on step 4 takes the title page out of the wizard. Going back to
            // step 3 must then find it to be the last one, with printing offered and no way
            // forward.
            click(w->CBTytul);
            EXPECT_FALSE(store->Options->QRTytulStan);
            click(w->BWstecz);
            EXPECT_FALSE(w->BDalej->isEnabled());
            EXPECT_FALSE(w->BDrukuj->isHidden());
        }
        w->close();
        processEvents();
    }
}

TEST_F(EmployeeWindow, RegisterEntriesChosenAddedAndWritten)
{
    store->Options->QRTytulStan = true;
    TViewPracownik* w = openCard();
    TOcena entry;
    // Deliberately another profile than the wizard's: the entry written to the register must carry
    // the wizard's profile 3.
    entry.Id_profil = 99;
    entry.Data = toDateTimeValue(QDate(2026, 3, 2));
    entry.Wydzial = "Wydział spawalni";
    entry.Labels.Wydzial = "Oddział:";
    // A picked entry fills the fields and captions of the title page but is not written to the
    // register.
    EXPECT_EQ(sendMessage(w, WindowMessage::AssessmentEntry, WindowMessage::AssessmentPicked, &entry), 0);
    EXPECT_EQ(storedEntries(), 0);
    EXPECT_EQ(w->EWydzial->text(), "Wydział spawalni");
    EXPECT_EQ(w->LWydzial->text(), "Oddział:");
    EXPECT_EQ(w->DateDone->date(), QDate(2026, 3, 2));
    sendMessage(w, WindowMessage::AssessmentEntry, WindowMessage::AssessmentAdded, &entry);
    EXPECT_EQ(storedEntries(), 1);
    EXPECT_EQ(w->Ocena->Id_profil, 3);
    // Neither a changed entry nor an added one without data may write anything, so the count stays
    // at 1.
    sendMessage(w, WindowMessage::AssessmentEntry, WindowMessage::AssessmentChanged, &entry);
    sendMessage(w, WindowMessage::AssessmentEntry, WindowMessage::AssessmentAdded, nullptr);
    EXPECT_EQ(storedEntries(), 1);
    // Three steps lead from the first page to the title page, where the register button is; this
    // is why the option is on in this test.
    for (int i = 0; i < 3; ++i)
        click(w->BDalej);
    // One entry exists already, so the two clicks give 2 and 3: repeating the click adds another
    // entry even with the same contents.
    for (int n : {2, 3}) {
        boxes.expect("Dodano wpis do rejestru ocen.", MsgAnswer::Ok, "Informacja...");
        click(w->BDodajRejestr);
        EXPECT_EQ(storedEntries(), n);
    }
    QFile::remove(store->CurrentDir + QString("/Ocena_%1.db").arg(firm));
    // A folder under the table's name makes opening the table fail. Both ways of adding, the
    // button and the message, must report it.
    QDir().mkpath(store->CurrentDir + QString("/Ocena_%1.db").arg(firm));
    boxes.expect("Błąd zapisu do bazy!", MsgAnswer::Ok, "Błąd");
    click(w->BDodajRejestr);
    boxes.expect("Błąd zapisu do bazy!", MsgAnswer::Ok, "Błąd");
    sendMessage(w, WindowMessage::AssessmentEntry, WindowMessage::AssessmentAdded, &entry);
    w->close();
}

TEST_F(EmployeeWindow, TheTitleCaptionsStayReadableWhileTheWizardIsDisabled)
{
    store->Options->QRTytulStan = true;
    TViewPracownik* w = openCard();
    // The relative luminance contrast of text and background; 4.5 is the usual least for text.
    const auto contrast = [](const QColor& a, const QColor& b) {
        const auto luminance = [](const QColor& c) {
            // Turns a colour channel from 0 to 1 into linear light before the three are weighted.
            const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
            return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
        };
        const double la = luminance(a);
        const double lb = luminance(b);
        // The lighter colour goes on top, so the order of the arguments does not matter. Black on
        // white gives 1.05 / 0.05 = 21, equal colours give 1.
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    };
    w->setEnabled(false);
    for (QLineEdit* caption : {w->LWydzial, w->LHala, w->LMaszyna}) {
        SCOPED_TRACE(caption->objectName().toStdString());
        const QPalette& palette = caption->palette();
        // The disabled group is asked for by name, since these are the colours drawn while the
        // wizard is disabled.
        EXPECT_GE(contrast(palette.color(QPalette::Disabled, QPalette::Text),
                           palette.color(QPalette::Disabled, QPalette::Base)),
                  4.5);
    }
    w->setEnabled(true);
    w->close();
}

TEST_F(EmployeeWindow, ACardWithoutEmployeesAndTheDataCheck)
{
    TViewPracownik* w = openCard();
    EXPECT_EQ(w->DrawPrac->RowCount(), 2);
    typeText(w->E_Opracowal, "Jan Kowalski");
    QString caption;
    int profilId = 0;
    const QStringList texts = printCard(&caption, &profilId);
    EXPECT_EQ(caption, "Stanowiskowa karta oceny ryzyka"); // the viewer shows the report's title
    EXPECT_EQ(profilId, 3);
    // The author typed into the window is carried over to the parameters of the card.
    EXPECT_EQ(params.Authors, "Jan Kowalski");
    EXPECT_TRUE(texts.contains("Hałas"));
    EXPECT_TRUE(w->BDrukuj->isEnabled());
    // The same card printed a moment ago. With the number of places at 0 the check must refuse it,
    // although the occurrence itself is still there.
    profiles.MopCount = 0;
    boxes.expect("Brak danych niezbędnych do wykonania wydruku", MsgAnswer::Ok, "Informacja");
    click(w->BDrukuj);
    w->close();
}

TEST_F(EmployeeWindow, TheImportTellsWhatItLeavesOutAndWritesAllOrNothing)
{
    TNazwaOpis welder;
    welder.Nazwa = "Spawacz";
    // Storing the profile sets welder.Id, which the next two lines use.
    TProfSession(firm, false).SetNazwaOpis(welder);
    addEmployee("Kowalski", "Jan", welder.Id);
    addEmployee("Nowak", "Ewa", welder.Id + 100); // a profile that is gone
    // Longer than the 64 characters that are kept; the rest is cut off without a note in the
    // question.
    const QString longName(70, QChar(u'ż'));
    QByteArray bytes = "Nazwisko;Imię\r\n\r\n;Bez nazwiska\r\nSam\r\n";
    bytes += (longName + ";Anna;01.02.1980;Łódź\r\n").toUtf8();
    bytes += "Lutowy;Jan;31.02.1990;Poznań\r\n";
    TViewPracownik* w = openFile();
    EXPECT_EQ(cell(3, w->DrawPrac->FindTag(0, 1)), "Spawacz");
    EXPECT_EQ(cell(3, w->DrawPrac->FindTag(0, 2)), "");
    // Answering no leaves the two employees as they were, including the lines that had no flaw.
    importFile(bytes, MsgAnswer::No);
    EXPECT_EQ(storedEmployees(), 2);
    importFile(bytes, MsgAnswer::Yes);
    // Four of the lines are imported beside the two existing employees: the heading, which is
    // taken as a person, then Sam without a first name, the long name, and Lutowy without the
    // date. They get ids 3 to 6 in the order of the file.
    EXPECT_EQ(storedEmployees(), 6);
    EXPECT_EQ(w->DrawPrac->RowCount(), 7);
    const int cut = w->DrawPrac->FindTag(0, 5);
    ASSERT_GT(cut, 0);
    EXPECT_EQ(cell(1, cut), QString(64, QChar(u'ż')));
    EXPECT_EQ(cell(2, cut), "Anna");
    EXPECT_EQ(cell(1, w->DrawPrac->FindTag(0, 3)), "Nazwisko");
    EXPECT_EQ(cell(1, w->DrawPrac->FindTag(0, 4)), "Sam");
    EXPECT_EQ(cell(2, w->DrawPrac->FindTag(0, 4)), "");
    EXPECT_EQ(cell(1, w->DrawPrac->FindTag(0, 6)), "Lutowy");

    QStringEncoder windows1250("Windows-1250");
    // Not every build of Qt offers this encoding, so the test stops here if it is absent.
    ASSERT_TRUE(windows1250.isValid());
    // The earlier file was UTF-8. This one must be recognised as Windows-1250 and give the same
    // Polish letters, with no question asked.
    importFile(windows1250.encode(QString("Ślęzak;Józef;02.03.1975;Wrocław\r\n")));
    EXPECT_EQ(cell(1, w->DrawPrac->FindTag(0, 7)), "Ślęzak");

    QFile::remove(store->CurrentDir + QString("/Pracownik_%1.db").arg(firm));
    // As with the register, a folder in place of the table makes the write fail. The file itself
    // has no flaws, so the error follows directly after the format description.
    QDir().mkpath(store->CurrentDir + QString("/Pracownik_%1.db").arg(firm));
    importFile("Nowak;Adam\r\n", std::nullopt, true);
    w->close();
}
