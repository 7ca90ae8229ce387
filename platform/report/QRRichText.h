#pragma once

#include "platform/report/QRPrintable.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QTextDocument;

// Formatted text printed at the printable's width; with AutoStretch the band grows to hold it.
// Font is the document's default font, Color its background unless Transparent.
class TQRRichText : public TQRPrintable {
public:
    explicit TQRRichText(TQRBand* parent);
    ~TQRRichText() override;

    QTextDocument* Document() { return m_document.get(); }
    void SetPlainText(const QString& text);
    QString PlainText() const;

    int NeededHeight() const override;
    void Print(ReportCanvas& canvas, double ofsX, double ofsY) override;

private:
    QString html() const;

    std::unique_ptr<QTextDocument> m_document;
};
