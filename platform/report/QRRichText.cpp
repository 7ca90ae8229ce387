#include "platform/report/QRRichText.h"

#include <QTextDocument>

#include <cmath>

TQRRichText::TQRRichText(TQRBand* parent)
    : TQRPrintable(parent)
    , m_document(std::make_unique<QTextDocument>())
{
}

TQRRichText::~TQRRichText() = default;

void TQRRichText::SetPlainText(const QString& text)
{
    m_document->setPlainText(text);
}

QString TQRRichText::PlainText() const
{
    return m_document->toPlainText();
}

QString TQRRichText::html() const
{
    m_document->setDefaultFont(Font);
    return m_document->toHtml();
}

int TQRRichText::NeededHeight() const
{
    return int(std::ceil(ReportCanvas::ToPixels(richTextHeight(html(), ReportCanvas::FromPixels(Width)))));
}

void TQRRichText::Print(ReportCanvas& canvas, double ofsX, double ofsY)
{
    const QRectF rect = PageRect(canvas, ofsX, ofsY);
    PrintBackground(canvas, rect);
    if (!m_document->isEmpty())
        canvas.RichText(rect, html());
    PrintFrame(canvas, rect);
}
