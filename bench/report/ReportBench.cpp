// Prepares a 1,000-row list report (a sub-detail with three memos per row) and writes it to a PDF
// file, and compares the time with writing the same rows straight to a PDF file through a
// QPdfWriter without the engine; again at 4,000 rows, the figures ending in "_4x".
// Prints "ratio prepare X" (prepare and PDF time / direct PDF time); the goal is at most 1.5.

#include "platform/report/QRPrinter.h"
#include "platform/report/QRText.h"
#include "platform/report/QuickRep.h"
#include "platform/system/Fonts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kBaseRows = 1000;
constexpr int kRuns = 5;
const int kLeft[3] = {0, 200, 450};
const int kWidth[3] = {190, 240, 260};

QString cellText(int row, int column)
{
    static const QStringList words{"praca", "spawanie", "hałas",  "źródło", "żuraw",   "łożysko", "ciężar",
                                   "pył",   "ocena",    "ryzyko", "środek", "ochrony", "gęś",     "stanowisko"};
    QString text = QString::number(row + 1) + ".";
    for (int i = 0; i < 6 + (row * 7 + column * 3) % 14; ++i)
        text += QLatin1Char(' ') + words[(row + i * (column + 2)) % words.size()];
    return text;
}

std::unique_ptr<TQuickRep> listReport(int rowCount)
{
    auto report = std::make_unique<TQuickRep>();
    report->ReportTitle = "Lista";
    auto* rows = new TQRSubDetail(report.get());
    rows->Height = 20;
    std::vector<TQRMemo*> memos;
    for (int column = 0; column < 3; ++column) {
        auto* memo = new TQRMemo(rows);
        memo->Left = kLeft[column];
        memo->Width = kWidth[column];
        memo->AutoStretch = true;
        memos.push_back(memo);
    }
    auto row = std::make_shared<int>(0);
    rows->OnNeedData = [memos, row, rowCount](TQRSubDetail*, bool& more) {
        more = *row < rowCount;
        if (!more) {
            *row = 0;
            return;
        }
        for (int column = 0; column < 3; ++column)
            memos[std::size_t(column)]->Lines = QStringList{cellText(*row, column)};
        ++*row;
    };
    return report;
}

// The same rows written by hand: measure, break pages, draw wrapped text.
qint64 writeDirectly(const QString& path, int rowCount)
{
    QElapsedTimer timer;
    timer.start();
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QPdfWriter writer(&file);
    writer.setResolution(600);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    QPainter painter(&writer);
    const QFont font = mappedFont("Arial", 10);
    painter.setFont(font);
    const QFontMetricsF metrics(font, &writer);
    const double scale = 600.0 / 96.0;
    const double pageHeight = painter.viewport().height();
    double y = 0;
    for (int row = 0; row < rowCount; ++row) {
        QRectF cells[3];
        double height = 20 * scale;
        for (int column = 0; column < 3; ++column) {
            cells[column] = metrics.boundingRect(QRectF(kLeft[column] * scale, 0, kWidth[column] * scale, 1e6),
                                                 Qt::TextWordWrap, cellText(row, column));
            height = std::max(height, cells[column].height() + 3 * scale);
        }
        if (y + height > pageHeight) {
            writer.newPage();
            y = 0;
        }
        for (int column = 0; column < 3; ++column)
            painter.drawText(QRectF(kLeft[column] * scale, y, kWidth[column] * scale, height), Qt::TextWordWrap,
                             cellText(row, column));
        y += height;
    }
    painter.end();
    return timer.nsecsElapsed();
}

qint64 prepareAndWrite(TQuickRep& report, const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    report.Prepare();
    report.QRPrinter()->WritePdf(path);
    return timer.nsecsElapsed();
}

qint64 best(const std::vector<qint64>& times)
{
    return *std::min_element(times.begin(), times.end());
}

// Both sides at one size; "at" follows each figure's name.
void benchAt(const QTemporaryDir& folder, int rowCount, const char* at)
{
    const QString ours = folder.filePath("raport.pdf");
    const QString reference = folder.filePath("bezposrednio.pdf");
    auto report = listReport(rowCount);
    prepareAndWrite(*report, ours);
    writeDirectly(reference, rowCount);
    std::vector<qint64> prepared, direct;
    for (int run = 0; run < kRuns; ++run) {
        prepared.push_back(prepareAndWrite(*report, ours));
        direct.push_back(writeDirectly(reference, rowCount));
    }
    const double prepareMs = best(prepared) / 1e6;
    const double directMs = best(direct) / 1e6;
    std::printf("rows %d pages %d\n", rowCount, report->PageCount());
    std::printf("prepare and pdf%s %.1f ms, direct pdf %.1f ms\n", at, prepareMs, directMs);
    std::printf("ratio prepare%s %.2f\n", at, prepareMs / directMs);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    installFontSubstitutions();
    QTemporaryDir folder;
    // At four times the rows too, so that growth faster than the data shows.
    benchAt(folder, kBaseRows, "");
    benchAt(folder, 4 * kBaseRows, "_4x");
    return 0;
}
