/*
 * Draws the help pictures by working through the program's own windows with the seeded example
 * company and saving what they show as PNG files. SetUp seeds the data, opens the main window and
 * chooses company 1. The tests then pick rows and places through the helpers, call the click
 * handlers and save each window once it shows the wanted state. Later windows are opened from
 * earlier ones and take over their selection, so the order of the steps matters.
 */
#include "components/DrawGridEx.h"
#include "data/Nds.h"
#include "data/Ocena.h"
#include "data/OcenaSession.h"
#include "data/ProfSession.h"
#include "data/StarterData.h"
#include "hazards/EdycjaZagr.h"
#include "hazards/ProfileAggregation.h"
#include "hazards/SumarycznaOcena.h"
#include "hazards/SzacowanieProfil.h"
#include "hazards/ZPM.h"
#include "platform/db/Table.h"
#include "platform/gui/MainWindowLink.h"
#include "platform/gui/WindowMessages.h"
#include "platform/report/QuickRep.h"
#include "registers/RejestrNiezgodnosci.h"
#include "reports/RaportStanKarta.h"
#include "reports/Reportviewer.h"
#include "shell/Fennix.h"
#include "tests/shell/ShellFixture.h"
#include "workplaces/Pracownicy.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

using namespace gui_testing;

// The pictures of the help pages, drawn from the example company as the program shows it, under
// its own locale, into help-pictures beside the tests; scripts/help-pictures puts them in help/obrazy.
class HelpPictures : public ShellFixture {
protected:
    void SetUp() override
    {
        // Seeded as at the first start, before the store makes any table of its own.
        QString error;
        // Seeding comes before the fixture's own SetUp, which prepares the store on the same
        // folder. A failed seed stops here with the error text.
        ASSERT_TRUE(
            StarterData::Seed(folder.path(), folder.path() + "/data_61", QStringLiteral(RISK_SHIPPED_FOLDER), &error))
            << error.toStdString();
        ShellFixture::SetUp();
        // The company's hazard table shows that the seed reached the folder the store reads. The 1
        // in its name is the company number used throughout these tests.
        ASSERT_TRUE(QFileInfo::exists(store->DataDir + "/Zagr_1.db"));
        store->NdsList->LoadFromFile();
        showMain();
        // Fixes the size of the work area, and with it the size of the pictures of windows that
        // fill it.
        main->resize(1120, 660);
        firmChosen(1, QStringLiteral("Przedsiębiorstwo przykładowe"), 0);
        processEvents();
        QDir().mkpath(pictures());
    }

    static QString pictures() { return QCoreApplication::applicationDirPath() + "/help-pictures"; }

    // A work window with its frame, as it stands in the work area.
    static QWidget* framed(QWidget* window) { return window->parentWidget() ? window->parentWidget() : window; }

    // Pending layout and paint events are handled first, so that the grab shows the finished
    // window, which then goes to the overload below.
    void save(QWidget* widget, const QString& name)
    {
        processEvents();
        save(widget->grab(), name);
    }

    static void save(const QPixmap& picture, const QString& name)
    {
        // A failed write is reported but does not stop the test, so the remaining pictures are
        // still drawn.
        EXPECT_TRUE(picture.save(pictures() + "/" + name + ".png")) << name.toStdString();
    }

    // Triggers the main window's action with this object name and returns the first window of the
    // wanted type found under the main window, or null, which the callers check. A window of that
    // type still open from before could be found instead, so the tests close theirs when done.
    template <typename Window>
    Window* open(const char* command)
    {
        QAction* action = main->findChild<QAction*>(command);
        // A fatal assertion needs a function returning void, so a missing action is only recorded
        // here and must be tested again before use.
        EXPECT_TRUE(action) << command;
        if (action)
            action->trigger();
        processEvents();
        return main->findChild<Window*>();
    }

    // Finds the row by its text in column 0. A missing text gives -1, which is refused along with
    // row 0. Only the current row is set: the caller still has to call the grid's click handler
    // for the window to react.
    static void chooseRow(TDrawGridEx* grid, const QString& text)
    {
        const int row = int(grid->FGetCols(0).indexOf(text));
        ASSERT_GT(row, 0) << text.toStdString();
        grid->setRow(row);
    }

    // Looks through company 1's assessments for the profile and loads the one found. The scan does
    // not stop at a match, so with several assessments the last in table order wins. The caller
    // owns the result.
    static std::unique_ptr<TOcena> assessmentOf(int profile)
    {
        TOcenaSession assessments(1);
        auto assessment = std::make_unique<TOcena>();
        for (assessments.Table->First(); !assessments.Table->Eof(); assessments.Table->Next()) {
            if (assessments.Table->FieldByName("Id_profil")->AsInteger() == profile)
                assessment->Id_oceny = assessments.Table->FieldByName("Id_oceny")->AsInteger();
        }
        EXPECT_TRUE(assessments.GetOcena(*assessment));
        return assessment;
    }

    // Picks a place in the tree of a window of works and places, as a user clicks it.
    template <typename Window>
    static void choosePlace(Window* window, const QString& placeName)
    {
        // Searches the whole tree from its first item, children included, and takes the first
        // whose text begins with the name, so the beginning of a longer caption is enough.
        const QModelIndexList found = window->MopModel->match(window->MopModel->index(0, 0), Qt::DisplayRole, placeName,
                                                              1, Qt::MatchRecursive | Qt::MatchStartsWith);
        ASSERT_FALSE(found.isEmpty()) << placeName.toStdString();
        // Setting the current index emits no click in Qt, so the window's handler is called as
        // well.
        window->ViewMOP->setCurrentIndex(found.first());
        window->ViewMOPClick(found.first());
    }
};

TEST_F(HelpPictures, OfTheExampleCompany)
{
    auto* estimation = open<TViewSzacowanieProfil>("SzacowanieRyzyka");
    ASSERT_TRUE(estimation);
    // Profile, then work, then place: each choice is passed to the window before the next one is
    // looked up.
    chooseRow(estimation->DrawProfil, "Tokarz-spawacz");
    estimation->DrawProfilClick();
    chooseRow(estimation->DrawPzp, "Spawanie elementów konstrukcji stalowych");
    estimation->DrawPzpClick();
    choosePlace(estimation, "Stanowisko spawalnicze");
    save(framed(estimation), "ocena-profilu");

    // The summary is opened from the estimation window and the wizard from the summary, so all
    // three stay open until the last picture is taken.
    estimation->BSuma->click();
    processEvents();
    auto* summary = main->findChild<TViewSumarycznaOcena*>();
    ASSERT_TRUE(summary);
    save(summary, "sumaryczna-ocena");

    summary->BStanKarta->click();
    processEvents();
    auto* wizard = main->findChild<TViewPracownik*>();
    ASSERT_TRUE(wizard);
    wizard->SetStep(4);
    // Hands the wizard an assessment directly, in place of a user picking one. The temporary
    // object lives only until this call returns.
    wizard->OcenaChosen(WindowMessage::AssessmentPicked, assessmentOf(wizard->Params->Id_profil).get());
    save(wizard, "kreator-karty");
    wizard->close();
    summary->close();
    estimation->close();
    processEvents();

    auto* pairs = open<TViewZPM>("WystapieniaZagrozen");
    ASSERT_TRUE(pairs);
    chooseRow(pairs->SgPzp, "Toczenie detali na tokarce");
    pairs->SgPzpClick();
    choosePlace(pairs, "Stanowisko tokarskie");
    save(framed(pairs), "zagrozenia");

    chooseRow(pairs->SgZagr, "Pochwycenie przez ruchome części maszyn");
    // The handler works on the row just chosen, so the editor opens on that hazard.
    pairs->BZmienZagrClick();
    processEvents();
    auto* editor = main->findChild<TViewEdycjaZagr*>();
    ASSERT_TRUE(editor);
    // Tab indexes start at 0, so this is the third page.
    editor->PageControl->setCurrentIndex(2);
    save(editor, "edycja-zagrozenia");
    editor->close();
    pairs->close();
    processEvents();

    // The trailing underscore is needed because register is a C++ keyword.
    auto* register_ = open<TViewRejestrNiezgodnosci>("Rejestr");
    ASSERT_TRUE(register_);
    save(framed(register_), "niezgodnosci");
    register_->close();
    processEvents();
}

// The start panel of the chosen example with the assistant where it opens.
TEST_F(HelpPictures, OfTheMainWindow)
{
    main->resize(1000, 700);
    processEvents();
    auto* assistant = new TView_Fennix(main.get());
    showWindow(assistant);
    processEvents();
    // The assistant is a separate window, so grabbing the main window leaves it out. It is painted
    // in afterwards, with its screen position mapped into the main window.
    QPixmap picture = main->grab();
    QPainter painter(&picture);
    painter.drawPixmap(main->mapFromGlobal(assistant->pos()), assistant->grab());
    // The painter must let go of the pixmap before it is saved.
    painter.end();
    save(picture, "okno-glowne");
    assistant->close();
    processEvents();
}

// The workstation card of the welder-turner in the preview, at its first hazard's page.
TEST_F(HelpPictures, OfTheExampleCard)
{
    store->Options->Date_Kind = 0;
    ProfileAggregation aggregation(1, 0, store->Threshold, store->CurrentDir);
    // The hazards and their data are loaded first, because BuildRData puts together what the card
    // prints from them.
    aggregation.LoadZagrProf();
    aggregation.LoadDors();
    aggregation.BuildRData();
    int count = 0;
    TProfSession profiles(1, true);
    TNazwaOpis** names = profiles.GetNazwaOpis(&count);
    aggregation.ZagrProf->AddProfNames(names, count);
    int profile = 0;
    // Keeps the number of the profile with this name; without a match it stays 0.
    for (int i = 0; i < count; ++i)
        profile = names[i]->Nazwa == "Tokarz-spawacz" ? names[i]->Id : profile;
    delete[] names;
    const std::unique_ptr<TOcena> assessment = assessmentOf(profile);
    TOcenaParams params;
    params.Id_profil = profile;
    // Both are bare pointers to objects the aggregation owns, so it has to outlive the card that
    // uses these parameters.
    params.RData = aggregation.RData.get();
    params.ZagrProf = aggregation.ZagrProf.get();
    params.Authors = "Anna Nowak";
    TRaportStan card(main.get(), assessment.get(), {}, &params);
    auto* viewer = new TQuickReportViewer(main.get(), true);
    // Queued before Preview is called, to run once events are handled again. With the viewer as
    // context the callback is dropped if the viewer is destroyed first.
    QTimer::singleShot(0, viewer, [this, viewer] {
        viewer->Zoom->setValue(75);
        // Two clicks on Next lead from the first page to the third.
        for (int page = 1; page < 3; ++page)
            viewer->Next->click();
        save(framed(viewer), "karta");
        viewer->close();
    });
    viewer->Preview(card.QuickRep1.get());
}
