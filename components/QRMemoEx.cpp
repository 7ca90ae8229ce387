/*
 * Lays out and draws a report memo's text in two stages: breaking turns Lines into m_brokenLines,
 * measured in layout pixels, and drawing then places those lines in page dots. The printer pass
 * and the screen pass meet in PaintCanvas, which breaks first and then draws level or turned text.
 * sameBreak lets Prepare, Print and PaintCanvas each ask for a break, since the work is repeated
 * only when an input differs from the last one. Font metrics come in dots, so widths go through
 * pixelsOf before they are compared with Width, Height or Tabulator.
 */
#include "components/QRMemoEx.h"

#include "components/TextMarkup.h"
#include "platform/report/PageDevice.h"
#include "platform/report/PageRenderer.h"

#include <QHash>
#include <QPainter>

#include <cmath>

namespace {

const QChar blank = QLatin1Char(' ');
const QChar lineFeed = QLatin1Char('\n');

// Words of the whole text, every blank and line break a separator, empty words dropped.
QStringList wordsOf(const QString& text)
{
    QString spaced = text;
    spaced.replace(QLatin1Char('\r'), blank).replace(lineFeed, blank);
    return spaced.split(blank, Qt::SkipEmptyParts);
}

bool atLineStart(const QString& work)
{
    return work.isEmpty() || work.endsWith(lineFeed);
}

void appendWord(QString& work, const QString& word)
{
    work += atLineStart(work) ? word : blank + word;
}

// An overwide word at the very start gets no line feed, so no empty line appears above it.
void putOnNewLine(QString& work, const QString& word)
{
    work += atLineStart(work) ? word : lineFeed + word;
}

// The lines of a text as a string list holds them: a final line feed ends the last line.
QStringList linesOf(const QString& work)
{
    // Splitting an empty text would give one empty line instead of none.
    if (work.isEmpty())
        return {};
    // A text of "a" and one line feed splits into "a" and an empty string, which is dropped; with
    // two feeds one empty line remains after "a".
    QStringList lines = work.split(lineFeed);
    if (work.endsWith(lineFeed))
        lines.removeLast();
    return lines;
}

// Markup characters are drawn 3 points smaller, never below 1 point. The last font made is kept:
// a font made anew is looked up in the font database again when first measured.
const QFont& reducedFont(const QFont& font)
{
    thread_local QFont normal;
    thread_local QFont reduced;
    // The size test matters on the first call, when the still default normal font can equal the
    // given one although reduced has not been made smaller yet. 12 points give 9, and 3 points
    // give 1.
    if (normal != font || reduced.pointSizeF() != std::max(1.0, font.pointSizeF() - 3)) {
        normal = font;
        reduced = font;
        reduced.setPointSizeF(std::max(1.0, font.pointSizeF() - 3));
    }
    return reduced;
}

double pixelsOf(double dots)
{
    return ReportCanvas::ToPixels(dots);
}

// The advance of a word or a character in the page font, kept for the last font: the rows of a
// table repeat the same words, and a marked line is drawn character by character.
double advanceOf(const QFont& font, const QFontMetricsF& metrics, const QString& text)
{
    thread_local QFont measured;
    thread_local QHash<QString, double> advances;
    // Widths are keyed by the text alone, so another font must empty the table; clearing also
    // bounds its size. It has to come before the lookup, as it would invalidate an iterator
    // already found.
    if (measured != font || advances.size() > 20000) {
        measured = font;
        advances.clear();
    }
    auto found = advances.constFind(text);
    if (found == advances.constEnd())
        found = advances.insert(text, metrics.horizontalAdvance(text));
    return *found;
}

} // namespace

TQRMemoEx::TQRMemoEx(TQRBand* parent) : TQRMemo(parent)
{
    // The memo's own AutoSize hides the base field of the same name, so the base one needs its
    // qualified name here.
    TQRCustomLabel::AutoSize = false;
    Width = 20;
    Height = 20;
    Lines = QStringList{QString::fromUtf8("proszę wpisać tekst")};
}

// Font resolved for the page device once: measuring a font that is not makes Qt look it up
// in the font database again on every measure.
const QFont& TQRMemoEx::pageFont() const
{
    // The pair holds the font as assigned and the one resolved for the device; the test compares
    // the assigned one. The returned reference is good until Font changes and this is called
    // again.
    if (!m_pageFont || m_pageFont->first != Font)
        m_pageFont.emplace(Font, QFont(Font, &pageDotDevice()));
    return m_pageFont->second;
}

// drawTurnedLines works out its anchors for exactly these angles, so an angle and its anchor
// formulas must change together.
int TQRMemoEx::CreateNewFont(const TTextOrient& orient)
{
    switch (orient) {
    case FLIP_POZIOM: return 180;
    case PION: return 90;
    case FLIP_PION: return 270;
    default: return 0;
    }
}

bool TQRMemoEx::sameBreak(int length, TTextOrient orient)
{
    // Whatever influences a break must be listed here, or old lines would stand after it changed.
    // A false answer has already stored the new inputs, so the caller must go on and break.
    BreakInputs inputs{Lines, Font, length, WordWrap, Tabulator, orient};
    if (m_lastBreak && *m_lastBreak == inputs)
        return true;
    m_lastBreak = std::move(inputs);
    return false;
}

// With WordWrap the whole text flows as one paragraph; without it the given lines stay apart, yet
// each is still broken where its words reach width.
void TQRMemoEx::CalculateWordWrap(int width, TTextOrient orient)
{
    if (sameBreak(width, orient))
        return;
    QString work;
    const QFontMetricsF metrics = ReportCanvas::Metrics(pageFont());
    const double blankWidth = pixelsOf(metrics.horizontalAdvance(blank));
    // running is the width used so far, a blank counted after each added word. At width 100, with
    // words of 40, blanks of 5 and no Tabulator, the sums 45 and 90 fit, 135 opens a new line, and
    // running restarts at 40.
    auto place = [&](const QString& word, double& running) {
        const double wordWidth = pixelsOf(advanceOf(pageFont(), metrics, word));
        running += wordWidth + blankWidth;
        if (running < width) {
            appendWord(work, word);
        } else {
            putOnNewLine(work, word);
            // The indent takes room on a continued line, so it counts against width from the
            // start.
            running = wordWidth + Tabulator;
        }
    };
    if (WordWrap) {
        double running = 0;
        for (const QString& word : wordsOf(Lines.join(lineFeed)))
            place(word, running);
        work = work.trimmed();
    } else {
        for (qsizetype i = 0; i < Lines.size(); ++i) {
            const QString& line = Lines.at(i);
            if (line.isEmpty()) {
                // The previous line is already closed here, so this one feed makes the empty line:
                // "a", "", "b" builds "a", two line feeds and "b".
                work += lineFeed;
                continue;
            }
            double running = 0;
            for (const QString& word : line.split(blank, Qt::SkipEmptyParts)) {
                const QString trimmed = word.trimmed();
                if (!trimmed.isEmpty())
                    place(trimmed, running);
            }
            if (i + 1 < Lines.size() && !atLineStart(work))
                work += lineFeed;
        }
    }
    m_brokenLines = linesOf(work);
    if (orient == POZIOM || orient == FLIP_POZIOM) {
        // The extent is line height times line count, an empty text counting as one line. The tiny
        // subtraction keeps floating-point noise from turning 48.0000000001 into 49.
        const double lineHeight = pixelsOf(metrics.height());
        m_blockExtent = int(std::ceil(lineHeight * std::max<qsizetype>(1, m_brokenLines.size()) - 1e-9));
    }
}

// Breaks text that runs vertically, so length is the memo's height. Without WordWrap the lines are
// taken as given, and Tabulator takes no part in the sums.
void TQRMemoEx::CalculateWordWrapPion(const int& length, TTextOrient orient)
{
    if (sameBreak(length, orient))
        return;
    if (!WordWrap) {
        m_brokenLines = Lines;
        return;
    }
    QString work;
    const QFontMetricsF metrics = ReportCanvas::Metrics(pageFont());
    const double blankWidth = pixelsOf(metrics.horizontalAdvance(blank));
    double running = 0;
    for (const QString& word : wordsOf(Lines.join(lineFeed))) {
        const double wordWidth = pixelsOf(metrics.horizontalAdvance(word));
        m_blockExtent = std::max(m_blockExtent, int(std::ceil(wordWidth + blankWidth)));
        running += wordWidth + blankWidth;
        if (running < length) {
            work += blank + word;
        } else {
            work += lineFeed + word;
            running = wordWidth;
        }
    }
    // Each word was added with a blank or line feed before it, so the separator ahead of the first
    // one is trimmed off.
    m_brokenLines = linesOf(work.trimmed());
}

void TQRMemoEx::breakLines(const TTextOrient& orient)
{
    if (orient == PION || orient == FLIP_PION)
        CalculateWordWrapPion(Height, orient);
    else
        CalculateWordWrap(Width, orient);
}

void TQRMemoEx::Prepare()
{
    CalculateWordWrap(Width, TextOrient);
}

void TQRMemoEx::Paint(QPainter& painter)
{
    // The memo is recorded on a page in dots, just as for printing, and then scaled down to
    // pixels, so both passes share one drawing path.
    ReportPage page;
    ReportCanvas canvas(page, TQRUnit::Pixels);
    PaintCanvas(canvas, TextOrient, QRectF(0, 0, ReportCanvas::FromPixels(Width), ReportCanvas::FromPixels(Height)),
                kdScreen);
    renderPage(painter, page, 1.0 / kDotsPerLayoutPixel);
}

void TQRMemoEx::Print(ReportCanvas& canvas, double ofsX, double ofsY)
{
    const QString text = Lines.join(lineFeed);
    // The handler edits a copy of the text joined by line feeds. Only a changed value is split
    // back into Lines, where it stays after printing.
    if (OnPrint) {
        QString value = text;
        OnPrint(this, value);
        if (value != text) {
            Lines = value.split(lineFeed);
            CalculateWordWrap(Width, TextOrient);
        }
    }
    PaintCanvas(canvas, TextOrient, PageRect(canvas, ofsX, ofsY), kdPrinter);
}

void TQRMemoEx::PaintCanvas(ReportCanvas& canvas, const TTextOrient& orient, QRectF rect, const TKindDraw& kind)
{
    if (!Transparent)
        canvas.FillRect(rect, Color);
    const double indent = ReportCanvas::FromPixels(Tabulator);
    // Breaking must precede the screen branch: AutoSize takes Height from the extent just found,
    // and rect is then rebuilt from that Height.
    breakLines(orient);
    if (kind == kdScreen) {
        if (AutoSize)
            Height = m_blockExtent;
        rect = QRectF(0, 0, ReportCanvas::FromPixels(Width), ReportCanvas::FromPixels(Height));
    }
    if (DebugRect)
        canvas.Rectangle(rect, QColor(), PagePen{});
    if (orient == POZIOM)
        drawLevelLines(canvas, rect, indent);
    else
        drawTurnedLines(canvas, orient, rect, indent);
}

// Right-aligned lines end at the right edge, those after the first an indent short of it; centred
// lines ignore the indent. With an alignment other than these three nothing is drawn.
void TQRMemoEx::drawLevelLines(ReportCanvas& canvas, const QRectF& rect, double indent) const
{
    const QFontMetricsF metrics = ReportCanvas::Metrics(pageFont());
    for (qsizetype i = 0; i < m_brokenLines.size(); ++i) {
        const QString& line = m_brokenLines.at(i);
        const double later = i > 0 ? indent : 0;
        auto room = [&] { return rect.width() - metrics.horizontalAdvance(line); };
        double left = rect.left();
        switch (Alignment) {
        case taLeftJustify: left += later; break;
        case taRightJustify: left += room() - later; break;
        case taCenter: left += std::trunc(room() / 2); break;
        default: return;
        }
        const QPointF pen(left, rect.top() + metrics.height() * double(i));
        if (TextDecode && hasTextMarkup(line))
            drawMarkedLine(canvas, pen, line);
        else
            canvas.TextOut(pen, line, pageFont(), FontColor);
    }
}

// Each line is written whole at its anchor, the start of the line at its top edge in the text's
// own direction; markers are not read in turned text.
void TQRMemoEx::drawTurnedLines(ReportCanvas& canvas, const TTextOrient& orient, const QRectF& rect,
                                double indent) const
{
    const QFontMetricsF metrics = ReportCanvas::Metrics(pageFont());
    const double lineHeight = metrics.height();
    const double count = double(m_brokenLines.size());
    const double W = rect.width();
    const double H = rect.height();
    for (qsizetype i = 0; i < m_brokenLines.size(); ++i) {
        const QString& line = m_brokenLines.at(i);
        const double length = metrics.horizontalAdvance(line);
        const double later = i > 0 ? indent : 0;
        const double step = lineHeight * double(i);
        QPointF anchor;
        // Upside-down text runs leftwards from its anchor, and its lines stack upwards from the
        // bottom. With W 100 and length 30, left alignment anchors 70 short of the right edge, so
        // the line ends exactly at the left edge.
        if (orient == FLIP_POZIOM) {
            const double y = rect.bottom() - step;
            switch (Alignment) {
            case taLeftJustify: anchor = {rect.right() - (W - length) + later, y}; break;
            case taRightJustify: anchor = {rect.right() - later, y}; break;
            case taCenter: anchor = {rect.right() - std::trunc((W - length) / 2), y}; break;
            default: return;
            }
        } else if (orient == PION) {
            // Text reading upwards runs from its anchor towards the top, and each further line
            // stands one line height to the right.
            switch (Alignment) {
            case taLeftJustify: anchor = {rect.left() + step, rect.bottom() - (H - length) + later}; break;
            case taRightJustify: anchor = {rect.left() + step + indent, rect.bottom() - later}; break;
            case taCenter: anchor = {rect.left() + step, rect.bottom() - std::trunc((H - length) / 2)}; break;
            default: return;
            }
        } else {
            const double x = rect.left() + lineHeight * (count - double(i));
            switch (Alignment) {
            case taLeftJustify: anchor = {x, rect.top() + (H - length) - later}; break;
            case taRightJustify: anchor = {x, rect.top() + later}; break;
            case taCenter: anchor = {x, rect.top() + std::trunc((H - length) / 2)}; break;
            default: return;
            }
        }
        canvas.TextOut(anchor, line, pageFont(), FontColor, CreateNewFont(orient));
    }
}

// Raised characters stand higher by half the normal height less half the reduced one, lowered
// ones lower by a third of the normal height; every drawn character advances the pen by its
// normal width.
void TQRMemoEx::drawMarkedLine(ReportCanvas& canvas, QPointF pen, const QString& line) const
{
    const QFontMetricsF metrics = ReportCanvas::Metrics(pageFont());
    const QFont& reduced = reducedFont(pageFont());
    const double normalHeight = pixelsOf(metrics.height());
    const double reducedHeight = pixelsOf(ReportCanvas::Metrics(reduced).height());
    // Both shifts are truncated to whole layout pixels and then turned back into dots. Heights of
    // 16 and 11 raise by 8 - 5 = 3 pixels and lower by 5.
    const double raise = ReportCanvas::FromPixels(std::trunc(normalHeight / 2) - std::trunc(reducedHeight / 2));
    const double lower = ReportCanvas::FromPixels(std::trunc(normalHeight / 3));
    for (const MarkupCharacter& marked : classifyMarkup(line)) {
        const QString character(marked.character);
        switch (marked.role) {
        // Skipping before the pen moves leaves no gap where a marker stood.
        case MarkupRole::Hidden: continue;
        case MarkupRole::Normal: canvas.TextOut(pen, character, pageFont(), FontColor); break;
        case MarkupRole::Raised: canvas.TextOut(pen - QPointF(0, raise), character, reduced, FontColor); break;
        case MarkupRole::Lowered: canvas.TextOut(pen + QPointF(0, lower), character, reduced, FontColor); break;
        }
        pen.rx() += advanceOf(pageFont(), metrics, character);
    }
}
