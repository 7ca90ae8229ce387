/*
 * Prepares stored hazards and opens the hazard editor on them. Templates are written under firm 0
 * and occurrences under company 1, each occurrence pointing to its template by id. The editor last
 * opened is remembered, so that it can be closed without saving at the end of a test, with its
 * message boxes answered. Reading back goes through a new session and shows what was saved, not
 * what the editor holds.
 */
#pragma once

#include "data/FirmSession.h"
#include "data/Options.h"
#include "data/Zagr.h"
#include "data/ZagrSession.h"
#include "hazards/EdycjaZagr.h"
#include "tests/hazards/OwnerForm.h"
#include "tests/support/GuiTesting.h"

#include <QPointer>

// One variant's Risk Score inputs; the risk is ludz * eksp * prawdop (an extra factor doubles it).
struct RsInputs {
    // The value -1 marks an input as not set, so a default RsInputs describes an empty variant.
    int ludz = -1;
    int mat = -1;
    double eksp = -1.0;
    double prawdop = -1.0;
    int extra = 0;
};

// A company 1 with templates and occurrences written through the hazard session, and the editor
// opened over the recording owner.
class EditorFixture : public OwnerFormFixture {
protected:
    // Has to equal the id the table gives to the first company appended, which SetUp checks.
    static constexpr int Firm = 1;

    void SetUp() override
    {
        OwnerFormFixture::SetUp();
        // The method and the threshold are fixed here, so the results do not hang on the defaults
        // of the options.
        store->Options->SetMethod(0);
        store->Threshold = 100.0;
        TFirmSession firms(false);
        firms.Table->Append();
        firms.Table->FieldByName("Nazwa")->SetAsString("Huta Łabędy");
        firms.Table->Post();
        ASSERT_EQ(firms.Table->FieldByName("Id_firm")->AsInteger(), Firm);
    }
    // The editor must be closed before the base fixture takes down the owner and the data it works
    // on.
    void TearDown() override
    {
        discard();
        OwnerFormFixture::TearDown();
    }

    static void setVariant(TRiskScore& rs, int variant, const RsInputs& in)
    {
        // The fields of the three variants are separate members, so these tables make them
        // reachable by index. The variant must be 0, 1 or 2, as nothing checks it.
        int* ludz[] = {&rs.Skutki_ludz, &rs.Skutki_ludz1, &rs.Skutki_ludz2};
        int* mat[] = {&rs.Skutki_mat, &rs.Skutki_mat1, &rs.Skutki_mat2};
        double* eksp[] = {&rs.Ekspozycja, &rs.Ekspozycja1, &rs.Ekspozycja2};
        double* prawdop[] = {&rs.Prawdop, &rs.Prawdop1, &rs.Prawdop2};
        int* extra[] = {&rs.CzynnikExtra, &rs.CzynnikExtra1, &rs.CzynnikExtra2};
        *ludz[variant] = in.ludz;
        *mat[variant] = in.mat;
        *eksp[variant] = in.eksp;
        *prawdop[variant] = in.prawdop;
        *extra[variant] = in.extra;
    }

    // Writes a hazard with its three variants and answers its id.
    static int addHazard(int firm, TZagr& z, const std::array<RsInputs, 3>& variants = {})
    {
        // Both data objects must exist before setVariant dereferences DaneRS. All three variants
        // are then written, so values the caller has put in those fields are replaced, by -1 where
        // no inputs were given. Other fields, such as Metoda, are kept.
        if (!z.DaneRS)
            z.DaneRS = new TRiskScore;
        if (!z.DanePN)
            z.DanePN = new TPolskaNorma;
        for (int v = 0; v < 3; ++v)
            setVariant(*z.DaneRS, v, variants[std::size_t(v)]);
        TZagrSession session(firm, -1, false);
        session.AddZagr(z);
        return z.Id_zagr;
    }

    static int addTemplate(const QString& name, const std::array<RsInputs, 3>& variants = {}, int metoda = 2)
    {
        TZagr z;
        z.Id_gzagr = 0;
        z.Id_pzp = 0;
        z.Id_mop = -1;
        z.Nazwa = name;
        z.DaneRS = new TRiskScore;
        z.DaneRS->Metoda = metoda;
        return addHazard(0, z, variants);
    }

    static int addOccurrence(int templateId, const std::array<RsInputs, 3>& variants = {}, int metoda = 2)
    {
        // No name is set here; the editor shows the one of the template, found through Id_gzagr.
        TZagr z;
        z.Id_gzagr = templateId;
        z.Id_pzp = 10;
        z.Id_mop = 20;
        z.DaneRS = new TRiskScore;
        z.DaneRS->Metoda = metoda;
        return addHazard(Firm, z, variants);
    }

    static TZagr read(int firm, int id)
    {
        TZagr z;
        z.Id_zagr = id;
        TZagrSession session(firm, -1, true);
        session.GetZagr(z, true, true, true);
        return z;
    }

    static int rowCount(int firm)
    {
        TZagrSession session(firm, -1, true);
        return session.Table->RecordCount();
    }

    TViewEdycjaZagr* open(TViewEdycjaZagr* window)
    {
        // Only one editor is tracked. Opening a second one while the first is open would leave the
        // first without the closing in discard.
        editor = window;
        gui_testing::showWindow(window);
        return window;
    }
    TViewEdycjaZagr* openTemplate(int mode, int id = 0)
    {
        return open(new TViewEdycjaZagr(&owner, nullptr, TViewEdycjaZagr::KindTemplate, mode, id));
    }
    TViewEdycjaZagr* openOccurrence(int id, TZagr* caller = nullptr, int firm = Firm)
    {
        return open(new TViewEdycjaZagr(&owner, caller, TViewEdycjaZagr::KindOccurrence, 2, id, firm));
    }

    // Closes the window without saving.
    void discard()
    {
        if (!editor)
            return;
        // The answers must be queued before close(), which waits on its boxes. The question about
        // saving is expected first and the reminder after it. Both are worked out from the state
        // of the editor before it closes.
        gui_testing::BoxResponder boxes;
        if (!editor->Unchanged())
            boxes.expect("Czy zapisać zmienione dane?", MsgAnswer::No, "Zapis danych");
        expectReminder(boxes);
        editor->close();
        gui_testing::processEvents();
    }

    // The reminder a closing occurrence shows about its corrective actions.
    void expectReminder(gui_testing::BoxResponder& boxes) const
    {
        if (editor->Kind() != TViewEdycjaZagr::KindOccurrence)
            return;
        // CheckDzkor answers 0 for no reminder, 1 when actions have to be planned and 2 when they
        // have to be verified.
        if (const int remind = editor->CheckDzkor(); remind > 0)
            boxes.expect(remind == 1 ? "Należy zaplanować działania korygujące."
                                     : "Należy zweryfikować działania korygujące.");
    }

    // Turns null by itself when the window is deleted, so a second discard after a test has closed
    // its editor does nothing.
    QPointer<TViewEdycjaZagr> editor;
};
