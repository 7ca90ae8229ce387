#pragma once

#include "platform/report/QRText.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

class QPainter;

// Directions of a memo's text: level, upside down, reading upwards, reading downwards.
enum TTextOrient : int { POZIOM = 0, FLIP_POZIOM = 1, PION = 2, FLIP_PION = 3 };
// The drawing pass: the printer's (from Print) or the screen's (from Paint).
enum TKindDraw : int { kdPrinter = 0, kdScreen = 1 };

// A report memo with a layout of its own: it breaks its lines itself, writes them level, upside
// down or turned, indents the lines after the first by Tabulator, grows to its text on screen
// when asked, and raises and lowers the "^"/"~" marked characters of level text. Breaking and
// drawing measure in layout pixels, so preview, printer and PDF break alike.
class TQRMemoEx : public TQRMemo {
public:
    explicit TQRMemoEx(TQRBand* parent);

    std::function<void(TQRMemoEx* sender, QString& value)> OnPrint;
    int TagSE = 0;
    // Indent of every line after the first, in layout pixels.
    int Tabulator = 0;
    // The memo's own switch: the screen pass sets Height to the text's height.
    bool AutoSize = false;
    bool DebugRect = false;
    bool TextDecode = true;
    TTextOrient TextOrient = POZIOM;

    void Loaded() {}
    // The screen pass into the memo's own pixels.
    void Paint(QPainter& painter);
    void Prepare() override;
    void Print(ReportCanvas& canvas, double ofsX, double ofsY) override;

    // Draws the text into rect (page dots) on canvas.
    void PaintCanvas(ReportCanvas& canvas, const TTextOrient& orient, QRectF rect, const TKindDraw& kind);
    void CalculateWordWrap(int width, TTextOrient orient);
    void CalculateWordWrapPion(const int& length, TTextOrient orient);
    // The angle in degrees the text of orient is written at.
    static int CreateNewFont(const TTextOrient& orient);

    void FSetTabulator(int value) { Tabulator = value; }
    void FSetAutoSize(bool value) { AutoSize = value; }
    void FSetDebugRect(bool value) { DebugRect = value; }
    void FSetTextOrient(TTextOrient value) { TextOrient = value; }

    // The lines of the last break, and the text block's extent it gave, in layout pixels.
    const QStringList& BrokenLines() const { return m_brokenLines; }
    int BlockExtent() const { return m_blockExtent; }

private:
    // True when the last break had these inputs, so its lines and extent stand as they are.
    bool sameBreak(int length, TTextOrient orient);
    const QFont& pageFont() const;
    void breakLines(const TTextOrient& orient);
    void drawLevelLines(ReportCanvas& canvas, const QRectF& rect, double indent) const;
    void drawTurnedLines(ReportCanvas& canvas, const TTextOrient& orient, const QRectF& rect, double indent) const;
    void drawMarkedLine(ReportCanvas& canvas, QPointF pen, const QString& line) const;

    struct BreakInputs {
        QStringList lines;
        QFont font;
        int length;
        bool wordWrap;
        int tabulator;
        TTextOrient orient;
        bool operator==(const BreakInputs&) const = default;
    };

    QStringList m_brokenLines;
    int m_blockExtent = 20;
    std::optional<BreakInputs> m_lastBreak;
    mutable std::optional<std::pair<QFont, QFont>> m_pageFont;
};
