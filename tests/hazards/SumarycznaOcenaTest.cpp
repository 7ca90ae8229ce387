/*
 * Drives the window that sums up the risks of one profile: its two grids, the acceptance
 * threshold, the planning of corrective actions and the buttons leading to the cards and the
 * verification list. A test fills records and hazards, params points at both, and open() hands
 * params to the window, so the data must be ready before open(). The upper grid lists the
 * profile's hazards, and chooseRow() makes the lower grid show the occurrences of the chosen one.
 * Planned actions stay in the window until saved to the firm's table. Expected message boxes and
 * modal dialogs are registered before the click or close that raises them.
 */
#include "hazards/SumarycznaOcena.h"
#include "components/DrawGridEx.h"
#include "data/Dzkor.h"
#include "data/DzkorSession.h"
#include "data/Options.h"
#include "data/RiskStore.h"
#include "platform/db/Table.h"
#include "platform/report/QRPrinter.h"
#include "platform/report/QuickRep.h"
#include "platform/word/RtfReader.h"
#include "registers/EdycjaDzkorLista.h"
#include "registers/EdycjaNiezgodnosci.h"
#include "reports/CardDocument.h"
#include "reports/RaportStanKarta.h"
#include "reports/RaportSzczegKarta.h"
#include "reports/ReportRecords.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/GuiTesting.h"
#include "workplaces/Pracownicy.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextDocument>

using namespace gui_testing;

namespace {

// Profile 3 with hazards of groups 0, 1 and 2 (one at the threshold) and their occurrences, and
// profile 4 whose records the window leaves out.
class SummaryWindow : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // The main window comes first, because it is the owner of the windows under test and holds
        // the current firm.
        showMain();
        firm = addFirm("Zakład Łódź");
        main->CurrentFirmId = firm;
        // The threshold itself still counts as acceptable: the data has one hazard at 70, which
        // passes, and one at 70.01, which does not.
        store->Threshold = 70.0;
        for (auto [id, name] : {std::pair{3, "Spawacz"}, {4, "Tokarz"}}) {
            auto* profile = new TNazwaOpis;
            profile->Id = id;
            profile->Nazwa = QString::fromUtf8(name);
            hazards.AddProfName(profile);
        }
        // params keeps plain pointers to members of the fixture, so the window sees later changes
        // to them as well, which the wizard test uses.
        params.Id_profil = 3;
        params.ProfilName = "Spawacz";
        params.ZagrProf = &hazards;
    }

    // Three hazards of profile 3 lie far above, exactly on and just above the threshold. Hazard 11
    // has two occurrences, one of them not estimated, hazard 12 has one and hazard 13 none.
    void riskScoreData()
    {
        records = std::make_unique<TSetOfRData>(0, 8);
        addRScore(3, 11, "Hałas", 1440, 0);
        addRScore(3, 12, "Upadek", 70, 1);
        addRScore(3, 13, "Pożar", 70.01, 2);
        // Belongs to profile 4, so it must not appear when the window is opened for profile 3.
        addRScore(4, 14, "Pył", 500, 0);
        params.RData = records.get();
        addOccurrence(11, "Spawanie łukowe", "Hala nr 2", 0.25, 40);
        addOccurrence(11, "Szlifowanie", "Magazyn", 0.5, -1);
        addOccurrence(12, "Spawanie łukowe", "Hala nr 2", 1, 70);
    }

    // The group goes into the field Metoda, which the Risk Score grid shows as "chor.", "wyp." or
    // "inne" for 0, 1 and 2.
    void addRScore(int profil, int gzagr, const QString& name, double value, int group)
    {
        auto record = std::make_unique<TRDataRScore>();
        record->Id_profil = profil;
        record->Id_gzagr = gzagr;
        record->Nazwa = name;
        record->Value = value;
        record->Metoda = group;
        records->AddRScore(std::move(record));
    }

    // Adds an occurrence to profile 3. The share serves as the exposure too, so 0.25 appears once
    // as "25,00" per cent and once as "0,2500". An r of -1 means not estimated.
    void addOccurrence(int gzagr, const QString& work, const QString& place, double share, double r)
    {
        auto occurrence = std::make_unique<TZagrProf>();
        occurrence->Id_profil = 3;
        occurrence->Id_gzagr = gzagr;
        occurrence->Udz_pzp = share;
        occurrence->Udz_mop = 1;
        auto* pzp = new TNazwaOpis;
        pzp->Opis = work;
        auto* mop = new TNazwaOpis;
        mop->Nazwa = place;
        // The names are registered with the set, while the occurrence merely points at them. The
        // work is shown from Opis and the place from Nazwa.
        hazards.AddPzpName(pzp);
        hazards.AddMopName(mop);
        occurrence->Pzp = pzp;
        occurrence->Mop = mop;
        occurrence->RiskScore = std::make_unique<TZagrProfRiskScore>();
        occurrence->RiskScore->Skutki = 15;
        occurrence->RiskScore->Eksp = share;
        occurrence->RiskScore->R = r;
        hazards.Zagr.push_back(std::move(occurrence));
        // ZagrCount is kept beside the vector and has to be brought up to date after each
        // addition.
        hazards.ZagrCount = int(hazards.Zagr.size());
    }

    TViewSumarycznaOcena* open()
    {
        w = new TViewSumarycznaOcena(main.get(), &params);
        showWindow(w);
        return w;
    }

    QString upper(int col, int row) { return w->DrawZagr->FGetCell(col, row)->Text; }
    QString lower(int col, int row) { return w->DrawPzp->FGetCell(col, row)->Text; }

    // The events are processed so that the lower grid and the button have followed the new row
    // before a test reads them.
    void chooseRow(int row)
    {
        w->DrawZagr->setCurrentCell(0, row);
        processEvents();
    }

    // Plans one action in the nonconformity dialog, ending it with OK.
    void planAction()
    {
        // The handler must be in place before the click, since the click does not return while the
        // modal dialog is open. The expected "Hałas" means that row 1 of riskScoreData() has to be
        // chosen first.
        whenModalShown([](QWidget* modal) {
            auto* dialog = qobject_cast<TViewNiezgodnosc*>(modal);
            ASSERT_TRUE(dialog);
            EXPECT_EQ(dialog->EZagr->text(), "Hałas");
            EXPECT_EQ(dialog->ENiezgodnosc->text(), "nieakceptowalne ryzyko w profilu");
            EXPECT_EQ(dialog->EProfil->text(), "Spawacz");
            click(dialog->BOK);
        });
        click(w->BDzkor);
    }

    // Returns -1 when the table cannot be opened, which keeps a failure apart from an empty table
    // with 0 entries.
    int storedEntries()
    {
        TDzkorSession entries(firm, true);
        return entries.Opened ? entries.Table->RecordCount() : -1;
    }

    int firm = 0;
    TSetOfZagrProf hazards;
    // Owns the records that params.RData points at, so a test that creates a new set must set that
    // pointer again.
    std::unique_ptr<TSetOfRData> records;
    TOcenaParams params;
    // Becomes null once the window is deleted, which is how the tests tell a finished close from a
    // refused one.
    QPointer<TViewSumarycznaOcena> w;
    BoxResponder boxes;
};

} // namespace

TEST_F(SummaryWindow, RiskScoreGridsAndTheThreshold)
{
    riskScoreData();
    open();
    EXPECT_EQ(w->LProfil->text(), "Spawacz");
    // The heading and three hazards; the record of profile 4 is left out.
    ASSERT_EQ(w->DrawZagr->RowCount(), 4);
    EXPECT_EQ(upper(1, 0), "Ryzyko");
    struct Row {
        QStringList texts;
        // Whether an action can be planned: true exactly for the rows above the threshold, 1440
        // and 70.01.
        bool plan;
    } rows[]{{{"Hałas", "1440,00", "bardzo wysokie", "Nie", "chor."}, true},
             {{"Upadek", "70,00", "średnie", "Tak", "wyp."}, false},
             {{"Pożar", "70,01", "średnie", "Nie", "inne"}, true}};
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        chooseRow(r + 1);
        for (int col = 0; col < 5; ++col)
            EXPECT_EQ(upper(col, r + 1), rows[r].texts[col]);
        EXPECT_EQ(w->BDzkor->isEnabled(), rows[r].plan);
    }
    chooseRow(1);
    EXPECT_EQ(w->SelectedZagr, 11);
    ASSERT_EQ(w->DrawPzp->RowCount(), 3);
    EXPECT_EQ(lower(0, 0), "Prace i zadania pracowników");
    // The order of the two occurrences is not fixed here. The row with welding is looked up, and 3
    // - first gives the other one, 2 for 1 and 1 for 2.
    const int first = lower(0, 1) == "Spawanie łukowe" ? 1 : 2;
    EXPECT_EQ(lower(1, first), "Hala nr 2");
    EXPECT_EQ(lower(2, first), "25,00");
    EXPECT_EQ(lower(4, first), "15,00");
    EXPECT_EQ(lower(5, first), "0,2500");
    EXPECT_EQ(lower(6, first), "40,00");
    // An occurrence with R of -1 shows a dash and no number.
    EXPECT_EQ(lower(6, 3 - first), "-");
    saveScreenshot(w, QStringLiteral(RISK_TEST_OUTPUT "/SumarycznaOcena.png"));
    w->close();
}

TEST_F(SummaryWindow, AHazardNeverEstimatedIsShownAsNotEstimatedEverywhere)
{
    store->Options->SetMethod(0);
    store->Options->Date_Kind = 0;
    records = std::make_unique<TSetOfRData>(0, 2);
    addRScore(3, 11, "Hałas", -1, 2); // as the aggregation leaves a hazard no occurrence estimated
    TRDataRScore& record = *records->RScore[0];
    // Every estimated quantity of the record is set to -1, the mark for a missing estimate; the
    // share of 0.25 stays known and matches the occurrence below.
    record.PrawdopMin = record.PrawdopMax = -1;
    record.Skutki_ludz = record.Skutki_mat = -1;
    record.ShareSum = 0.25;
    params.RData = records.get();
    addOccurrence(11, "Spawanie łukowe", "Hala nr 2", 0.25, -1);
    // addOccurrence() always fills in effects of 15, so they are overwritten afterwards to leave
    // the occurrence without any estimate.
    hazards.Zagr.back()->RiskScore->Skutki = -1;
    hazards.Zagr.back()->RiskScore->Prawdop = -1;

    // Collects the text pieces from all pages of a card; the report must have been prepared
    // before, or there are no pages to read.
    const auto cardTexts = [](const CardReport& card) {
        QStringList texts;
        for (const ReportPage& page : card.QuickRep1->QRPrinter()->Pages().pages)
            for (const PagePrimitive& primitive : page.primitives)
                if (const auto* text = std::get_if<TextPrimitive>(&primitive))
                    texts.append(text->text);
        return texts;
    };
    // Writes the card as an RTF document and reads it back, so the check covers what a reader of
    // the file would see. The kind of card is part of the file name, which keeps the two documents
    // apart.
    const auto documentTexts = [](CardReport& card) {
        const QString path =
            QStringLiteral(RISK_TEST_OUTPUT "/karta_nieoszacowane_") + (card.Detailed ? "szczeg" : "stan") + ".rtf";
        EXPECT_EQ(WriteCardDocument(card, path), 0);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QTextDocument document;
        EXPECT_TRUE(readRtf(file.readAll(), &document));
        QStringList texts;
        for (const QString& line : document.toPlainText().split('\n'))
            texts.append(line.trimmed());
        return texts;
    };
    // Gathers the texts of all five outputs first, so that one loop can hold them to the same
    // rule.
    std::vector<std::pair<QString, QStringList>> places;
    open();
    chooseRow(1);
    places.emplace_back("summary", w->DrawZagr->FGetRows(1) + w->DrawPzp->FGetRows(1));
    saveScreenshot(w, QStringLiteral(RISK_TEST_OUTPUT "/SumarycznaOcena_nieoszacowane.png"));
    w->close();
    TRaportStan card(main.get(), nullptr, {}, &params);
    card.QuickRep1->Prepare();
    places.emplace_back("workstation card", cardTexts(card));
    card.QuickRep1->QRPrinter()->WritePdf(QStringLiteral(RISK_TEST_OUTPUT "/karta_nieoszacowane.pdf"));
    places.emplace_back("workstation document", documentTexts(card));
    TRaportSzczeg detailed(main.get(), nullptr, {}, &params);
    detailed.QuickRep1->Prepare();
    places.emplace_back("detailed card", cardTexts(detailed));
    detailed.QuickRep1->QRPrinter()->WritePdf(QStringLiteral(RISK_TEST_OUTPUT "/karta_szczeg_nieoszacowane.pdf"));
    places.emplace_back("detailed document", documentTexts(detailed));
    // What -1 would turn into if it were taken for a number: a printed value, the lowest level, or
    // "acceptable", as -1 is below the threshold of 70. Whole texts are compared, so
    // "nieakceptowalne" does not count as "akceptowalne".
    const QStringList misleading{
        "0,00",         "-1,00", "-1,0000", "minimalne",
        "akceptowalne", "Tak",   "tak",     "tylko teoretycznie możliwe - 0,0001 % ( 1 na 1 000 000)"};
    for (const auto& [place, texts] : places) {
        SCOPED_TRACE(place.toStdString());
        EXPECT_TRUE(texts.contains("nie oszacowano")) << texts.join(" | ").toStdString();
        for (const QString& text : misleading)
            EXPECT_FALSE(texts.contains(text)) << text.toStdString();
    }
}

TEST_F(SummaryWindow, PolishNormGridsAndAProfileWithoutRecords)
{
    // The first argument picks the method: 1 for the Polish norm, 0 for Risk Score in the other
    // tests.
    records = std::make_unique<TSetOfRData>(1, 2);
    auto record = std::make_unique<TRDataPLNorma>();
    record->Id_profil = 3;
    record->Id_gzagr = 11;
    record->Nazwa = "Hałas";
    record->Value = 5;
    // In a Polish norm record this is the way of estimating, shown as "wg NDS/NDN", and not the
    // hazard's group.
    record->Metoda = 2;
    // No threshold takes part here: the record itself says whether the risk is admissible, and a
    // false one allows planning.
    record->Admissible = false;
    records->AddPLNorma(std::move(record));
    params.RData = records.get();
    open();
    ASSERT_EQ(w->DrawZagr->ColCount(), 4);
    EXPECT_EQ(upper(3, 0), "Dopuszczalność");
    EXPECT_EQ(upper(1, 1), "duże");
    EXPECT_EQ(upper(2, 1), "wg NDS/NDN");
    EXPECT_EQ(upper(3, 1), "Nie");
    EXPECT_TRUE(w->BDzkor->isEnabled());
    EXPECT_EQ(w->DrawPzp->ColCount(), 5);
    w->close();
    // Lets the closed window finish before a second one is opened on the same params.
    processEvents();

    params.Id_profil = 4;
    open();
    // Without records for the profile the grid keeps one blank row under its heading.
    EXPECT_EQ(w->DrawZagr->RowCount(), 2);
    EXPECT_EQ(upper(0, 1), "");
    EXPECT_FALSE(w->BDzkor->isEnabled());
    EXPECT_EQ(w->DrawPzp->RowCount(), 2);
    w->close();
}

TEST_F(SummaryWindow, TwoPlannedActionsAreWrittenBySaveAndTheCloseAsks)
{
    riskScoreData();
    // A temporary session, gone at the end of the statement, so it does not hold the table open
    // while the window works.
    TDzkorSession{firm, false};
    open();
    chooseRow(1);
    planAction();
    planAction();
    EXPECT_FALSE(w->Saved);
    // Unsaved actions get negative numbers counting down: the first takes -1, the second -2, and
    // -3 is next.
    EXPECT_EQ(w->NextTempId, -3);
    ASSERT_EQ(w->Dzkor->Count, 2);
    EXPECT_EQ(w->Dzkor->Items[0].Id_dzkor, -1);
    EXPECT_EQ(w->Dzkor->Items[1].Id_dzkor, -2);
    EXPECT_EQ(w->Dzkor->Items[0].Id_profil, 3);
    // Cancel has to stop the close and keep both planned actions.
    boxes.expect("Czy zapisać zmienione działania korygujące?", MsgAnswer::Cancel, "Zapis danych");
    w->close();
    processEvents();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->Dzkor->Count, 2);
    click(w->BZapisz);
    EXPECT_TRUE(w->Saved);
    EXPECT_EQ(storedEntries(), 2);
    // After the save there is nothing left to ask about, so no box is expected for this close.
    w->close();
    processEvents();
    EXPECT_FALSE(w);
}

TEST_F(SummaryWindow, AFailedWriteKeepsTheWindowOpenAndSaysSo)
{
    riskScoreData();
    TDzkorSession{firm, false};
    open();
    chooseRow(1);
    planAction();
    // A folder takes the place of the table file, so the table cannot be written. This is done
    // after planning, because the dialog needs readable entries.
    const QString table = store->CurrentDir + QString("/Dzkor_%1.db").arg(firm);
    QFile::remove(table);
    QDir().mkpath(table);
    boxes.expect("Błąd zapisu do bazy!", MsgAnswer::Ok, "Błąd");
    click(w->BZapisz);
    EXPECT_FALSE(w->Saved);
    // Answering Yes tries the save again; it fails again, brings the second box and must leave the
    // window open. Answering No further down gives up the action and lets it close.
    boxes.expect("Czy zapisać zmienione działania korygujące?", MsgAnswer::Yes, "Zapis danych");
    boxes.expect("Błąd zapisu do bazy!", MsgAnswer::Ok, "Błąd");
    w->close();
    processEvents();
    ASSERT_TRUE(w);
    boxes.expect("Czy zapisać zmienione działania korygujące?", MsgAnswer::No, "Zapis danych");
    w->close();
    processEvents();
    EXPECT_FALSE(w);
}

TEST_F(SummaryWindow, EntriesThatCannotBeLoadedAreReported)
{
    riskScoreData();
    const QString table = store->CurrentDir + QString("/Dzkor_%1.db").arg(firm);
    // The folder stands in for the table before the window opens, so this time the reading fails
    // and the click brings the error in place of the dialog.
    QDir().mkpath(table);
    open();
    chooseRow(1);
    boxes.expect("Nie można odczytać działań korygujących przedsiębiorstwa.", MsgAnswer::Ok, "Błąd");
    click(w->BDzkor);
    EXPECT_TRUE(w->Saved);
    w->close();
}

TEST_F(SummaryWindow, TheCardButtonsOpenTheWizard)
{
    riskScoreData();
    store->Options->QRTytulStan = false;
    open();
    click(w->BKartaSzczegol);
    processEvents();
    auto* wizard = main->findChild<TViewPracownik*>();
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(wizard->Kind, pkSzczegCard);
    EXPECT_EQ(wizard->Params, &params);
    wizard->close();
    processEvents();
    // The window reads params through its pointer, so the change takes effect while it is open;
    // profile 0 means none chosen.
    params.Id_profil = 0;
    boxes.expect("Brak wybranego profilu!", MsgAnswer::Ok, "Informacja");
    click(w->BStanKarta);
    w->close();
}

TEST_F(SummaryWindow, TheVerificationListOpensOnTheProfilesEntries)
{
    riskScoreData();
    TDzkorSession{firm, false};
    open();
    chooseRow(1);
    whenModalShown([](QWidget* modal) {
        auto* list = qobject_cast<TViewKorLista*>(modal);
        ASSERT_TRUE(list);
        // The list must come up in mode 1, the one for the entries of a single profile.
        EXPECT_EQ(list->Mode, 1);
        list->close();
    });
    click(w->DzkorWeryfikacja);
    EXPECT_TRUE(w->Saved);
    w->close();
}
