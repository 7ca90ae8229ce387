/*
 * Writes report texts, headers, page numbers and grids into a word processor document and saves
 * it. OpenDocument must succeed first: PageSetup sets the ready flag without which the adding
 * calls do nothing and SaveAs throws. A grid becomes a table of one column that is then split,
 * from rows to items, stacked cells and pieces, working from the bottom up and from right to left
 * so that cells still to be written keep their places. If writing a text or a table fails, the
 * document is closed and the error passed on. A wait window follows the export until
 * CloseDocument.
 */
#include "components/QRMakeWord.h"

#include "components/QRGridEx.h"
#include "components/QRWaitExport.h"
#include "platform/report/QuickRep.h"
#include "platform/system/Exception.h"
#include "platform/word/Markup.h"

#include <QLabel>

#include <algorithm>
#include <array>

namespace {

// Values other than right and centre, unknown ones included, come out as left.
WordAlignment paragraphAlignment(int alignment)
{
    switch (alignment) {
    case taRightJustify: return WordAlignment::Right;
    case taCenter: return WordAlignment::Center;
    default: return WordAlignment::Left;
    }
}

// PION reads upwards and FLIP_PION downwards; other values, POZIOM among them, stay horizontal.
WordTextOrientation textDirection(TTextOrient orient)
{
    switch (orient) {
    case PION: return WordTextOrientation::Upward;
    case FLIP_PION: return WordTextOrientation::Downward;
    default: return WordTextOrientation::Horizontal;
    }
}

// The forwarding reference lets callers pass either a font returned by a call or a named one.
// Underline and strike-out are not set here; WriteCell adds them for table cells. A colour outside
// the table of ColorToWord becomes index 1.
template <typename FontLike>
void applyFont(FontLike&& target, const QFont& font, const QColor& color)
{
    target.SetBold(font.bold());
    target.SetItalic(font.italic());
    target.SetSize(font.pointSizeF());
    target.SetName(font.family());
    target.SetColorIndex(TQRMakeWord::ColorToWord(color, 1));
}

// A title that contains this component name anywhere counts as never having been set, and the wait
// window does not show it.
bool isDefaultTitle(const QString& title)
{
    return title.contains(QLatin1String("QuickRep"));
}

} // namespace

TQRTextFont TQRTextFont::of(const TQRPrintable& printable)
{
    return TQRTextFont{printable.Font, printable.FontColor};
}

// What one table export shares between its steps.
struct TQRMakeWord::TableContext {
    WordTable table;
    double width;     // the table's width in points
    double bandWidth; // the band's width in layout pixels
    // Scales layout pixels to the table: with a band of 500 pixels on a table of 450 points, 167
    // pixels give 150.3 points. The lower bound keeps a cell without width at 1 point. MakeTable
    // sees to it that bandWidth is at least 1.
    double pointsOf(int pixels) const { return std::max(1.0, pixels / bandWidth * width); }
};

TQRMakeWord::TQRMakeWord(TQRGridEx* owner) : m_owner(owner)
{
}

TQRMakeWord::~TQRMakeWord()
{
    CloseDocument();
}

// Runs the step and, if it throws, drops the whole document before passing the same exception on.
// Afterwards the ready flag is off, so later adding calls do nothing until OpenDocument is called
// again.
template <typename Step>
void TQRMakeWord::closingOnFailure(Step step)
{
    try {
        step();
    } catch (...) {
        CloseDocument();
        throw;
    }
}

void TQRMakeWord::OpenDocument()
{
    m_document = std::make_unique<WordDocument>();
    // Set before PageSetup, which returns at once without it. With no owner PageSetup also returns
    // early and does not set the ready flag.
    m_wordAvailable = true;
    closingOnFailure([this] { PageSetup(); });
}

void TQRMakeWord::showWait()
{
    // One window serves the whole export. CloseDocument closes it and clears the pointer, so the
    // next export gets a new one.
    if (m_wait)
        return;
    m_wait = new TQRWaitExport;
    m_wait->show();
}

void TQRMakeWord::showReportTitle()
{
    // Needs m_wait to be set; both callers call showWait first. With no report or a default title,
    // the label keeps what the caller left in it.
    const TQuickRep* report = m_owner ? m_owner->ParentReport() : nullptr;
    if (report && !isDefaultTitle(report->ReportTitle))
        m_wait->L_RaportTitle->setText(report->ReportTitle);
}

void TQRMakeWord::PageSetup()
{
    if (!m_wordAvailable || !m_owner)
        return;
    // The window is only prepared when there is none yet, so an open one keeps its labels and
    // progress.
    if (!m_wait) {
        showWait();
        m_wait->L_RaportTitle->clear();
        m_wait->L_TableNumer->clear();
        showReportTitle();
        m_wait->Refresh();
    }
    if (const TQuickRep* report = m_owner->ParentReport())
        m_document->PageSetup().Orientation =
            report->Page.Orientation == QPageLayout::Landscape ? WordOrientation::Landscape : WordOrientation::Portrait;
    m_document->PageSetup().LeftMargin = 42.0;
    m_document->PageSetup().RightMargin = 42.0;
    WordSelection& selection = m_document->Selection();
    selection.Font().SetSize(m_owner->Font.pointSizeF());
    selection.Font().SetName(m_owner->Font.family());
    selection.Paragraphs().SetSpaceBefore(5.0);
    selection.Paragraphs().SetSpaceAfter(4.0);
    selection.Paragraphs().SetLeftIndent(2.0);
    selection.Paragraphs().SetRightIndent(2.0);
    // A new document starts in the main text, whatever mode was set before it.
    m_mode = 0;
    // Comes last, so that the document counts as ready only once all the settings above have gone
    // through.
    m_documentReady = true;
}

// Mode 0 is the main text, 1 the footer, 2 the header. The mode is stored even without a document
// and for other values, and it decides which of AddText and AddHeaderFooterText does anything.
void TQRMakeWord::SetSeekView(int mode)
{
    m_mode = mode;
    if (!m_document)
        return;
    switch (mode) {
    case 0: m_document->SetSeekView(WordSeekView::MainDocument); break;
    case 1: m_document->SetSeekView(WordSeekView::PrimaryFooter); break;
    case 2: m_document->SetSeekView(WordSeekView::PrimaryHeader); break;
    default: break;
    }
}

void TQRMakeWord::AddHeaderFooterText(const QString& text, int alignment, const std::optional<TQRTextFont>& font,
                                      const QColor& color)
{
    // The counterpart of the test in AddText: text is taken here only while a header or footer
    // mode is set.
    if (text.isEmpty() || m_mode == 0 || !m_documentReady)
        return;
    closingOnFailure([&] {
        WordSelection& selection = m_document->Selection();
        if (font)
            applyFont(selection.Font(), font->Font, font->Color);
        selection.Paragraphs().SetAlignment(paragraphAlignment(alignment));
        selection.Shading().SetBackgroundPatternColorIndex(ColorToWord(color, 8));
        selection.InsertAfter(text);
        // Moves the start of the selection behind the inserted text, so the next call formats its
        // own text and not this one.
        selection.SetStart(selection.End());
    });
}

void TQRMakeWord::AddPageNumbers(int alignment, bool firstPage)
{
    if (!m_documentReady)
        return;
    // The codes differ from the alignment constants used for texts: 1 is right, 2 is centre,
    // anything else left.
    const WordPageNumberAlignment place = alignment == 1 ? WordPageNumberAlignment::Right
        : alignment == 2                                 ? WordPageNumberAlignment::Center
                                                         : WordPageNumberAlignment::Left;
    m_document->AddPageNumbers(place, firstPage);
}

void TQRMakeWord::AddText(const QString& text, int alignment, const std::optional<TQRTextFont>& font,
                          const QColor& color)
{
    if (text.isEmpty() || m_mode != 0 || !m_documentReady)
        return;
    if (m_wait) {
        m_wait->L_TableNumer->setText(QStringLiteral("Eksport tekstu..."));
        m_wait->Refresh();
    }
    closingOnFailure([&] {
        // Text goes in before the document's last character. If the count is 11, start is 10;
        // after five characters are inserted the count is 16, so the range from 10 to 15 holds
        // just the new text and the formatting leaves earlier paragraphs alone.
        const int start = m_document->CharactersCount() - 1;
        m_document->Range(start, start).InsertAfter(text);
        WordRange added = m_document->Range(start, m_document->CharactersCount() - 1);
        if (font)
            applyFont(added.Font(), font->Font, font->Color);
        added.Paragraphs().SetAlignment(paragraphAlignment(alignment));
        added.Shading().SetBackgroundPatternColorIndex(ColorToWord(color, 8));
    });
}

void TQRMakeWord::ExportGrid(TQRGridEx* grid)
{
    // The mode is not tested here, unlike for texts. A failure inside MakeTable closes the whole
    // document, not only the table.
    if (!grid || !m_documentReady)
        return;
    closingOnFailure([&] { MakeTable(grid); });
}

int TQRMakeWord::SaveAs(const QString& fileName)
{
    // Worked out before the test because the message names the path.
    const QString path = WordDocument::rtfFileName(fileName);
    if (!m_documentReady)
        throw Exception(QString::fromUtf8("Nie można zapisać dokumentu %1: dokument nie jest otwarty").arg(path));
    try {
        m_document->SaveAs(path);
    } catch (...) {
        // Nothing was written: the export ends, but the count of tables it held stays.
        const int tables = m_tableCount;
        CloseDocument();
        m_tableCount = tables;
        throw;
    }
    // Numbering of tables starts again after a successful save, but the document stays open and
    // ready. Failures are reported by exception, so the result is 0 whenever the call returns.
    m_tableCount = 0;
    return 0;
}

// Ends the export and may be called again at any point, as the destructor and the failure paths
// do; what is already gone is skipped. The mode is left as it was, since PageSetup sets it anew.
void TQRMakeWord::CloseDocument()
{
    m_document.reset();
    if (m_wait)
        m_wait->close();
    m_wait = nullptr;
    m_documentReady = false;
    m_tableCount = 0;
}

// Counts pieces, the unit in which writePieces steps the progress bar, so the bar's range matches
// the work. Null rows, items and cells add nothing.
int TQRMakeWord::CountGridItems(const TQRGridEx* grid)
{
    if (!grid)
        return 0;
    int count = 0;
    for (int r = 0; r < grid->RowCount(); ++r) {
        const TQRRowItem* row = grid->RowAt(r);
        if (!row)
            continue;
        for (const auto& item : row->Items)
            if (item)
                for (const auto& cell : item->Cells)
                    if (cell)
                        count += cell->PieceCount();
    }
    return count;
}

int TQRMakeWord::ColorToWord(const QColor& color, int defaultIndex)
{
    // An unset colour gives 0 and ignores defaultIndex, which applies only to real colours that
    // the table lacks.
    if (!color.isValid())
        return 0;
    struct Entry {
        QRgb rgb;
        int index;
    };
    // The named colours of the forms: black, maroon, green, olive, navy, purple, teal, gray,
    // silver, red, lime, yellow, blue, fuchsia, aqua, white, money green, sky blue, medium gray.
    static const std::array<Entry, 19> table = {{{0x000000, 1},
                                                 {0x800000, 13},
                                                 {0x008000, 11},
                                                 {0x808000, 14},
                                                 {0x000080, 9},
                                                 {0x800080, 12},
                                                 {0x008080, 10},
                                                 {0x808080, 15},
                                                 {0xC0C0C0, 16},
                                                 {0xFF0000, 6},
                                                 {0x00FF00, 4},
                                                 {0xFFFF00, 7},
                                                 {0x0000FF, 2},
                                                 {0xFF00FF, 5},
                                                 {0x00FFFF, 3},
                                                 {0xFFFFFF, 8},
                                                 {0xC0DCC0, 11},
                                                 {0xA6CAF0, 2},
                                                 {0xA0A0A4, 16}}};
    if (color.alpha() != 255)
        return defaultIndex;
    // rgb() carries the alpha in its top byte, and the entries have none, so it must be masked off
    // before comparing.
    const QRgb rgb = color.rgb() & 0xFFFFFF;
    // Only exact matches count; no nearest colour is sought. 0x808000 gives 14, while 0x808001
    // gives the caller's default: 1 for fonts, 8 behind texts, 0 behind table cells.
    for (const Entry& entry : table)
        if (entry.rgb == rgb)
            return entry.index;
    return defaultIndex;
}

void TQRMakeWord::WriteCell(WordCell cell, const TQRInCell& piece)
{
    // MakeTable has switched borders on for the whole table, so each side is set here one way or
    // the other.
    WordBorders borders = cell.Borders();
    borders.SetVisible(WordBorder::Top, piece.DrawTop);
    borders.SetVisible(WordBorder::Bottom, piece.DrawBottom);
    borders.SetVisible(WordBorder::Left, piece.DrawLeft);
    borders.SetVisible(WordBorder::Right, piece.DrawRight);
    cell.Range().SetOrientation(textDirection(piece.TextOrient));
    if (piece.TextDecode && hasMarkup(piece.Text)) {
        // Each character is written separately at the end of the cell, because subscript and
        // superscript can change from one to the next.
        for (const MarkedCharacter& marked : decodeMarkup(piece.Text)) {
            WordRange range = cell.Range();
            range.SetStart(range.End() - 1);
            range.SetText(QString(marked.character));
            range.Font().SetSubscript(marked.alignment == QTextCharFormat::AlignSubScript);
            range.Font().SetSuperscript(marked.alignment == QTextCharFormat::AlignSuperScript);
        }
    } else {
        cell.Range().SetText(piece.Text);
    }
    // Done after the text is in, so that it covers all of it. applyFont does not touch subscript
    // or superscript, so what the markup set stays.
    WordRange range = cell.Range();
    WordFont font = range.Font();
    applyFont(font, piece.Font, piece.FontColor);
    font.SetUnderline(piece.Font.underline());
    font.SetStrikeThrough(piece.Font.strikeOut());
    range.Paragraphs().SetAlignment(paragraphAlignment(piece.Alignment));
    cell.Shading().SetBackgroundPatternColorIndex(ColorToWord(piece.Color, 0));
}

void TQRMakeWord::MakeTable(TQRGridEx* grid)
{
    // The number goes up even if the grid turns out to have no rows to write, because the wait
    // window shows it before that is known.
    ++m_tableCount;
    showWait();
    m_wait->RestartProgress(CountGridItems(grid));
    m_wait->L_RaportTitle->clear();
    m_wait->L_TableNumer->setText(QStringLiteral("Eksport tabeli nr ") + QString::number(m_tableCount));
    showReportTitle();
    m_wait->Refresh();

    std::vector<const TQRRowItem*> rows;
    // Rows without items are passed over; writeRow addresses its last cell by the item count and
    // could not handle 0. The pointers lead into the grid's model, which must stay unchanged while
    // the table is written.
    for (int r = 0; r < grid->RowCount(); ++r)
        if (const TQRRowItem* row = grid->RowAt(r); row && row->ItemCount() > 0)
            rows.push_back(row);
    const int count = int(rows.size());
    if (count == 0)
        return;
    // The table is added before the document's last character, as the texts are, so that exported
    // parts follow one another in the order of the calls.
    const int end = m_document->CharactersCount() - 1;
    WordTable table = m_document->AddTable(m_document->Range(end, end), count, 1);
    table.Borders().SetEnable(true);
    TableContext context{table, table.ColumnsWidth(), double(std::max(1, grid->Width()))};
    // Bottom up, so splitting a row into stacked rows never moves the rows still to come.
    WordCell start = table.Cell(count, 1);
    for (int r = count; r >= 1; --r) {
        // Fetched before this row is split. The rows above still have a single cell each, so the
        // one before start is the whole row above.
        const std::optional<WordCell> above = r > 1 ? std::optional<WordCell>(start.Previous()) : std::nullopt;
        writeRow(context, r, *rows[std::size_t(r - 1)], start);
        if (above)
            start = *above;
    }
}

void TQRMakeWord::writeRow(TableContext& context, int rowNumber, const TQRRowItem& row, WordCell start)
{
    const int items = row.ItemCount();
    if (items > 1)
        start.Split(1, items);
    // Widths are set from the right. rowNumber still fits here, because only rows below this one
    // have been split so far.
    WordCell cell = context.table.Cell(rowNumber, items);
    for (int i = items - 1; i >= 0; --i) {
        if (const TQRItemEx* item = row.Items[std::size_t(i)].get())
            cell.SetWidth(context.pointsOf(item->Width));
        if (i > 0)
            cell = cell.Previous();
    }
    // The tallest item decides how many stacked rows the others are split into. With items of 1, 2
    // and 3 cells it is 3: the first stays whole, the second gets one spare row, the third fills
    // all.
    int stackRows = 1;
    for (const auto& item : row.Items)
        if (item)
            stackRows = std::max(stackRows, item->CellCount());
    std::vector<TQRParCell> spares;
    WordCell itemCell = context.table.Cell(rowNumber, items);
    for (int i = items - 1; i >= 0; --i) {
        // The left neighbour is fetched before the item is split. Going from right to left also
        // leaves the column indexes of the items still to come unchanged.
        const std::optional<WordCell> left = i > 0 ? std::optional<WordCell>(itemCell.Previous()) : std::nullopt;
        if (const TQRItemEx* item = row.Items[std::size_t(i)].get())
            writeItem(context, rowNumber, i, *item, stackRows, itemCell, spares);
        if (left)
            itemCell = *left;
    }
    // Left until all items are written, since merging takes cells out of the chain that writeItem
    // follows with Next.
    for (const TQRParCell& spare : spares)
        mergeSpare(context, spare);
}

namespace {

// The item counts from 0 and the stacked row from 1, so the first cell of the third item is marked
// "Col2row1".
QString stackBookmark(int item, int subRow)
{
    return QStringLiteral("Col%1row%2").arg(item).arg(subRow);
}

} // namespace

void TQRMakeWord::writeItem(TableContext& context, int rowNumber, int itemIndex, const TQRItemEx& item, int stackRows,
                            WordCell itemCell, std::vector<TQRParCell>& spares)
{
    const int cells = item.CellCount();
    if (cells > 1) {
        // Taken before the split; the stacked cells are recognised below by having this same
        // column index.
        const int column = itemCell.ColumnIndex();
        itemCell.Split(stackRows, 1);
        std::vector<WordCell> stack;
        // Next runs through the row and on into the following ones, so the cells are picked by
        // column and the search stops after stackRows of them, before it can reach table rows
        // further down.
        for (WordCell w = context.table.Cell(rowNumber, 1); !w.IsNull() && int(stack.size()) < stackRows; w = w.Next())
            if (w.ColumnIndex() == column)
                stack.push_back(w);
        // Writing pieces splits cells and shifts what lies behind them, so the stacked cells are
        // marked by bookmarks that can be found again afterwards.
        for (int s = 0; s < cells && s < int(stack.size()); ++s)
            context.table.Range().Bookmarks().Add(stackBookmark(itemIndex, s + 1), stack[std::size_t(s)].Range());
        // The top cell needs no mark, as itemCell already leads to it; what remains are the marks
        // for the second cell onwards.
        context.table.Range().Bookmarks().Item(1).Delete();
        // With 2 cells in a stack of 3, Last is stack[1] and both the first and the last spare are
        // stack[2].
        if (cells < int(stack.size()))
            spares.push_back(
                {stack[std::size_t(cells - 1)], stack[std::size_t(cells)], stack.back(), item.Cells.back().get()});
    }
    // Fetched before the top cell is split into pieces, so the search below starts behind those
    // pieces.
    const WordCell afterTop = itemCell.Next();
    if (const TQRCellEx* first = item.GetCell(0))
        writePieces(context, itemCell, *first);
    for (int o = 1; o < cells; ++o) {
        // The first remaining mark is taken as that of the next cell down; this works because each
        // is deleted once its cell is found. Running out of marks ends the item early.
        WordBookmarks marks = context.table.Range().Bookmarks();
        if (marks.Count() == 0)
            break;
        WordBookmark mark = marks.Item(1);
        const int end = mark.Range().End();
        WordCell target = afterTop;
        // A bookmark gives a range, not a cell, so the cell is found by comparing where both end.
        while (!target.IsNull() && target.Range().End() != end)
            target = target.Next();
        mark.Delete();
        if (!target.IsNull() && item.GetCell(o))
            writePieces(context, target, *item.GetCell(o));
    }
    // Leftovers would be mistaken for the next item's marks, since bookmarks are looked up over
    // the whole table.
    for (WordBookmarks left = context.table.Range().Bookmarks(); left.Count() > 0;)
        left.Item(1).Delete();
}

// Each piece but the last takes its share of the table's width; the last keeps the rest.
void TQRMakeWord::setPieceWidths(TableContext& context, WordCell cell, const TQRCellEx& modelCell)
{
    // The cell must already be split into as many parts as there are pieces. It moves on even past
    // a null piece, so widths stay with their positions; a single piece is left at full width.
    for (int p = 0; p + 1 < modelCell.PieceCount(); ++p, cell = cell.Next())
        if (const TQRInCell* piece = modelCell.GetInCell(p))
            cell.SetWidth(context.pointsOf(piece->Width), WordRulerStyle::AdjustFirstColumn);
}

void TQRMakeWord::writePieces(TableContext& context, WordCell cell, const TQRCellEx& modelCell)
{
    const int pieces = modelCell.PieceCount();
    if (pieces > 1)
        cell.Split(1, pieces);
    setPieceWidths(context, cell, modelCell);
    for (int p = 0; p < pieces; ++p) {
        if (const TQRInCell* piece = modelCell.GetInCell(p))
            WriteCell(cell, *piece);
        // Steps for a null piece too, as CountGridItems counts it. Needs the wait window, which
        // MakeTable has opened.
        m_wait->StepProgress();
        if (p + 1 < pieces)
            cell = cell.Next();
    }
}

// The spare rows under an item's last stacked cell join it, piece by piece, so that cell
// reaches the bottom of the table row.
void TQRMakeWord::mergeSpare(TableContext& context, const TQRParCell& spare)
{
    WordCell merged = spare.FirstSpare;
    merged.Merge(spare.LastSpare);
    // The joined spare row is split and sized exactly like the cell above it, so that each piece
    // meets a part of the same width below.
    const int pieces = std::max(1, spare.LastCell->PieceCount());
    if (pieces > 1)
        merged.Split(1, pieces);
    setPieceWidths(context, merged, *spare.LastCell);
    // All pairs are collected before the first merge, since merging changes what Next returns.
    // spare.Last is taken as the leftmost piece of its cell.
    std::vector<WordCell> above{spare.Last};
    std::vector<WordCell> below{merged};
    for (int p = 1; p < pieces; ++p) {
        above.push_back(above.back().Next());
        below.push_back(below.back().Next());
    }
    // From right to left, so that each merge leaves the pairs still to be joined in front of it.
    for (int p = pieces - 1; p >= 0; --p)
        above[std::size_t(p)].Merge(below[std::size_t(p)]);
}
