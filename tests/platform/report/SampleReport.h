/*
 * Builds a report that is ready for Prepare() but not yet prepared: page header, title with mixed
 * texts, a sub-detail fed by a handler, and a page footer with the page number. The caller owns
 * the result, and the handler keeps its own row counter, so the report can be prepared more than
 * once.
 */
#pragma once

#include "platform/report/QRRichText.h"
#include "platform/report/QRShape.h"
#include "platform/report/QRText.h"
#include "platform/report/QuickRep.h"

#include <memory>

// A small report with every kind of primitive and Polish letters, for the page-file, PDF and
// preview tests.
inline std::unique_ptr<TQuickRep> sampleReport(int rows = 60)
{
    // The default of 60 rows takes 60 * 25 = 1500 pixels, more than an A4 page of about 1123
    // holds, so the sample runs over a page break.
    auto report = std::make_unique<TQuickRep>();
    report->ReportTitle = "Zażółć gęślą jaźń";
    auto* header = new TQRBand(report.get(), rbPageHeader);
    header->Height = 30;
    new TQRLabel(header, "Data wydruku : 2024-03-05 ");
    auto* title = new TQRBand(report.get(), rbTitle);
    title->Height = 60;
    auto* caption = new TQRLabel(title, "Charakterystyka profilu pracy lub stanowiska");
    caption->Font.setPointSize(14);
    caption->Font.setBold(true);
    auto* rich = new TQRRichText(title);
    rich->Top = 30;
    rich->Width = 400;
    rich->AutoStretch = true;
    rich->SetPlainText("Wymagania dotyczące stanowiska pracy: łączność, źródła światła.");
    auto* turned = new TQRLabel(title, "Pion");
    turned->Left = 600;
    turned->Angle = 90;
    turned->AutoSize = false;
    turned->Height = 50;

    auto* detail = new TQRSubDetail(report.get());
    detail->Height = 25;
    auto* cell = new TQRShape(detail);
    cell->Width = 600;
    // As high as the band, so the boxes of consecutive rows meet without a gap.
    cell->Height = 25;
    cell->BrushColor = QColor(240, 240, 240);
    auto* text = new TQRLabel(detail);
    text->Left = 4;
    text->Top = 4;
    auto image = new TQRImage(detail);
    image->Left = 620;
    image->Picture = QImage(8, 8, QImage::Format_RGB32);
    // A QImage made from a size and format starts with undefined pixels; filling it makes the
    // output repeatable.
    image->Picture.fill(Qt::darkGreen);
    auto index = std::make_shared<int>(0);
    // Captures by value because it runs after this function has returned. The refusing call resets
    // the counter for the next Prepare().
    detail->OnNeedData = [text, index, rows](TQRSubDetail*, bool& more) {
        more = *index < rows;
        if (more)
            text->Caption = QString("%1. Prace spawalnicze — źdźbło, łódź, gęś").arg(++*index);
        else
            *index = 0;
    };
    auto* footer = new TQRBand(report.get(), rbPageFooter);
    footer->Height = 40;
    new TQRLabel(footer, "Strona :");
    auto* page = new TQRSysData(footer, qrsPageNumber);
    page->Top = 17;
    return report;
}
