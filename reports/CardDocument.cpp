/*
 * Turns a filled card form into a word-processor document, one section after another.
 * WriteCardDocument() settles the method, creates the document maker and runs Write(), which
 * prepares the document, announces the expected number of steps, adds the sections in reading
 * order and saves once at the end. Sections append at the current end of the document, so the
 * order of calls is the order on paper. use() sets a shared current font that append() then
 * applies, while tables are filled through setCell(). The card's Metoda decides which record type
 * the hazard rows are cast to, so it has to be set before the hazard sections run.
 */
#include "reports/CardDocument.h"

#include "components/QRMemoEx.h"
#include "components/TextMarkup.h"
#include "data/NazwaOpis.h"
#include "data/Nds.h"
#include "data/Options.h"
#include "data/PolskaNorma.h"
#include "data/RiskDataPN.h"
#include "data/RiskStore.h"
#include "platform/report/QRRichText.h"
#include "platform/report/QRText.h"
#include "platform/system/NumberFormat.h"
#include "platform/word/WordDocument.h"
#include "reports/MakeWordDoc.h"
#include "reports/RaportStanKarta.h"
#include "reports/RaportSzczegKarta.h"
#include "reports/RecordTexts.h"
#include "reports/ReportRecords.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>

#include <algorithm>
#include <cmath>

namespace {

// The text of a memo as a document takes it: every line followed by a line end.
QString memoText(const QStringList& lines)
{
    // The last line gets its line end too, so a one-line memo ends with a break; an empty memo
    // gives an empty string.
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

// Report fonts carry the face installed here; the document names the face the card was designed in.
QFont documentFont(const QFont& font)
{
    QFont document(font);
    document.setFamily(QStringLiteral("Arial"));
    // A QFont sized in pixels reports a point size of -1. The factor 0.75 converts at 96 dots per
    // inch: 16 pixels become 12 points.
    if (document.pointSizeF() <= 0)
        document.setPointSizeF(font.pixelSize() * 0.75);
    return document;
}

// Falls back to default-constructed options while there is no store or the store has none, so
// callers can read a setting without checking. The static object keeps the returned reference
// valid.
const TOptions& options()
{
    static const TOptions defaults;
    return RiskStore && RiskStore->Options ? *RiskStore->Options : defaults;
}

// Method 0 takes the RS description and any other value the PN one, the same split the hazard
// sections make.
QString methodFile(int method)
{
    return RiskStore->ProgramDir
        + (method == 0 ? QStringLiteral("/Akty/OPIS METODY RS.rtf") : QStringLiteral("/Akty/OPIS METODY PN.rtf"));
}

// Shared by WriteTitlePage() and CountWordSteps(), so that the steps announced and the page
// written depend on one condition. The detailed and the short card each have their own option.
bool titlePageWritten(const CardReport& card)
{
    return card.Ocena && (card.Detailed ? options().QRTytulSzczegol : options().QRTytulStan);
}

// True when either of the bits 2 and 4 is set: 3 & 6 gives 2, so true; 9 & 6 gives 0, so false. A
// measured hazard is described by its limit and its reading, any other by severity and
// probability.
bool measured(int methodWord)
{
    return (methodWord & 0x6) != 0;
}

// The word processors break a title word that does not fit its cell inside the word: each column
// is widened to the longest word of its title (bold, 9 points, plus the cell's gaps of 3.5 points
// and the paragraph's indents of 2 points each side, the borders and a point to spare), and the
// first two columns, the names of works and places, give up that room.
QList<double> widthsFittingHeader(QList<double> widths, const QStringList& header)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9);
    font.setBold(true);
    QImage points(1, 1, QImage::Format_Mono);
    points.setDotsPerMeterX(2835); // 72 dots per inch: a dot is a point
    points.setDotsPerMeterY(2835);
    // Measuring against the one-pixel image makes the advances come out in points, the unit of the
    // column widths, whatever the screen's resolution.
    const QFontMetricsF metrics(font, &points);
    double gained = 0;
    // Starts at the third column because the first two pay for the widening. Only the longest
    // single word counts, as a title may still wrap between words.
    for (int column = 2; column < widths.size() && column < header.size(); ++column) {
        double need = 0;
        for (const QString& word : header[column].split(QLatin1Char(' '), Qt::SkipEmptyParts))
            need = std::max(need, std::ceil(metrics.horizontalAdvance(word) + 14));
        gained += std::max(0.0, need - widths[column]);
        widths[column] = std::max(widths[column], need);
    }
    // The sum is taken before either column shrinks, so both shares rest on the same total and the
    // table keeps its width. With 130 and 145 and 11 points gained, the first gives up 11 * 130 /
    // 275 = 5.2 and the second 5.8.
    const double names = widths[0] + widths[1];
    for (int column : {0, 1})
        widths[column] -= gained * widths[column] / names;
    return widths;
}

} // namespace

// Only references are kept, so the card and the document maker must outlive this object. Arial 10
// serves until the first use().
CardDocument::CardDocument(CardReport& card, TMakeDoc& doc)
    : m_card(card), m_doc(doc), m_font(QStringLiteral("Arial"), 10)
{
}

// Stays in force for every later append() until the next call; a section that appends without
// calling it writes in the font of the section before. Table cells do not read it.
void CardDocument::use(const QFont& font)
{
    m_font = documentFont(font);
}

// The alignment travels as a plain int, which keeps the TAlignment type out of the header, and is
// cast back here.
void CardDocument::append(const QString& text, int alignment)
{
    m_doc.AppendText(text, TAlignment(alignment), &m_font);
}

// An empty list of widths leaves the columns as the document made them. Table columns count from 1
// and the list from 0, hence the shift. The fixed widths passed in this file add up to 520 points
// per table, so a changed column should be balanced by another.
WordTable CardDocument::addTable(int rows, int columns, bool borders, const QList<double>& widths)
{
    WordTable table = m_doc.WordDocument->AddTable(m_doc.EndRange(), rows, columns);
    table.Borders().SetEnable(borders);
    for (int column = 0; column < widths.size(); ++column)
        table.SetColumnWidth(column + 1, widths[column]);
    m_doc.Step();
    return table;
}

// Row and column count from 1. The default alignment of -1, like taLeftJustify, matches neither
// branch and leaves the paragraph as it is. Each call reports one progress step, so adding cells
// to a section also affects the figures in CountWordSteps().
void CardDocument::setCell(WordTable& table, int row, int column, const QString& text, bool bold, int alignment)
{
    WordRange range = table.Cell(row, column).Range();
    range.SetText(text);
    range.Font().SetBold(bold);
    if (alignment == taCenter)
        range.Paragraphs().SetAlignment(WordAlignment::Center);
    else if (alignment == taRightJustify)
        range.Paragraphs().SetAlignment(WordAlignment::Right);
    m_doc.Step();
}

void CardDocument::WritePageFrame()
{
    if (options().QRFooter) {
        m_doc.SeekView(1);
        // This font also carries over to the two lines typed after the block; with QRFooter off
        // they keep the font that was current before, in Write() the constructor's Arial 10.
        use(m_card.QRProfil->Font);
        m_doc.TypeText(m_card.Wersja + QStringLiteral("\n"), taRightJustify, &m_font);
    }
    m_doc.SeekView(2);
    m_doc.TypeText(m_card.QRData->Caption + QStringLiteral("\n"), taRightJustify, &m_font);
    m_doc.TypeText(m_card.QRProfil->Caption + QStringLiteral("\n"), taLeftJustify, &m_font);
    // Has to come before the first section of the body, which would otherwise be written while the
    // view is still on the page frame.
    m_doc.SeekView(0);
}

void CardDocument::WriteTitlePage()
{
    if (!titlePageWritten(m_card))
        return;
    // One label with the breaks around it. The value labels carry none of their own: the caption
    // before them ends with a line break and the caption after them starts with one, which puts
    // QRWydzial on a line between QRWydzialLabel and QRHalaLabel.
    struct Paragraph {
        TQRLabel* label;
        QString before;
        QString after;
        int alignment;
    };
    const QString nl = QStringLiteral("\n");
    const Paragraph paragraphs[] = {
        {m_card.QRLabel29, QString(), QStringLiteral("\n\n"), taLeftJustify},
        {m_card.DocumentationLabel, nl, nl, taCenter},
        {m_card.QRMetodaFormTytul, nl, QStringLiteral("\n\n"), taCenter},
        {m_card.QRWydzialLabel, nl, nl, taLeftJustify},
        {m_card.QRWydzial, QString(), QString(), taLeftJustify},
        {m_card.QRHalaLabel, nl, nl, taLeftJustify},
        {m_card.QRHala, QString(), QString(), taLeftJustify},
        {m_card.QRMaszynaLabel, nl, nl, taLeftJustify},
        {m_card.QRMaszyna, QString(), QString(), taLeftJustify},
        {m_card.QRLabel52, nl, nl, taLeftJustify},
        {m_card.QRStanowisko, QString(), QString(), taLeftJustify},
        {m_card.QRDates, QStringLiteral("\n\n"), QStringLiteral("\n\n"), taLeftJustify},
        {m_card.PreparedLabel, QStringLiteral("\n\n"), nl, taLeftJustify},
        {m_card.PreparedDots, nl, nl, taLeftJustify},
        {m_card.ApprovedLabel, QStringLiteral("\n\n"), nl, taRightJustify},
        {m_card.ApprovedDots, nl, nl, taRightJustify},
        {m_card.EmployerLabel, nl, nl, taRightJustify},
    };
    for (const Paragraph& paragraph : paragraphs) {
        use(paragraph.label->Font);
        append(paragraph.before + paragraph.label->Caption + paragraph.after, paragraph.alignment);
    }
    // The page break belongs to the title page, so a card without one starts directly with what
    // follows.
    m_doc.NewPage();
}

void CardDocument::WriteMethodDescription()
{
    if (!(m_card.Detailed ? options().QROpisMetodySzczegol : options().QROpisMetodyStan))
        return;
    const QString file = methodFile(m_card.Metoda);
    // A missing description file is skipped quietly together with its page break; the rest of the
    // card is still written.
    if (!QFileInfo::exists(file))
        return;
    m_doc.InsertFile(file);
    m_doc.NewPage();
}

void CardDocument::WriteCardHead()
{
    // Only the font comes from the stamp label; its text is fixed here, unlike the title below,
    // which uses the label's caption.
    use(m_card.CardStampLabel->Font);
    append(QStringLiteral("Pieczątka zakładu pracy\n\n"), taLeftJustify);
    use(m_card.QRLabel1->Font);
    append(QStringLiteral("\n") + m_card.QRLabel1->Caption + QStringLiteral("\n\n"), taCenter);
}

void CardDocument::WritePositionTable()
{
    // The method row exists only while QRMetoda is enabled. The other two rows are addressed from
    // the end, so they land in rows 2 and 3 of three, or 1 and 2 of two, without a second case.
    const int rows = m_card.QRMetoda->Enabled ? 3 : 2;
    WordTable table = addTable(rows, 2, false, {106, 414});
    if (rows == 3) {
        setCell(table, 1, 1, QStringLiteral("Metoda szacowania:"));
        setCell(table, 1, 2, m_card.QRMetoda->Caption, true);
    }
    setCell(table, rows - 1, 1, QStringLiteral("Nazwa stanowiska:"), true);
    setCell(table, rows - 1, 2, m_card.QRNazwa->Caption, true);
    setCell(table, rows, 1, QStringLiteral("Opis :"), true);
    setCell(table, rows, 2, memoText(m_card.QROpis->Lines));
}

void CardDocument::WriteRequirements()
{
    use(m_card.QRWymag->Font);
    append(QStringLiteral("\n") + m_card.QRWymag->PlainText() + QStringLiteral("\n\n"), taLeftJustify);
}

void CardDocument::WriteWorkplaceTable()
{
    WordTable table = addTable(4, 2, true, {});
    // Captions and memos are matched by index: the caption at 0 and the memo at 0 share table row
    // 1. A new entry must go into both lists at the same place, with the row count and both loops
    // raised.
    const QStringList captions{
        QStringLiteral("Opis lokalizacji:"), QStringLiteral("Czynności przed rozpoczęciem pracy:"),
        QStringLiteral("Czynności w trakcie pracy:"), QStringLiteral("Czynności po zakończeniu pracy:")};
    const TQRMemo* memos[4] = {m_card.QR_Lokal, m_card.QR_PracaPrzed, m_card.QR_PracaWTr, m_card.QR_PracaPo};
    for (int row = 0; row < 4; ++row)
        setCell(table, row + 1, 1, captions[row], true);
    for (int row = 0; row < 4; ++row)
        setCell(table, row + 1, 2, memoText(memos[row]->Lines));
}

void CardDocument::WriteHazardList()
{
    use(m_card.QRMemo1->Font);
    // The introductory memo is written even for a card without hazards; only the table depends on
    // there being rows.
    append(memoText(m_card.QRMemo1->Lines), taLeftJustify);
    const std::vector<const TRData*> rows = m_card.CardRows();
    if (rows.empty())
        return;
    WordTable table = addTable(int(rows.size()) + 1, 4, true, {45, 305, 90, 80});
    const QStringList header{QStringLiteral("Lp."), QStringLiteral("Nazwa zagrożenia"),
                             m_card.Detailed ? QStringLiteral("Kateg. ryzyka")
                                             : QStringLiteral("Kateg. ryzyka zawodowego"),
                             m_card.Metoda == 0 ? QStringLiteral("Akceptowalne") : QStringLiteral("Dopuszczalne")};
    for (int column = 0; column < 4; ++column)
        setCell(table, 1, column + 1, header[column], true);
    int k = 0;
    for (const TRData* row : rows) {
        // Row 1 holds the titles, so hazard 1 goes to row 2. The printed number k matches the one
        // in the hazard headings, because Write() walks CardRows() from 1 in the same way.
        const int line = ++k + 1;
        setCell(table, line, 1, QString::number(k) + QStringLiteral("."));
        // Only a null name becomes "?"; a name that is empty but not null stays an empty cell.
        setCell(table, line, 2, row->Nazwa.isNull() ? QStringLiteral("?") : row->Nazwa);
        if (m_card.Metoda == 0) {
            // The cast is unchecked: it relies on CardRows() giving records of the type that
            // belongs to the card's Metoda, here TRDataRScore for 0 and TRDataPLNorma below.
            const auto& record = static_cast<const TRDataRScore&>(*row);
            setCell(table, line, 3, RiskLevelText(record));
            setCell(table, line, 4, AcceptanceText(record, QStringLiteral("tak"), QStringLiteral("nie")), false,
                    taCenter);
        } else {
            const auto& record = static_cast<const TRDataPLNorma&>(*row);
            // The category text is delivered into the card's own Text1, which is overwritten for
            // every row, so it must be copied to the cell before the next one.
            m_card.RiskDataPN->GetKategoriaText(&record.Value, m_card.Text1);
            setCell(table, line, 3, m_card.Text1);
            setCell(table, line, 4, record.Admissible ? QStringLiteral("tak") : QStringLiteral("nie"), false, taCenter);
        }
    }
}

void CardDocument::WriteHazardHeading(int k, const TRData& row)
{
    // With QRZagNew set each hazard opens a new page, the first one included.
    if (options().QRZagNew)
        m_doc.NewPage();
    use(m_card.QRZagrGlobal->Font);
    // The detailed card of method 0 gets one more line break above the heading than the other
    // variants.
    const QString lead = m_card.Detailed && m_card.Metoda == 0 ? QStringLiteral("\n\n") : QStringLiteral("\n");
    append(lead + QString::number(k) + QStringLiteral(". ") + (row.Nazwa.isNull() ? QStringLiteral("?") : row.Nazwa),
           taLeftJustify);
    // Without a description the heading stands alone; CountWordSteps() makes the same distinction
    // when it adds 10 steps.
    if (row.Opis.isEmpty())
        return;
    use(m_card.CharacteristicLabel->Font);
    append(QStringLiteral("\nCharakterystyka :\n"), taLeftJustify);
    use(m_card.QRZagrChar->Font);
    append(row.Opis + QStringLiteral("\n"), taLeftJustify);
}

void CardDocument::WriteRiskScoreCharacteristic(const TRDataRScore& row)
{
    const bool actions = m_card.HasActionList();
    // Must equal the number of rows filled below: seven values, one more for the detailed card,
    // one more for protective measures. A detailed card with measures has 9 rows: 1 to 7 the
    // values, 8 the way of counting, 9 the measures.
    const int rows = (m_card.Detailed ? 8 : 7) + (actions ? 1 : 0);
    WordTable table = addTable(rows, 2, false, {142, 378});
    QString people;
    RiskStore->GetSkutkiLudzText(&row.Skutki_ludz, people);
    QString material;
    RiskStore->GetSkutkiMatText(&row.Skutki_mat, material);
    // ShareSum is a fraction of the whole: 0.25 is shown as 25 percent. The option below puts the
    // frequency wording for the same percentage in front of the figure.
    const double percent = row.ShareSum * 100.0;
    QString exposure = formatFixed(percent, 2, 12) + QStringLiteral(" %");
    if (options().QREkspo) {
        QString frequency;
        RiskStore->GetEkspozycjaText(&percent, frequency);
        exposure = frequency + QStringLiteral(" - ") + exposure;
    }
    const QString from = ProbabilityText(row.PrawdopMin);
    const QString to = ProbabilityText(row.PrawdopMax);
    // Equal wordings at both ends collapse into one; otherwise the range takes two lines, "od"
    // with the lower and "do" with the upper. The comparison is between texts, so two different
    // numbers with the same wording also give a single line.
    const QString probability = from == to ? to : QStringLiteral("od ") + from + QStringLiteral("\ndo ") + to;
    const QList<QPair<QString, QString>> values{
        {QStringLiteral("Maksymalne potencjalne skutki dla pracownika:"), people},
        {QStringLiteral("Maksymalne potencjalne straty materialne:"), material},
        {QStringLiteral("Ekspozycja:"), exposure},
        {QStringLiteral("Prawdopodobieństwo:"), probability},
        {QStringLiteral("Wartość ryzyka:"), RiskValueText(row)},
        {QStringLiteral("Kategoria ryzyka:"), RiskLevelText(row)},
        {QStringLiteral("Akceptowalność:"),
         AcceptanceText(row, QStringLiteral("akceptowalne"), QStringLiteral("nieakceptowalne"))}};
    int line = 0;
    for (const auto& [label, value] : values) {
        ++line;
        setCell(table, line, 1, label);
        setCell(table, line, 2, value, true);
    }
    if (m_card.Detailed) {
        ++line;
        setCell(table, line, 1, QStringLiteral("Sposób liczenia ryzyka typowy dla:"));
        setCell(table, line, 2,
                row.Metoda == 0       ? QStringLiteral("Zagrożeń mogących spowodować chorobę zawodową")
                    : row.Metoda == 1 ? QStringLiteral("Urazów, awarii, wypadków")
                                      : QStringLiteral("Innych zagrożeń"));
    }
    if (actions)
        WriteProtectiveMeasures(table, line + 1, row);
}

void CardDocument::WritePNCharacteristic(const TRDataPLNorma& row)
{
    const bool actions = m_card.HasActionList();
    const bool limit = measured(row.Metoda);
    // Six value rows for a measured hazard or four for an estimated one, plus category and
    // admissibility, plus the measures if present. The list built below has to keep to these
    // counts, or the table and its contents drift apart.
    WordTable table = addTable((limit ? 8 : 6) + (actions ? 1 : 0), 2, false, {142, 378});
    QList<std::tuple<QString, QString, bool>> values;
    if (limit) {
        // A record without its limit value still fills its own rows, with empty values.
        const TNds* nds = row.Nds;
        // The limit record, its unit pointer and the unit's text may each be absent; all three
        // cases end in an empty unit.
        const QString unit =
            nds && nds->Jednostka && !nds->Jednostka->isEmpty() ? unicodeMarkupText(*nds->Jednostka) : QString();
        // Without a unit the number is left out as well, so a bare figure is not printed.
        const auto withUnit = [&unit](double value) {
            return unit.isEmpty() ? QString()
                                  : formatFloat(QStringLiteral("0.0###"), value) + QStringLiteral(" ") + unit;
        };
        QStringList factors;
        if (row.Reduce1)
            factors.append(QStringLiteral("wyczerpano wszystkie dostępne środki techniczne"));
        if (row.Reduce2)
            factors.append(QStringLiteral("zastosowano prawidłowe środki ochrony indywidualnej"));
        values = {{QStringLiteral("Wskaźnik NDS/NDN:"), nds && nds->Nazwa ? *nds->Nazwa : QString(), true},
                  {QString(), nds && nds->Opis ? *nds->Opis : QString(), false},
                  {QStringLiteral("Dopuszczalna wartość wskaźnika:"), withUnit(row.Skutki1PN), true},
                  {QStringLiteral("Wynik pomiarów wskaźnika:"), withUnit(row.Prawdop1PN), true},
                  {QStringLiteral("Czynniki obniżające ryzyko:"),
                   row.Reduce1 && row.Reduce2 ? QStringLiteral("w wyniku poniższych, zmniejszono kategorię ryzyka")
                                              : QString(),
                   false},
                  {QString(), factors.join(QStringLiteral("\n")), true}};
    } else {
        // The same two fields serve both kinds of hazard: for a measured one they hold the limit
        // and the reading, here they hold scale positions, so they are cut to whole numbers before
        // the lookup.
        const int severity = int(row.Skutki1PN);
        const int probability = int(row.Prawdop1PN);
        // The lookups take pointers, so even the choice between short text (0) and long text (1)
        // needs a variable.
        const int shortText = 0;
        const int longText = 1;
        QString texts[4];
        m_card.RiskDataPN->GetNastepText(&severity, &shortText, texts[0]);
        m_card.RiskDataPN->GetNastepText(&severity, &longText, texts[1]);
        m_card.RiskDataPN->GetPrawdopText(&probability, &shortText, texts[2]);
        m_card.RiskDataPN->GetPrawdopText(&probability, &longText, texts[3]);
        values = {{QStringLiteral("Ciężkość następstw:"), texts[0], true},
                  {QString(), texts[1], false},
                  {QStringLiteral("Prawdopodobieństwo następstw:"), texts[2], true},
                  {QString(), texts[3], false}};
    }
    // Goes through Text2, apart from the Text1 used by the summary table; the text is read into
    // the list right after the call.
    m_card.RiskDataPN->GetKategoriaText(&row.Value, m_card.Text2);
    values.append({QStringLiteral("Kategoria ryzyka zawodowego:"), m_card.Text2, true});
    values.append({QStringLiteral("Dopuszczalność:"),
                   row.Admissible ? QStringLiteral("Dopuszczalne") : QStringLiteral("Niedopuszczalne"), true});
    int line = 0;
    // An empty label is written as such, which makes its row read as a continuation of the
    // labelled row above.
    for (const auto& [label, value, bold] : values) {
        ++line;
        setCell(table, line, 1, label);
        setCell(table, line, 2, value, bold);
    }
    if (actions)
        WriteProtectiveMeasures(table, line + 1, row);
}

// The given row must already exist: both callers reserve it when HasActionList() is true and pass
// the line after their last value. The texts are looked up by the hazard's Id_gzagr and share one
// cell, one per line.
void CardDocument::WriteProtectiveMeasures(WordTable& table, int row, const TRData& record)
{
    setCell(table, row, 1, QStringLiteral("Stosowane środki ochrony:"));
    setCell(table, row, 2, m_card.ActionTexts(record.Id_gzagr).join(QStringLiteral("\n")));
}

WordTable CardDocument::occurrenceTable(int pairs, const QList<double>& widths, const QStringList& header)
{
    // The number of columns follows from the widths, so widths and header need the same length;
    // the extra row takes the titles.
    WordTable table = addTable(pairs + 1, int(widths.size()), true, widthsFittingHeader(widths, header));
    // The whole table is set to 8 points first and the titles raised to 9 afterwards; the other
    // way round the titles would shrink again. The 9 must agree with the size
    // widthsFittingHeader() measures with.
    table.Range().Font().SetSize(8);
    for (int column = 0; column < header.size(); ++column) {
        setCell(table, 1, column + 1, header[column], true, taCenter);
        table.Cell(1, column + 1).Range().Font().SetSize(9);
    }
    return table;
}

void CardDocument::WriteRiskScoreOccurrences(const TRData& row)
{
    // The line break is written even when the hazard has no pairs, and then it is all this section
    // adds.
    append(QStringLiteral("\n"), taLeftJustify);
    const std::vector<TZagrProf*>& pairs = m_card.Occurrences(row.Id_gzagr);
    if (pairs.empty())
        return;
    WordTable table = occurrenceTable(int(pairs.size()), {130, 145, 48, 42, 60, 54, 41},
                                      {QStringLiteral("Praca lub zadanie"), QStringLiteral("Miejsce lub obszar"),
                                       QStringLiteral("Udział"), QStringLiteral("Skutki"), QStringLiteral("Ekspozycja"),
                                       QStringLiteral("Prawdop."), QStringLiteral("Ryzyko")});
    int line = 1;
    for (const TZagrProf* pair : pairs) {
        ++line;
        setCell(table, line, 1, pair->Pzp ? pair->Pzp->Opis : QStringLiteral("?"));
        setCell(table, line, 2, pair->Mop ? pair->Mop->Nazwa : QStringLiteral("?"));
        const TZagrProfRiskScore* figures = pair->RiskScore.get();
        // A pair without figures keeps its row with the two names, and its five number cells stay
        // unfilled.
        if (!figures)
            continue;
        // Eksp is a fraction, while the exposure lookup wants a percentage: 0.1 is passed as 10.
        // The share column prints the fraction itself.
        const double percent = figures->Eksp * 100.0;
        const QStringList numbers{formatFixed(figures->Eksp, 4, 14), FigureText(figures->Skutki, 2),
                                  formatFixed(RiskStore->GetEkspozycjaValue(&percent), 1, 14),
                                  FigureText(figures->Prawdop, 4), LocalRiskText(*figures)};
        for (int column = 0; column < numbers.size(); ++column)
            setCell(table, line, column + 3, numbers[column], false, taRightJustify);
    }
}

void CardDocument::WritePNOccurrences(const TRData& row)
{
    append(QStringLiteral("\n"), taLeftJustify);
    const std::vector<TZagrProf*>& pairs = m_card.Occurrences(row.Id_gzagr);
    if (pairs.empty())
        return;
    WordTable table = occurrenceTable(int(pairs.size()), {90, 90, 100, 105, 60, 75},
                                      {QStringLiteral("Praca lub zadanie"), QStringLiteral("Miejsce lub obszar"),
                                       QStringLiteral("ciężkość następstw"), QStringLiteral("Prawdopodobieństwo"),
                                       QStringLiteral("NDS/NDN"), QStringLiteral("Ryzyko")});
    int line = 1;
    for (const TZagrProf* pair : pairs) {
        ++line;
        setCell(table, line, 1, pair->Pzp ? pair->Pzp->Opis : QStringLiteral("?"), false, taCenter);
        setCell(table, line, 2, pair->Mop ? pair->Mop->Nazwa : QStringLiteral("?"), false, taCenter);
        // A pair without its estimate still gets its row, its values "-".
        QStringList values{QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("-")};
        if (pair->PN && pair->PN->pIdsPN && m_card.RiskDataPN) {
            // A measured pair fills only the NDS/NDN column and keeps "-" for severity and
            // probability; an estimated pair does the reverse. The category in the last column is
            // looked up for both.
            if (measured(pair->PN->pIdsPN->FlagiMetody & 0xFF)) {
                values[2] = formatFloat(QStringLiteral("0.0###"), pair->PN->Prawdop1PN);
            } else {
                const int severity = int(pair->PN->Skutki1PN);
                const int probability = int(pair->PN->Prawdop1PN);
                const int shortText = 0;
                m_card.RiskDataPN->GetNastepText(&severity, &shortText, values[0]);
                m_card.RiskDataPN->GetPrawdopText(&probability, &shortText, values[1]);
            }
            m_card.RiskDataPN->GetKategoriaText(&pair->PN->Wynik, values[3]);
        }
        setCell(table, line, 3, values[0], false, taCenter);
        setCell(table, line, 4, values[1], false, taCenter);
        setCell(table, line, 5, values[2], false, taRightJustify);
        setCell(table, line, 6, values[3], false, taCenter);
    }
}

void CardDocument::WriteEmployeeTable()
{
    QStringList names;
    for (const auto& employee : m_card.Employees) {
        // The first null entry ends the list: employees after it are not printed.
        if (!employee)
            break;
        names.append(employee->Nazwa);
    }
    // Leaving before the page break means that a card without names gets neither an empty page nor
    // the statement.
    if (names.isEmpty())
        return;
    m_doc.NewPage();
    use(m_card.StatementLabel->Font);
    // The statement's lines are joined with spaces into one paragraph, so the document wraps it to
    // its own width instead of keeping the form's line breaks.
    append(QStringLiteral("\n\n") + m_card.StatementLabel->Lines.join(QLatin1Char(' ')) + QStringLiteral("\n"),
           taLeftJustify);
    WordTable table = addTable(int(names.size()) + 1, 4, true, {45, 305, 90, 80});
    const QStringList header{QStringLiteral("Lp."), QStringLiteral("Nazwisko i Imię"), QStringLiteral("Data"),
                             QStringLiteral("Podpis pracownika")};
    for (int column = 0; column < 4; ++column)
        setCell(table, 1, column + 1, header[column], true);
    for (int i = 0; i < names.size(); ++i) {
        // Employee i sits in row i + 2: one for the titles, one because rows count from 1. The
        // date and signature cells are left for writing by hand.
        setCell(table, i + 2, 1, QString::number(i + 1) + QStringLiteral(". "));
        setCell(table, i + 2, 2, names[i]);
    }
}

void CardDocument::WriteApprovalTable()
{
    append(QStringLiteral("\n\n"), taLeftJustify);
    // A borderless row of two cells places the two signature blocks side by side. Each text starts
    // with two breaks, which leaves room above it.
    WordTable table = addTable(1, 2, false, {});
    table.Range().Font().SetSize(8);
    setCell(table, 1, 1,
            QStringLiteral("\n\n") + m_card.QRLabel26->Caption + QStringLiteral("\n")
                + memoText(m_card.QR_Opracowal->Lines),
            false, taCenter);
    setCell(table, 1, 2,
            QStringLiteral("\n\n") + m_card.RightDots->Caption + QStringLiteral("\n") + m_card.QRLabel25->Caption,
            false, taCenter);
}

void CardDocument::Write(const QString& path)
{
    m_doc.PrepareDocument();
    // The total is announced before the first Step(), so that progress is measured against it from
    // the start.
    m_doc.SetStepCount(CountWordSteps(m_card));
    m_doc.Step();
    WritePageFrame();
    WriteTitlePage();
    WriteMethodDescription();
    WriteCardHead();
    WritePositionTable();
    WriteRequirements();
    WriteWorkplaceTable();
    WriteHazardList();
    int k = 0;
    // The hazards come in the order of the summary table, each as heading, characteristic and, on
    // the detailed card only, its table of pairs. All three depend on the same Metoda, which must
    // not change during the loop.
    for (const TRData* row : m_card.CardRows()) {
        WriteHazardHeading(++k, *row);
        if (m_card.Metoda == 0)
            WriteRiskScoreCharacteristic(static_cast<const TRDataRScore&>(*row));
        else
            WritePNCharacteristic(static_cast<const TRDataPLNorma&>(*row));
        if (m_card.Detailed) {
            if (m_card.Metoda == 0)
                WriteRiskScoreOccurrences(*row);
            else
                WritePNOccurrences(*row);
        }
    }
    WriteEmployeeTable();
    WriteApprovalTable();
    m_doc.SaveAs(path);
}

// Estimates the work from the card alone, before anything is written, so a section that gains or
// loses cells needs its figure here adjusted. A short card of method 0 with one hazard, without
// title page, description, measures or employees, gives 63 + 8 + 1 + 25 = 97.
double CardDocument::CountWordSteps(const CardReport& card)
{
    const std::vector<const TRData*> rows = card.CardRows();
    const bool actions = card.HasActionList();
    double steps = 63 + (titlePageWritten(card) ? 80 : 0);
    if (!rows.empty())
        steps += 8;
    for (const TRData* row : rows) {
        if (card.Detailed) {
            const std::size_t pairs = card.Occurrences(row->Id_gzagr).size();
            steps += (card.Metoda == 0 ? 31 : 30) + (row->Opis.isEmpty() ? 0 : 10) + (actions ? 2 : 0);
            // Pairs cost a sum per row plus a fixed sum for a table that exists. A method 0 hazard
            // with description, measures and three pairs adds 31 + 10 + 2 + 36 + 25 = 104.
            steps += double(pairs) * (card.Metoda == 0 ? 12 : 6) + (pairs > 0 ? (card.Metoda == 0 ? 25 : 22) : 0);
        } else {
            steps += 1 + (card.Metoda == 0 ? 25 : 27) + (row->Opis.isEmpty() ? 0 : 10) + (actions ? 2 : 0);
        }
    }
    const std::size_t names = card.Employees.size();
    // Two employees add 3 * 2 + 14 = 20; none add nothing, as the page is then left out.
    steps += 3.0 * double(names) + (names > 0 ? 14 : 0);
    return steps;
}

int WriteCardDocument(CardReport& card, const QString& path)
{
    // Checked first, so a call without a path leaves the card untouched and creates no document.
    if (path.isEmpty())
        return 1;
    // Reduces the setting to the two values the sections know: 1 stays 1 and everything else
    // becomes 0. It overwrites whatever the card held.
    card.Metoda = options().Method == 1 ? 1 : 0;
    // The PN sections call RiskDataPN for their texts, so it is created here when the card has
    // none yet; an existing one is kept.
    if (card.Metoda == 1 && !card.RiskDataPN)
        card.RiskDataPN = std::make_unique<TRiskDataPN>();
    // Declared before the temporary CardDocument, which holds a reference to it for the whole of
    // Write().
    TMakeDoc doc(card.Owner());
    CardDocument(card, doc).Write(path);
    return 0;
}
