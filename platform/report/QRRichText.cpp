/*
 * Keeps formatted text in a QTextDocument and passes it on as HTML for measuring and drawing.
 * NeededHeight and Print both take it from html(), so the stretched height belongs to the same
 * text and font that are printed.
 */
#include "platform/report/QRRichText.h"

#include "platform/system/Exception.h"
#include "platform/word/RtfReader.h"

#include <QFile>
#include <QTextDocument>

#include <cmath>

TQRRichText::TQRRichText(TQRBand* parent) : TQRPrintable(parent), m_document(std::make_unique<QTextDocument>())
{
}

TQRRichText::~TQRRichText() = default;

void TQRRichText::SetPlainText(const QString& text)
{
    m_document->setPlainText(text);
}

bool TQRRichText::SetRtf(const QByteArray& rtf)
{
    if (readRtf(rtf, m_document.get()))
        return true;
    // Replaces the whole content, so nothing of a failed RTF read stays in the document.
    m_document->setPlainText(QString::fromUtf8(rtf));
    return false;
}

void TQRRichText::LoadFromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Nie można odczytać pliku %1: %2").arg(path, file.errorString()));
    SetRtf(file.readAll());
}

QString TQRRichText::PlainText() const
{
    return m_document->toPlainText();
}

QString TQRRichText::html() const
{
    // Font is a public field that can change at any time, so it is applied anew before every
    // export.
    m_document->setDefaultFont(Font);
    return m_document->toHtml();
}

int TQRRichText::NeededHeight() const
{
    // Rounded up so that the last line keeps its full height: 40.2 pixels become 41.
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
