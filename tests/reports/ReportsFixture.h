#pragma once

#include "platform/report/QRPrinter.h"
#include "platform/report/QRText.h"
#include "platform/report/QuickRep.h"
#include "tests/data/DataFixture.h"
#include "tests/support/GuiTesting.h"
#include "tests/support/QtPrinters.h"

#include <QWidget>

#include <memory>

// The texts of a page in drawing order.
inline QStringList pageTexts(const ReportPage& page)
{
    QStringList texts;
    for (const PagePrimitive& primitive : page.primitives) {
        if (const auto* text = std::get_if<TextPrimitive>(&primitive))
            texts.append(text->text);
    }
    return texts;
}

// Writes the report's pages to a PDF beside the test program, for looking at.
inline void writeSample(const TQuickRep& report, const QString& name)
{
    report.QRPrinter()->WritePdf(QStringLiteral(RISK_TEST_OUTPUT) + QLatin1Char('/') + name + QStringLiteral(".pdf"));
}

// A report of rows lines, one label each, with about forty rows to a page.
inline std::unique_ptr<TQuickRep> linesReport(int rows, const QString& title = QStringLiteral("Lista próbna"))
{
    auto report = std::make_unique<TQuickRep>();
    report->ReportTitle = title;
    auto* detail = new TQRBand(report.get(), rbDetail);
    detail->Height = 24;
    auto* label = new TQRLabel(detail, QStringLiteral("Wiersz"));
    label->Width = 300;
    auto row = std::make_shared<int>(0);
    report->OnNeedData = [rows, row, label](TQuickRep*, bool& more) {
        more = *row < rows;
        if (more)
            label->Caption = QStringLiteral("Wiersz zażółć %1").arg(++*row);
        else
            *row = 0;
    };
    return report;
}

// A data fixture with an owner window shown, as a printing window would be.
class WindowFixture : public DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        owner = std::make_unique<QWidget>();
        owner->setObjectName(QStringLiteral("ViewProba"));
        owner->resize(900, 700);
        gui_testing::showWindow(owner.get());
    }
    void TearDown() override
    {
        owner.reset();
        gui_testing::processEvents();
        DataFixture::TearDown();
    }

    std::unique_ptr<QWidget> owner;
};
