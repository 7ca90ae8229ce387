/*
 * Lists the profiles in which one place, optionally narrowed to one work, occurs, with the shares,
 * the risk from one hazard template and the print and change state. The constructor builds the
 * controls and keeps the ids; data is read at the first show, when FormShow gets one entry per
 * profile id from linkedProfiles and then reads the profiles themselves. That id joins the two
 * reads. pnMethod chooses between two risk methods, and the hazard session, the risk texts and the
 * column titles must all follow the same choice.
 */
#include "workplaces/PodgladProfili.h"

#include "components/DrawGridEx.h"
#include "components/QRGridEx.h"
#include "data/MOPPzpProfSession.h"
#include "data/NazwaOpis.h"
#include "data/Options.h"
#include "data/PolskaNorma.h"
#include "data/ProfSession.h"
#include "data/RiskDataPN.h"
#include "data/RiskStore.h"
#include "data/Zagr.h"
#include "data/ZagrSession.h"
#include "platform/gui/Controls.h"
#include "platform/system/DateTime.h"
#include "platform/system/NumberFormat.h"
#include "registers/RaportUniversal.h"
#include "reports/ReportRecords.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

// One profile's link of the work at the place, with the template's hazard of that link's own pair.
struct ProfileRow {
    // Both shares are fractions of 1; shareText turns them into percentages.
    double udzMop = 0.0;
    double udzPzp = 0.0;
    // Stays null when no template is given, the hazard session did not open or the link's pair has
    // no hazard; the risk cells are then left unwritten.
    std::shared_ptr<TZagr> hazard;
};

bool pnMethod()
{
    // Missing options count as the other method, so callers need no null check of their own.
    return RiskStore->Options && RiskStore->Options->Method == 1;
}

QString shareText(double share)
{
    // A share of 0.255 becomes 25.50 %, with the decimal sign of the default locale.
    return QLocale().toString(share * 100.0, 'f', 2) + QStringLiteral(" %");
}

// The first link of every profile at the place (and work), in link order.
QMap<int, ProfileRow> linkedProfiles(int firm, int place, int work, int templateId)
{
    QMap<int, ProfileRow> rows;
    TMOPPzpProfSession links(firm, true);
    if (!links.Opened)
        return rows;
    QString filter = "Id_mop = " + QString::number(place);
    // Without a positive work id the filter covers the whole place, so one profile can come up
    // through several works.
    if (work > 0)
        filter += " and Id_pzp = " + QString::number(work);
    links.Table->SetFilter(filter);
    links.Table->SetFiltered(true);
    TZagrSession hazards(firm, pnMethod() ? 1 : 0, true);
    for (links.Table->First(); !links.Table->Eof(); links.Table->Next()) {
        const int profile = links.Table->FieldByName(QStringLiteral("Id_profil"))->AsInteger();
        // A later link of the same profile is skipped before any hazard is fetched for it, so
        // shares and hazard come from the same link.
        if (rows.contains(profile))
            continue;
        ProfileRow row;
        row.udzMop = links.Table->FieldByName(QStringLiteral("Udz_mop"))->AsFloat();
        row.udzPzp = links.Table->FieldByName(QStringLiteral("Udz_pzp"))->AsFloat();
        const int linkWork = links.Table->FieldByName(QStringLiteral("Id_pzp"))->AsInteger();
        if (templateId > 0 && hazards.Opened) {
            // Uses the link's own work, not the work parameter, which may be zero or less when the
            // whole place is asked for.
            hazards.FetchZagr(linkWork, place, templateId);
            if (hazards.Table->RecordCount() > 0) {
                hazards.Table->First();
                row.hazard = std::make_shared<TZagr>();
                hazards.QuickGetZagr(*row.hazard, false);
            }
        }
        rows.insert(profile, row);
    }
    return rows;
}

// "0.0###": one decimal at least, four at most.
QString riskValueText(double r)
{
    QString text = QLocale().toString(r, 'f', 4);
    // The limit of three cuts keeps the first decimal: 2.5000 becomes 2.5, 3.0000 stops at 3.0 and
    // 0.1250 becomes 0.125.
    for (int i = 0; i < 3 && text.endsWith(QLatin1Char('0')); ++i)
        text.chop(1);
    return text;
}

// Gives the texts for grid columns 3 to 5 in that order, or an empty list when the hazard lacks
// the data of the method in force.
QStringList riskTexts(TZagr& hazard)
{
    if (pnMethod()) {
        if (!hazard.DanePN)
            return {};
        const TRiskDataPN pn(hazard.DanePN);
        QString category;
        pn.GetKategoriaText(&hazard.DanePN->Wynik, category);
        return {estimatedFromLimits(hazard.DanePN) ? QStringLiteral("wg NDS/NDN")
                                                   : QStringLiteral("wg ciężkości następstw"),
                category, hazard.DanePN->Dopuszczalne ? QStringLiteral("Tak") : QStringLiteral("Nie")};
    }
    if (!hazard.DaneRS)
        return {};
    const double threshold = RiskStore->Threshold;
    // Must run before WartoscRyzyka is read below; the threshold is a local because it is passed
    // by address.
    RiskStore->CalcRiskScore(&hazard, &threshold, 0);
    const double r = hazard.DaneRS->WartoscRyzyka;
    // A hazard not yet estimated shows what the pair window, the summary and the cards show for it.
    if (r <= 0)
        return {QStringLiteral("-"), NotEstimatedText, QStringLiteral("-")};
    QString level;
    QString action;
    RiskStore->GetDoruzaText(&r, level, action);
    return {riskValueText(r), level, hazard.DaneRS->Akceptowalne ? QStringLiteral("tak") : QStringLiteral("nie")};
}

} // namespace

// Only the ids are stored for the later reading; buildUi has to come first because it creates the
// labels filled here.
TViewPodgladProfili::TViewPodgladProfili(QWidget* owner, const QString& workName, const QString& placeText, int idGzagr,
                                         int idPzp, int idMop, int idFirm)
    : FormBase(owner, FormKind::MdiChild), Id_mop(idMop), Id_pzp(idPzp), Id_gzagr(idGzagr), Id_firm(idFirm)
{
    setObjectName(QStringLiteral("ViewPodgladProfili"));
    buildUi();
    LPzpText->setText(workName);
    LMopText->setText(placeText);
    setWindowTitle(QStringLiteral("Podgląd profili"));
    resize(560, 360);
    placeOnMainWindow();
}

void TViewPodgladProfili::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    auto* labels = new QFormLayout;
    LPzpText = new QLabel(this);
    LPzpText->setObjectName(QStringLiteral("LPzpText"));
    LMopText = new QLabel(this);
    LMopText->setObjectName(QStringLiteral("LMopText"));
    for (QLabel* l : {LPzpText, LMopText})
        l->setStyleSheet(QStringLiteral("font-weight: bold;"));
    labels->addRow(QStringLiteral("Praca lub zadanie pracownika:"), LPzpText);
    labels->addRow(QStringLiteral("Miejsce lub obszar przedsiębiorstwa:"), LMopText);
    layout->addLayout(labels);
    layout->addWidget(new QLabel(QStringLiteral("Powyższa kombinacja występuje w następujących profilach:"), this));
    GProfile = new TDrawGridEx(this);
    GProfile->setObjectName(QStringLiteral("GProfile"));
    GProfile->FSetColCount(8);
    GProfile->FSetFixedCols(0);
    GProfile->FSetFixedRows(1);
    GProfile->FSetRowCount(2);
    GProfile->FSetAutoNumber(false);
    // Adds row selection to the options the grid already has instead of replacing them.
    GProfile->setOptions(GProfile->options() | goRowSelect);
    GProfile->Loaded();
    layout->addWidget(GProfile, 1);
    BDrukuj = namedButton(this, QStringLiteral("BDrukuj"), QStringLiteral("Drukuj"));
    BClose = namedButton(this, QStringLiteral("BClose"), QStringLiteral("Zamknij"));
    layout->addLayout(buttonRow({createSuggestionButton(this)}, {BDrukuj, BClose}));
    connectCommand(BDrukuj, &TViewPodgladProfili::BDrukujClick);
    connectCommand(BClose, &TViewPodgladProfili::BCloseClick);
    setCancelButton(BClose);
}

void TViewPodgladProfili::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    // Fills the grid once; showing the window again keeps the rows already read.
    if (!m_shown)
        runCommand([this] { FormShow(); });
    m_shown = true;
}

void TViewPodgladProfili::writeHeaders()
{
    const bool pn = pnMethod();
    GProfile->FSetRows(0,
                       {QStringLiteral("Profile"), QStringLiteral("Udz. Mop"), QStringLiteral("Udz. Pzp"),
                        pn ? QStringLiteral("Szacowanie ryzyka") : QStringLiteral("Ryzyko"),
                        pn ? QStringLiteral("Ryzyko") : QStringLiteral("Kategoria"),
                        pn ? QStringLiteral("Dopuszczalność") : QStringLiteral("Akceptowalne lokalnie"),
                        QStringLiteral("Wydruk"), QStringLiteral("Modyfikacja")});
    // Long titles break between their words, so the columns stay inside the window.
    for (int col = 0; col < GProfile->ColCount(); ++col)
        GProfile->FGetCell(col, 0)->FSetWordWrap(true);
    // The profile column takes what the others leave of the grid.
    const QList<int> others{61, 58, 48, 47, 64, 64, 64};
    // The seven fixed widths add up to 406, so a viewport of 500 with 1-pixel lines leaves 500 - 8
    // - 406 = 86 for the profile column; a wider one is capped at 124.
    int room = GProfile->viewport()->width() - GProfile->ColCount() * GProfile->gridLineWidth();
    for (int width : others)
        room -= width;
    SetColWidthsFittingTitles(GProfile, QList<int>{std::min(room, 124)} + others);
}

void TViewPodgladProfili::FormShow()
{
    HourglassCursor hourglass;
    GProfile->Hold();
    const QMap<int, ProfileRow> rows = linkedProfiles(Id_firm, Id_mop, Id_pzp, Id_gzagr);
    // One title row and one blank row remain if nothing is found or the profiles cannot be opened.
    GProfile->FSetRowCount(2);
    if (!rows.isEmpty()) {
        TProfSession profiles(Id_firm, true);
        if (profiles.Opened) {
            QStringList terms;
            // Ids 3 and 7 give "Id_profil = 3 or Id_profil = 7"; the check for empty rows above
            // ensures at least one term.
            for (int id : rows.keys())
                terms << "Id_profil = " + QString::number(id);
            profiles.Table->SetFilter(terms.join(QStringLiteral(" or ")));
            profiles.Table->SetFiltered(true);
            const int n = profiles.Table->RecordCount();
            const bool hasData = profiles.Table->FindField(QStringLiteral("Data")) != nullptr;
            // Keeps a blank row under the titles even for no records: 0 gives 2 rows, 3 give 4.
            GProfile->FSetRowCount(1 + std::max(1, n));
            profiles.Table->First();
            for (int r = 1; r <= n; ++r) {
                TNazwaOpis profile;
                // Reads the current record, so the table may move on only afterwards.
                profiles.FastGetNazwaOpis(profile);
                profiles.Table->Next();
                TCell* name = GProfile->FGetCell(0, r);
                name->Text = profile.Nazwa;
                name->Tag = profile.Id;
                // Matched by id, since the profile table need not follow the order of the map.
                const ProfileRow row = rows.value(profile.Id);
                GProfile->FGetCell(1, r)->Text = shareText(row.udzMop);
                GProfile->FGetCell(2, r)->Text = shareText(row.udzPzp);
                const QStringList risk = row.hazard ? riskTexts(*row.hazard) : QStringList();
                for (int c = 0; c < risk.size(); ++c)
                    GProfile->FGetCell(3 + c, r)->Text = risk[c];
                // The question marks stay in both columns when the table has no Data field, as
                // neither state is then looked at.
                QString printed = QStringLiteral("?");
                QString changed = QStringLiteral("?");
                if (hasData) {
                    printed = profile.Data == 0 ? QStringLiteral(" - ")
                                                : formatDateTime(QStringLiteral("yyyy-mm-dd  hh:nn"), profile.Data);
                    changed = !profile.Zmieniony           ? QStringLiteral("Nie")
                        : profile.Zmieniony_opis.isEmpty() ? QStringLiteral("Tak")
                                                           : "Tak - " + profile.Zmieniony_opis;
                }
                GProfile->FGetCell(6, r)->Text = printed;
                GProfile->FGetCell(7, r)->Text = changed;
            }
        }
    }
    GProfile->SetColAlignment(1, taCenter);
    GProfile->SetColAlignment(2, taCenter);
    GProfile->SetColAlignment(4, taCenter);
    writeHeaders();
    // Ends the filling begun with Hold, so it comes after the last change to cells, titles and
    // widths.
    GProfile->Set();
}

void TViewPodgladProfili::BDrukujClick()
{
    // Prints from the filled grid, without reading the data again.
    PrintGridList(this, GProfile, QStringLiteral("Podgląd profili"));
}

void TViewPodgladProfili::BCloseClick()
{
    close();
}
