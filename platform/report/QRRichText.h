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
    // Reads RTF into the document; what is not RTF at all is kept as plain text and gives false.
    bool SetRtf(const QByteArray& rtf);
    // Reads an RTF file; throws Exception naming the file when it cannot be read.
    void LoadFromFile(const QString& path);
    QString PlainText() const;

    int NeededHeight() const override;
    void Print(ReportCanvas& canvas, double ofsX, double ofsY) override;

private:
    QString html() const;

    std::unique_ptr<QTextDocument> m_document;
};
