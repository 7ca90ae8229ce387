#pragma once

#include "components/QRWaitExport.h"
#include "platform/word/WordDocument.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class TQRCellEx;
class TQRGridEx;
class TQRInCell;
class TQRItemEx;
class TQRPrintable;
class TQRRowItem;

// The font argument of the writer's texts: a face and its colour, as a label prints them.
struct TQRTextFont {
    QFont Font;
    QColor Color = Qt::black;

    static TQRTextFont of(const TQRPrintable& printable);
};

// While a table row is built: the document cell holding an item's last stacked cell, the first
// and last spare cells under it, and that last model cell.
struct TQRParCell {
    WordCell Last;
    WordCell FirstSpare;
    WordCell LastSpare;
    const TQRCellEx* LastCell = nullptr;
};

// Writes a printed list report into a word-processor document: the report's orientation, texts
// in the page header, footer and body, page numbers, and every report table with its widths,
// stacked and split cells, fonts, alignments, colours, frame lines, text directions and
// raised and lowered characters. A wait window shows the progress meanwhile.
// Alignments are 0 left, 1 right, 2 centre. A writer call that fails closes the document and
// lets the error through; SaveAs answers 0 only for a file written.
class TQRMakeWord {
public:
    explicit TQRMakeWord(TQRGridEx* owner);
    ~TQRMakeWord();
    TQRMakeWord(const TQRMakeWord&) = delete;
    TQRMakeWord& operator=(const TQRMakeWord&) = delete;

    // Opens a new document with the owner's page setup; the document is then ready.
    void OpenDocument();
    bool WordAvailable() const { return m_wordAvailable; }
    bool DocumentReady() const { return m_documentReady; }

    // 0 body, 1 page footer, 2 page header.
    void SetSeekView(int mode);
    int SeekMode() const { return m_mode; }
    void AddHeaderFooterText(const QString& text, int alignment, const std::optional<TQRTextFont>& font,
                             const QColor& color);
    void AddPageNumbers(int alignment, bool firstPage);
    void AddText(const QString& text, int alignment, const std::optional<TQRTextFont>& font, const QColor& color);
    void ExportGrid(TQRGridEx* grid);
    // A ".doc" name is saved as ".rtf". When no file could be written the document and the wait
    // window close, the table count stays and Exception names the file.
    int SaveAs(const QString& fileName);
    void CloseDocument();

    static int CountGridItems(const TQRGridEx* grid);
    // Word's colour index of a colour; defaultIndex for colours the index has no place for.
    static int ColorToWord(const QColor& color, int defaultIndex);
    void WriteCell(WordCell cell, const TQRInCell& piece);

    // Tables written into the document since it was opened or last saved.
    int TableCount() const { return m_tableCount; }
    WordDocument* Document() const { return m_document.get(); }
    TQRWaitExport* WaitWindow() const { return m_wait; }

private:
    void PageSetup();
    void MakeTable(TQRGridEx* grid);
    void showWait();
    void showReportTitle();
    template <typename Step>
    void closingOnFailure(Step step);

    struct TableContext;
    void writeRow(TableContext& table, int rowNumber, const TQRRowItem& row, WordCell start);
    void writeItem(TableContext& table, int rowNumber, int itemIndex, const TQRItemEx& item, int stackRows,
                   WordCell itemCell, std::vector<TQRParCell>& spares);
    void writePieces(TableContext& table, WordCell cell, const TQRCellEx& modelCell);
    void setPieceWidths(TableContext& table, WordCell cell, const TQRCellEx& modelCell);
    void mergeSpare(TableContext& table, const TQRParCell& spare);

    std::unique_ptr<WordDocument> m_document;
    int m_mode = 0;
    int m_tableCount = 0;
    TQRGridEx* m_owner = nullptr;
    bool m_wordAvailable = false;
    bool m_documentReady = false;
    QPointer<TQRWaitExport> m_wait;
};
