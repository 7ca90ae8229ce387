// A 1,000-row report table of six columns, one of them with two stacked cells, printed through the
// table band and exported to a document, against the same texts and frames done by hand.
// Prints "ratio qrgrid_prepare X" (table band prepared / plain memos and shapes of a sub-detail,
// goal at most 1.5) and "ratio qrgrid_word X" (export / the same final table built straight with
// the document writer and saved, goal at most 3). An optional argument sets the row count.

#include "components/QRGridEx.h"
#include "components/QRMakeWord.h"
#include "platform/report/QRShape.h"
#include "platform/report/QRText.h"
#include "platform/report/QuickRep.h"
#include "platform/system/Fonts.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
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

// The same texts and frames as plain memos and shapes, moved and refilled for every row.
std::unique_ptr<TableReport> plainReport(int rows)
{
    auto table = std::make_unique<TableReport>();
    auto* band = new TQRSubDetail(&table->report);
    band->Height = 34;
    std::vector<TQRMemo*> memos;
    int left = 0;
    for (int i = 0; i < kItems; ++i) {
        const int cells = i == kStacked ? 2 : 1;
        for (int c = 0; c < cells; ++c) {
            auto* shape = new TQRShape(band);
            shape->Left = left;
            shape->Width = kWidths[i] + 1;
            shape->Top = cells == 1 ? -1 : -1 + c * 17;
            shape->Height = cells == 1 ? 35 : 18;
            shape->BrushColor = Qt::white;
            auto* memo = new TQRMemo(band);
            memo->Font = mappedFont("Arial", 8);
            memo->Left = left + 3;
            memo->Width = kWidths[i] - 6;
            memo->Top = shape->Top + 3;
            memo->Height = 13;
            memos.push_back(memo);
        }
        left += kWidths[i];
    }
    auto row = std::make_shared<int>(0);
    band->OnNeedData = [memos, row, rows](TQRSubDetail*, bool& more) {
        more = *row < rows;
        if (!more) {
            *row = 0;
            return;
        }
        std::size_t m = 0;
        for (int i = 0; i < kItems; ++i)
            for (int c = 0; c < (i == kStacked ? 2 : 1); ++c)
                memos[m++]->Lines = QStringList{cellText(*row, i, c)};
        ++*row;
    };
    return table;
}

// The exported table built straight: two document rows per model row, the single columns
// merged down over both, every cell written as the export writes it.
void buildDirectly(int rows, const QString& path, double bandWidth)
{
    WordDocument doc;
    doc.PageSetup().Orientation = WordOrientation::Landscape;
    const int end = doc.CharactersCount() - 1;
    WordTable table = doc.AddTable(doc.Range(end, end), rows * 2, kItems);
    table.Borders().SetEnable(true);
    const double width = table.ColumnsWidth() * kItems;
    for (int i = 0; i < kItems; ++i)
        table.SetColumnWidth(i + 1, kWidths[i] / bandWidth * width);
    const QFont font = mappedFont("Arial", 8);
    for (int r = 0; r < rows; ++r) {
        for (int i = 0; i < kItems; ++i)
            if (i != kStacked)
                table.Cell(2 * r + 1, i + 1).Merge(table.Cell(2 * r + 2, i + 1));
        for (int i = 0; i < kItems; ++i) {
            for (int c = 0; c < (i == kStacked ? 2 : 1); ++c) {
                WordCell cell = table.Cell(2 * r + 1 + c, i + 1);
                WordBorders borders = cell.Borders();
                for (WordBorder side : {WordBorder::Top, WordBorder::Bottom, WordBorder::Left, WordBorder::Right})
                    borders.SetVisible(side, true);
                cell.Range().SetOrientation(WordTextOrientation::Horizontal);
                const QString text = cellText(r, i, c);
                if (text.contains(QLatin1Char('^'))) {
                    for (const QChar ch : QString(text).remove(QLatin1Char('^'))) {
                        WordRange range = cell.Range();
                        range.SetStart(range.End() - 1);
                        range.SetText(QString(ch));
                        range.Font().SetSubscript(false);
                        range.Font().SetSuperscript(ch == QLatin1Char('3'));
                    }
                } else {
                    cell.Range().SetText(text);
                }
                WordFont cellFont = cell.Range().Font();
                cellFont.SetBold(false);
                cellFont.SetItalic(false);
                cellFont.SetSize(font.pointSizeF());
                cellFont.SetName(font.family());
                cellFont.SetColorIndex(1);
                cellFont.SetUnderline(false);
                cellFont.SetStrikeThrough(false);
                cell.Range().Paragraphs().SetAlignment(WordAlignment::Left);
                cell.Shading().SetBackgroundPatternColorIndex(8);
            }
        }
    }
    doc.SaveAs(path);
}

qint64 timed(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    installFontSubstitutions();
    const int rows = argc > 1 ? std::max(1, QString(argv[1]).toInt()) : 1000;
    QTemporaryDir folder;

    TableReport gridReport;
    auto* grid = new TQRGridEx(&gridReport.report);
    fillModel(*grid, rows);
    auto plain = plainReport(rows);
    qint64 ours = std::numeric_limits<qint64>::max();
    qint64 reference = ours;
    for (int run = 0; run < 3; ++run) {
        ours = std::min(ours, timed([&] {
                            grid->PrepareData();
                            gridReport.report.Prepare();
                        }));
        reference = std::min(reference, timed([&] { plain->report.Prepare(); }));
    }
    std::printf("rows %d pages %d / %d\n", rows, gridReport.report.PageCount(), plain->report.PageCount());
    std::printf("prepare %.1f ms, plain %.1f ms\n", ours / 1e6, reference / 1e6);
    std::printf("ratio qrgrid_prepare %.2f\n", double(ours) / double(reference));

    const qint64 exported = timed([&] {
        TQRMakeWord word(grid);
        word.OpenDocument();
        word.ExportGrid(grid);
        word.SaveAs(folder.filePath("tabela.rtf"));
        word.CloseDocument();
    });
    const qint64 direct = timed([&] { buildDirectly(rows, folder.filePath("wprost.rtf"), grid->Width()); });
    std::printf("export %.1f ms, direct %.1f ms\n", exported / 1e6, direct / 1e6);
    std::printf("ratio qrgrid_word %.2f\n", double(exported) / double(direct));
    return 0;
}
