/*
 * Shows the register of nonconformities and corrective actions in a grid and lets the user edit,
 * mark for deletion, save and print the entries. On first show LoadDzkor reads the company's set
 * and the shared set, and FillGrid turns both into rows, keeping in the cell tags what is needed
 * to find an entry again. Edits and deletions change the sets in memory and clear Saved; SaveDzkor
 * writes both sets and reloads them. Since the tags refer to the loaded data, a reload has to be
 * followed by FillGrid before the grid is used again.
 */
#include "registers/RejestrNiezgodnosci.h"

#include "components/DrawGridPro.h"
#include "components/QRGridEx.h"
#include "data/Dzkor.h"
#include "data/Options.h"
#include "data/PracownikSession.h"
#include "data/RiskStore.h"
#include "data/Zagr.h"
#include "platform/db/Table.h"
#include "platform/gui/Controls.h"
#include "platform/gui/MainWindowLink.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/system/NumberFormat.h"
#include "registers/EdycjaDzkorLista.h"
#include "registers/EdycjaNiezgodnosci.h"
#include "registers/RaportNiezgoda.h"
#include "registers/RowColours.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <deque>

namespace {

// designedWidths, NonconformityHeaders and NonconformityTexts are all indexed up to this count,
// and fillRow picks the alignment by column number, so a new column touches each of them.
constexpr int Columns = 14;
const QList<int> designedWidths{64, 194, 64, 64, 191, 64, 64, 64, 64, 64, 86, 64, 82, 64};
// The cell's frame and the room its text keeps from it.
constexpr int cellMargins = 8;

// Method 1 takes types 3 and above, any other method types up to 2, so an entry shows on exactly
// one side of that split.
bool suitsMethod(const TDzkor& entry, int method)
{
    return method == 1 ? entry.TypNiezgodnosci > 2 : entry.TypNiezgodnosci < 3;
}

// Skips null infos and returns a pointer into the list, so the list must not change while the rows
// built from it are in use; null means not described.
const TDzInfoList::value_type* descriptionOf(const TDzInfoList& list, int id)
{
    for (const auto& item : list)
        if (item.second && item.second->Id_dzkor == id)
            return &item;
    return nullptr;
}

QString amount(double value)
{
    return formatFloat(QStringLiteral("0.0###"), value) + QStringLiteral(" zł");
}

// The rows keep the address of the entry and of its info, not copies, so set and info have to
// outlive them. A null set adds nothing.
void addRows(std::vector<NonconformityRow>& rows, TSetOfDzkor* set, const TDzInfoList& info, bool shared, int method)
{
    for (int i = 0; set && i < set->Count; ++i) {
        TDzkor& entry = set->Items[i];
        if (!suitsMethod(entry, method))
            continue;
        const auto* described = descriptionOf(info, entry.Id_dzkor);
        // The shared table holds the neutral entries of every company: only this company's are
        // described, and only those belong here beside the template-hazard entries.
        if (shared && entry.Id_gzagr >= 1 && !described)
            continue;
        rows.push_back(
            {&entry, shared, described ? described->second.get() : nullptr, described ? described->first : QString()});
    }
}

// The widest word of cell texts, each text and word measured once per font: the register's texts
// repeat (dates, amounts, names) and shaping a word is the dear part.
class WordWidths {
public:
    // Returns the pixel width of the widest word: "Planowany termin" is measured as two words and
    // the wider one counts. Empty text and text of white space alone give 0.
    int widest(const QFont& font, const QString& text)
    {
        Measured& measured = of(font);
        const auto known = measured.texts.constFind(text);
        if (known != measured.texts.cend())
            return *known;
        int widest = 0;
        for (qsizetype start = 0; start < text.size();) {
            qsizetype end = start;
            while (end < text.size() && !isBreak(text[end]))
                ++end;
            if (end > start)
                widest = std::max(widest, measured.width(text.mid(start, end - start)));
            start = end + 1;
        }
        measured.texts.insert(text, widest);
        return widest;
    }

private:
    struct Measured {
        explicit Measured(const QFont& f) : font(f), metrics(f) {}
        int width(const QString& word)
        {
            auto known = words.find(word);
            if (known == words.end())
                known = words.insert(word, metrics.horizontalAdvance(word));
            return *known;
        }
        QFont font;
        QFontMetrics metrics;
        QHash<QString, int> words;
        QHash<QString, int> texts;
    };
    // Words part at ASCII white space only, as \s in a regular expression does.
    static bool isBreak(QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }
    Measured& of(const QFont& font)
    {
        for (Measured& measured : m_fonts)
            if (measured.font == font)
                return measured;
        return m_fonts.emplace_back(font);
    }
    std::deque<Measured> m_fonts;
};

// The hazard, place, work and profile of a described entry, each with its label.
void showDescription(TViewNiezgodnosc& editor, const TDzInfo& info)
{
    editor.EZagr->setText(info.NazwaZagrozenia);
    // Label and edit are made visible together and only where the info has a value, so the
    // editor's unused fields stay as they were.
    const auto show = [](QLabel* label, QLineEdit* edit, const QString& text) {
        edit->setText(text);
        edit->setVisible(true);
        label->setVisible(true);
    };
    if (info.Id_mop > 0)
        show(editor.LMop, editor.EMop, info.NazwaMop);
    if (!info.OpisPzp.isEmpty())
        show(editor.LPzp, editor.EPzp, info.OpisPzp);
    if (info.Id_profil > 0)
        show(editor.LProfil, editor.EProfil, info.NazwaProfilu);
}

} // namespace

std::vector<NonconformityRow> NonconformityRows(TSetOfDzkor* company, const TDzInfoList& companyInfo,
                                                TSetOfDzkor* shared, const TDzInfoList& sharedInfo, int method)
{
    std::vector<NonconformityRow> rows;
    addRows(rows, shared, sharedInfo, true, method);
    addRows(rows, company, companyInfo, false, method);
    return rows;
}

QStringList NonconformityTexts(const TDzkor& e, const QString& typ)
{
    // A stage counts as done once its date is above zero; until then its cost, person and figure
    // show as a dash even if values are stored. With Realizacja 0 and Koszt 500 the cost column
    // reads "-". The risk value after verification must itself be above zero as well.
    const bool realised = e.Realizacja > 0;
    const bool verified = e.Weryfikacja > 0;
    return {DzkorDateText(e.Data),
            typ,
            formatFloat(QStringLiteral("0.0###"), e.Doruza1),
            e.Przyczyna,
            e.OpisDzialania,
            e.Osoba1,
            DzkorDateText(e.Termin),
            amount(e.Budzet),
            DzkorDateText(e.Realizacja),
            realised ? amount(e.Koszt) : QStringLiteral("-"),
            realised ? e.Osoba2 : QStringLiteral("-"),
            DzkorDateText(e.Weryfikacja),
            verified ? e.Osoba3 : QStringLiteral("-"),
            verified && e.Doruza2 > 0 ? formatFloat(QStringLiteral("0.0###"), e.Doruza2) : QStringLiteral("-")};
}

// State 4 is what BUsunClick sets, so an entry marked for deletion stays in the list in its own
// colour rather than vanishing at once.
QColor NonconformityColour(int stan)
{
    switch (stan) {
    case 2: return rowColours::appended;
    case 3: return rowColours::changed;
    case 4: return rowColours::deleted;
    default: return colours::windowText;
    }
}

const QStringList& NonconformityHeaders()
{
    static const QStringList headers{"Data",
                                     "Typ",
                                     "Poziom ryzyka",
                                     "Przyczyna",
                                     "Działania",
                                     "Osoba odpowiedzialna",
                                     "Planowany termin",
                                     "Planowany budżet",
                                     "Data realizacji",
                                     "Koszt poniesiony",
                                     "Osoba potwierdzająca realizację",
                                     "Data potwierdzenia skuteczności",
                                     "Osoba potwierdzająca skuteczność",
                                     "Wartość ryzyka po weryfikacji"};
    return headers;
}

// Takes the larger of designed and needed width per column, then shares spare room among columns
// 1, 3 and 4 in proportion to their widths. With the designed widths (1193 in total) and room
// 1293, 100 is spare: columns 1 and 3 get 43 and 14, and column 4 the remaining 43. Without spare
// room nothing is shrunk.
QList<int> NonconformityColumnWidths(const QList<int>& designed, const QList<int>& needed, int room)
{
    QList<int> widths;
    int total = 0;
    for (qsizetype col = 0; col < designed.size(); ++col) {
        widths.append(std::max(designed[col], needed.value(col)));
        total += widths.last();
    }
    const QList<int> stretched{1, 3, 4};
    int shared = 0;
    for (int col : stretched)
        shared += col < widths.size() ? widths[col] : 0;
    const int left = room - total;
    if (left <= 0 || shared <= 0)
        return widths;
    int given = 0;
    for (int col : stretched) {
        if (col >= widths.size())
            continue;
        // Integer division rounds down, so the last column takes the rest and the total meets the
        // room exactly.
        const int extra = col == stretched.last() ? left - given : left * widths[col] / shared;
        widths[col] += extra;
        given += extra;
    }
    return widths;
}

TViewRejestrNiezgodnosci::TViewRejestrNiezgodnosci(QWidget* owner) : FormBase(owner, FormKind::MdiChild)
{
    setObjectName(QStringLiteral("ViewRejestrNiezgodnosci"));
    buildUi();
    setWindowTitle(QStringLiteral("Rejestr niezgodności i działań korygujących"));
    Method = RiskStore && RiskStore->Options ? RiskStore->Options->Method : 0;
    fillWorkArea();
}

TViewRejestrNiezgodnosci::~TViewRejestrNiezgodnosci()
{
    FreeData();
}

void TViewRejestrNiezgodnosci::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    DzkorGrid = new TDrawGridPro(this);
    DzkorGrid->setObjectName(QStringLiteral("DzkorGrid"));
    DzkorGrid->SetCount(Columns, 2);
    DzkorGrid->FSetFixedRows(1);
    DzkorGrid->FSetFixedCols(0);
    DzkorGrid->FSetWrapLine(25);
    DzkorGrid->setOptions(DzkorGrid->options() | goRowSelect | goColSizing);
    DzkorGrid->Loaded();
    for (int col = 0; col < Columns; ++col)
        DzkorGrid->setColWidth(col, designedWidths[col]);
    // A double click bypasses the button, so it checks that editing is enabled; on an empty
    // register it does nothing.
    DzkorGrid->OnDblClick = guarded([this](QObject*) {
        if (BEdit->isEnabled())
            BEditClick();
    });
    layout->addWidget(DzkorGrid, 1);

    BEdit = namedButton(this, "BEdit", QStringLiteral("Edytuj"));
    BUsun = namedButton(this, "BUsun", QStringLiteral("Usuń"));
    BZapisz = namedButton(this, "BZapisz", QStringLiteral("Zapisz"));
    BDrukuj = namedButton(this, "BDrukuj", QStringLiteral("Drukuj"));
    BZamknij = namedButton(this, "BZamknij", QStringLiteral("Zamknij"));
    layout->addLayout(buttonRow({createSuggestionButton(this), BEdit, BUsun}, {BZapisz, BDrukuj, BZamknij}));
    enableCommands(false);
    connectCommand(BEdit, &TViewRejestrNiezgodnosci::BEditClick);
    connectCommand(BUsun, &TViewRejestrNiezgodnosci::BUsunClick);
    connectCommand(BZapisz, &TViewRejestrNiezgodnosci::BZapiszClick);
    connectCommand(BDrukuj, &TViewRejestrNiezgodnosci::BDrukujClick);
    connectCommand(BZamknij, &QPushButton::clicked, [this] { close(); });
    setDefaultButton(BZapisz);
    setCancelButton(BZamknij);
}

void TViewRejestrNiezgodnosci::resizeEvent(QResizeEvent* event)
{
    FormBase::resizeEvent(event);
    fitColumns();
}

// A word wider than its column is cut in the middle: every column gets room for its longest word.
void TViewRejestrNiezgodnosci::measureColumns()
{
    WordWidths words;
    m_needed.clear();
    for (int col = 0; col < Columns; ++col) {
        int widest = 0;
        for (int row = 0; row < DzkorGrid->RowCount(); ++row) {
            const TDrawGridPro::TCellEx* cell = DzkorGrid->FGetCellEx(col, row);
            widest = std::max(widest, words.widest(cell->Font, cell->Text));
        }
        m_needed.append(widest + cellMargins);
    }
}

void TViewRejestrNiezgodnosci::fitColumns()
{
    const QList<int> widths = NonconformityColumnWidths(
        designedWidths, m_needed, DzkorGrid->viewport()->width() - Columns * DzkorGrid->gridLineWidth());
    for (int col = 0; col < Columns; ++col)
        DzkorGrid->setColWidth(col, widths[col]);
}

void TViewRejestrNiezgodnosci::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    if (!m_shown) {
        // Set before the load, so a further show event during it does not start a second one;
        // later shows keep the loaded data.
        m_shown = true;
        runCommand([this] { FormShow(); });
    }
}

void TViewRejestrNiezgodnosci::FormShow()
{
    const HourglassCursor hourglass;
    LoadDzkor();
    FillGrid();
}

void TViewRejestrNiezgodnosci::enableCommands(bool on)
{
    for (QPushButton* b : {BEdit, BUsun, BZapisz, BDrukuj})
        b->setEnabled(on);
}

// Column 4's tag holds the address of an info in FirmaInfo or WspolneInfo, so it is reset before
// those lists are emptied. The tag -1 is what BEditClick takes as no description.
void TViewRejestrNiezgodnosci::FreeData()
{
    // The rows point into the sets: clear them first.
    for (int row = 1; DzkorGrid && row < DzkorGrid->RowCount(); ++row)
        DzkorGrid->FGetCellEx(4, row)->Tag = -1;
    Firma.reset();
    Wspolne.reset();
    FirmaInfo.clear();
    WspolneInfo.clear();
    Przyczyny.clear();
}

// Loads the company's entries by its id and the shared ones under id 0, passing the company's id
// along with the shared descriptions. Both calls are given the same Przyczyny. A session that does
// not open leaves its set null, which addRows takes as empty.
void TViewRejestrNiezgodnosci::LoadDzkor()
{
    // Every table of the load is read under one read transaction, not one per walk.
    const TableReadScope reads;
    FreeData();
    const int firm = currentFirmId();
    {
        TDzkorSession company(firm, true);
        if (company.Opened)
            Firma.reset(company.GetByZagr(&FirmaInfo, 0, &Przyczyny));
    }
    {
        TDzkorSession shared(0, true);
        if (shared.Opened)
            Wspolne.reset(shared.GetByZagr(&WspolneInfo, firm, &Przyczyny));
    }
    TPracownikSession people(firm);
    if (people.Opened) {
        people.LoadDzkorPracownik(Firma.get());
        people.LoadDzkorPracownik(Wspolne.get());
    }
}

void TViewRejestrNiezgodnosci::writeHeaders()
{
    const QStringList& headers = NonconformityHeaders();
    for (int col = 0; col < Columns; ++col) {
        TDrawGridPro::TCellEx* cell = DzkorGrid->FGetCellEx(col, 0);
        cell->FSetText(headers[col]);
        cell->FSetAlignment(taCenter);
    }
}

void TViewRejestrNiezgodnosci::FillGrid()
{
    const std::vector<NonconformityRow> rows =
        NonconformityRows(Firma.get(), FirmaInfo, Wspolne.get(), WspolneInfo, Method);
    const TDrawGridPro::FillScope filling(DzkorGrid);
    // An empty register still keeps one blank data row below the header.
    DzkorGrid->FSetRowCount(1 + std::max<int>(1, int(rows.size())));
    // Only the empty row of an empty register is cleared: every other row is written whole.
    for (int row = 1 + int(rows.size()); row < DzkorGrid->RowCount(); ++row)
        for (int col = 0; col < Columns; ++col) {
            TDrawGridPro::TCellEx* cell = DzkorGrid->FGetCellEx(col, row);
            cell->FSetText(QString());
            cell->Tag = -1;
            cell->FontColor = colours::windowText;
        }
    for (std::size_t i = 0; i < rows.size(); ++i)
        fillRow(int(i) + 1, rows[i]);
    enableCommands(!rows.empty());
    // The next three steps depend on this order: measureColumns reads the header texts as well as
    // the data, and fitColumns uses its result.
    writeHeaders();
    measureColumns();
    fitColumns();
    DzkorGrid->setLeftCol(0);
}

void TViewRejestrNiezgodnosci::fillRow(int row, const NonconformityRow& line)
{
    const TDzkor& e = *line.entry;
    const QStringList texts = NonconformityTexts(e, line.typ);
    const QColor colour = NonconformityColour(e.Stan);
    // The first seven columns carry this data in their tags: BEditClick reads 0 to 6 and
    // BUsunClick reads 0 and 6, so the positions must stay matched. The info pointer is valid only
    // until the info lists are cleared.
    const std::intptr_t tags[7] = {e.Id_dzkor,
                                   e.Id_zagr,
                                   e.Id_profil,
                                   e.Id_gzagr,
                                   reinterpret_cast<std::intptr_t>(line.info),
                                   e.TypNiezgodnosci,
                                   line.shared ? SharedOrigin : 0};
    for (int col = 0; col < Columns; ++col) {
        TDrawGridPro::TCellEx* cell = DzkorGrid->FGetCellEx(col, row);
        cell->FSetText(texts[col]);
        cell->FontColor = colour;
        cell->Tag = col < 7 ? tags[col] : -1;
        TAlignment alignment = taLeftJustify;
        // Dates are centred and figures go to the right, but a dash in column 9 or 13 is centred:
        // the cost of a realised entry is right-aligned, the "-" of an open one is not.
        if (col == 0 || col == 6 || col == 8 || col == 11 || (col == 9 && texts[col] == "-")
            || (col == 13 && texts[col] == "-"))
            alignment = taCenter;
        else if (col == 2 || col == 7 || col == 9 || col == 13)
            alignment = taRightJustify;
        cell->FSetAlignment(alignment);
    }
}

void TViewRejestrNiezgodnosci::BEditClick()
{
    const int row = DzkorGrid->row();
    const auto tag = [&](int col) { return DzkorGrid->FGetCellEx(col, row)->Tag; };
    // The header is row 0 and the blank row of an empty register has tag -1; neither can be
    // edited.
    if (row < 1 || tag(0) <= 0)
        return;
    // The key carries tags under fields of other names: Id_mop takes the entry's Id_dzkor and
    // Id_pzp its Id_profil, while Id_zagr and Id_gzagr match. Keep this assignment in step with
    // the editor that receives it.
    TZagr key;
    key.Id_zagr = int(tag(1));
    key.Id_gzagr = int(tag(3));
    key.Id_pzp = int(tag(2));
    key.Id_mop = int(tag(0));
    TSetOfDzkor* set = tag(6) == SharedOrigin ? Wspolne.get() : Firma.get();
    TViewNiezgodnosc editor(this, &Przyczyny, &key, set);
    editor.SetType(int(tag(5)));
    editor.setWindowTitle(QStringLiteral("Edycja niezgodności"));
    if (const auto* info = reinterpret_cast<const TDzInfo*>(tag(4) > 0 ? tag(4) : 0))
        showDescription(editor, *info);
    if (editor.ShowModal() == mrOk) {
        Saved = false;
        FillGrid();
    }
}

void TViewRejestrNiezgodnosci::BUsunClick()
{
    if (!askYesNo(QStringLiteral("Czy usunąć wpis dotyczący rejestracji niezgodności i działań korygujących"),
                  QStringLiteral("Usuwanie wpisu..."), MsgIcon::Question, this))
        return;
    const int row = DzkorGrid->row();
    const auto id = DzkorGrid->FGetCellEx(0, row)->Tag;
    // The origin tag matters because the id is looked up in one set only; without a company set
    // the shared one is searched.
    TSetOfDzkor* set = DzkorGrid->FGetCellEx(6, row)->Tag == SharedOrigin || !Firma ? Wspolne.get() : Firma.get();
    for (int i = 0; set && id > 0 && i < set->Count; ++i) {
        if (set->Items[i].Id_dzkor == id) {
            // Marks the entry and leaves it in the set, so that WriteByZagr still receives it on
            // the next save.
            set->Items[i].Stan = 4;
            Saved = false;
            break;
        }
    }
    FillGrid();
}

// Saved turns true only after both writes have returned, so an exception from either leaves the
// changes marked unsaved. The reload replaces the sets, so the window then works on what it has
// read back.
void TViewRejestrNiezgodnosci::SaveDzkor()
{
    if (Firma && Firma->Count > 0) {
        TDzkorSession company(currentFirmId(), false);
        company.WriteByZagr(Firma.get());
    }
    if (Wspolne && Wspolne->Count > 0) {
        TDzkorSession shared(0, false);
        shared.WriteByZagr(Wspolne.get());
    }
    Saved = true;
    LoadDzkor();
}

void TViewRejestrNiezgodnosci::BZapiszClick()
{
    SaveDzkor();
    // Needed because SaveDzkor has replaced the sets and cleared the infos the old rows pointed
    // to.
    FillGrid();
}

void TViewRejestrNiezgodnosci::BDrukujClick()
{
    if (!Saved
        && askYesNo(QStringLiteral("Czy zapisać zmienione działania korygujące przed wygenerowaniem wydruku?"),
                    QStringLiteral("Zapis danych..."), MsgIcon::Question, this))
        BZapiszClick();
    // Prints the grid as it stands, so after a no to the question the unsaved changes are on the
    // printout as well.
    PrintNonconformityRegister(this, DzkorGrid);
}

// Yes closes only when runCommand returns true for the save, No drops the changes, and the
// remaining answer keeps the window open.
bool TViewRejestrNiezgodnosci::canClose()
{
    if (Saved)
        return true;
    switch (askYesNoCancel(QStringLiteral("Czy zapisać zmienione działania korygujące?"),
                           QStringLiteral("Zapis danych"), MsgIcon::Question, this)) {
    case MsgAnswer::Yes: return runCommand([this] { SaveDzkor(); });
    case MsgAnswer::No: return true;
    default: return false;
    }
}
