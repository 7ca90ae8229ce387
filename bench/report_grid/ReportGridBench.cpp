// A report table of six columns, one of them with two stacked cells, printed through the table
// band and exported to a document, each against a plain writer of the same rows in the same run.
// Prints "ratio qrgrid_prepare X": the table band laid out into pages / the same texts broken into
// lines with QFontMetricsF and laid out with their frames into pages of lines and rectangles by
// hand (goal at most 1.5), and
// "ratio qrgrid_word X": the export / the same table (two rows per model row, the single
// columns merged down, every cell framed, the same fonts and raised characters) written as RTF
// by a plain writer and saved (goal at most 2), at 125 and at the full row count, to show the
// export grows linearly; the layout again at four times the full row count ("qrgrid_prepare_4x").
// An optional argument sets the full row count (1,000 unless given).

#include "bench/support/BenchSupport.h"
#include "bench/support/PlainLayout.h"
#include "bench/support/PlainRtf.h"
#include "components/QRGridEx.h"
#include "components/QRMakeWord.h"
#include "platform/report/QRShape.h"
#include "platform/report/QuickRep.h"
#include "platform/system/Fonts.h"
#include "platform/word/Markup.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kItems = 6;
constexpr int kStacked = 2; // the item with two stacked cells
const int kWidths[kItems] = {40, 300, 200, 140, 140, 100};

QString cellText(int row, int item, int cell)
{
    static const QStringList words{"Hałas", "Pył drewna", "mg/m^3", "Toluen", "Żuraw", "Łożysko", "Spawanie", "Ocena"};
    if (item == 0)
        return QString::number(row + 1);
    return words[(row + item * 3 + cell) % words.size()] + QLatin1Char(' ') + QString::number(row % 97);
}

struct TableReport {
    TableReport()
    {
        report.Page.Orientation = QPageLayout::Landscape;
        report.ReportTitle = "Rejestr";
    }
    TQuickRep report;
};

void fillModel(TQRGridEx& grid, int rows)
{
    grid.Font = mappedFont("Arial", 8);
    grid.FSetRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        TQRRowItem* row = grid.RowAt(r);
        row->SetItemCount(kItems);
        row->Items[kStacked]->SetCellCount(2);
        for (int i = 0; i < kItems; ++i) {
            row->Items[std::size_t(i)]->Width = kWidths[i];
            for (int c = 0; c < row->Items[std::size_t(i)]->CellCount(); ++c)
                grid.GetQRInCell(r, i, c, 0)->Text = cellText(r, i, c);
        }
    }
}

// A page of the plain layout: its text lines and frames, as a prepared page holds them.
struct PlainPage {
    std::vector<std::pair<QPointF, QString>> lines;
    std::vector<QRectF> frames;
};

// The same texts and frames laid out by hand into pages: every text broken into lines at its
// cell's width, each row as high as its tallest item, a new page when the row does not fit.
int layOutPlain(const TQRGridEx& grid, int rows, QSizeF page)
{
    const QFontMetricsF metrics(mappedFont("Arial", 8));
    std::vector<PlainPage> pages;
    double top = page.height();
    for (int r = 0; r < rows; ++r) {
        const TQRRowItem* row = grid.RowAt(r);
        PlainPage laid;
        double height = 0;
        double left = 0;
        for (const auto& item : row->Items) {
            double y = 0;
            for (const auto& cell : item->Cells) {
                const QStringList lines = wrappedLines(metrics, cell->GetInCell(0)->Text, item->Width - 6);
                const double cellHeight = std::max(16.0, lines.size() * metrics.height() + 2);
                laid.frames.push_back(QRectF(left, y, item->Width, cellHeight));
                for (qsizetype l = 0; l < lines.size(); ++l)
                    laid.lines.emplace_back(QPointF(left + 3, y + 3 + metrics.ascent() + l * metrics.height()),
                                            lines.at(l));
                y += cellHeight;
            }
            height = std::max(height, y);
            left += item->Width;
        }
        if (top + height > page.height()) {
            pages.emplace_back();
            top = 0;
        }
        for (QRectF& frame : laid.frames)
            pages.back().frames.push_back(frame.translated(0, top));
        for (auto& [origin, text] : laid.lines)
            pages.back().lines.emplace_back(origin + QPointF(0, top), std::move(text));
        top += height;
    }
    return int(pages.size());
}

QList<PlainRtf::Run> runsOf(const TQRInCell& piece)
{
    PlainRtf::Run run;
    run.font = piece.Font.family();
    run.size = piece.Font.pointSizeF();
    run.bold = piece.Font.bold();
    run.italic = piece.Font.italic();
    run.color = piece.FontColor;
    if (!piece.TextDecode || !hasMarkup(piece.Text)) {
        run.text = piece.Text;
        return {run};
    }
    QList<PlainRtf::Run> runs;
    for (const MarkedCharacter& marked : decodeMarkup(piece.Text)) {
        run.text = QString(marked.character);
        run.vertical = marked.alignment == QTextCharFormat::AlignSuperScript ? 1
            : marked.alignment == QTextCharFormat::AlignSubScript            ? -1
                                                                             : 0;
        runs.append(run);
    }
    return runs;
}

// The exported table written straight as RTF: a model row of n stacked cells becomes n rows, an
// item with fewer cells has its last one merged down over the rest, every piece its own cell.
void writePlain(const TQRGridEx& grid, int rows, double tableWidth, const QString& path)
{
    PlainRtf rtf(true, 42, 42);
    const double scale = tableWidth / std::max(1, grid.Width());
    for (int r = 0; r < rows; ++r) {
        const TQRRowItem* row = grid.RowAt(r);
        int stack = 1;
        for (const auto& item : row->Items)
            stack = std::max(stack, item->CellCount());
        for (int s = 0; s < stack; ++s) {
            QList<PlainRtf::Cell> cells;
            QList<const TQRInCell*> pieces;
            double left = 0;
            for (const auto& item : row->Items) {
                const int last = item->CellCount() - 1;
                const TQRCellEx* cell = item->GetCell(std::min(s, last));
                const int merge = s < last || last + 1 == stack ? 0 : s == last ? 1 : 2;
                double x = left;
                for (int p = 0; p < cell->PieceCount(); ++p) {
                    const TQRInCell* piece = cell->GetInCell(p);
                    x = p + 1 == cell->PieceCount() ? left + item->Width * scale
                                                    : x + std::max(1.0, piece->Width * scale);
                    PlainRtf::Cell out;
                    out.right = x;
                    out.borders[0] = piece->DrawTop;
                    out.borders[1] = piece->DrawLeft;
                    out.borders[2] = piece->DrawBottom;
                    out.borders[3] = piece->DrawRight;
                    out.merge = merge;
                    out.shading = piece->Color;
                    cells.append(out);
                    pieces.append(merge == 2 ? nullptr : piece);
                }
                left += item->Width * scale;
            }
            rtf.rowStart(cells);
            for (const TQRInCell* piece : pieces)
                rtf.cellText(piece ? QList<QList<PlainRtf::Run>>{runsOf(*piece)} : QList<QList<PlainRtf::Run>>{},
                             piece ? int(piece->Alignment) : 0);
            rtf.rowEnd();
        }
    }
    rtf.save(path);
}

} // namespace

// Export and plain writer of a table of rows rows; prints both and their ratio.
double compareDocuments(int rows, const QString& folder)
{
    TableReport report;
    auto* grid = new TQRGridEx(&report.report);
    fillModel(*grid, rows);
    grid->PrepareData();
    const double width = 841.9 - 2 * 42.0;
    const FastestPair times = fastestPairMs(
        5,
        [&] {
            TQRMakeWord word(grid);
            word.OpenDocument();
            word.ExportGrid(grid);
            word.SaveAs(folder + "/tabela.rtf");
            word.CloseDocument();
        },
        [&] { writePlain(*grid, rows, width, folder + "/wprost.rtf"); });
    std::printf("%d rows: export %.1f ms (%.1f us a row), plain RTF writer %.1f ms\n", rows, times.ours,
                times.ours * 1000 / rows, times.reference);
    return times.ratio();
}

// The table band's layout of rows rows and the plain one; prints both and their ratio.
void comparePrepare(int rows, const char* at)
{
    TableReport gridReport;
    auto* grid = new TQRGridEx(&gridReport.report);
    fillModel(*grid, rows);
    const QSizeF page(1050, 680); // A4 across, less the margins, in layout pixels
    int plainPages = 0;
    const FastestPair prepared = fastestPairMs(
        5,
        [&] {
            grid->PrepareData();
            gridReport.report.Prepare();
        },
        [&] { plainPages = layOutPlain(*grid, rows, page); });
    std::printf("rows %d pages %d / %d\n", rows, gridReport.report.PageCount(), plainPages);
    std::printf("prepare%s %.1f ms, the same texts and frames laid out by hand %.1f ms\n", at, prepared.ours,
                prepared.reference);
    std::printf("ratio qrgrid_prepare%s %.2f\n", at, prepared.ratio());
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    installFontSubstitutions();
    const int rows = argc > 1 ? std::max(1, QString(argv[1]).toInt()) : 1000;
    QTemporaryDir folder;

    // The layout at four times the rows too, so that growth faster than the rows shows.
    for (const int scale : {1, 4})
        comparePrepare(rows * scale, scale == 1 ? "" : "_4x");

    const double small = compareDocuments(std::min(rows, 125), folder.path());
    std::printf("ratio qrgrid_word_125 %.2f\n", small);
    const double full = compareDocuments(rows, folder.path());
    std::printf("ratio qrgrid_word %.2f\n", full);
    return 0;
}
