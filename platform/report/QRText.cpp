/*
 * Lays out and draws the text of labels, memos and system data. A subclass supplies its string
 * through PrintText, PrintedLines breaks it into lines and keeps the result, and both NeededHeight
 * and Print work from those lines, so a stretched height fits what is drawn. Print settles the
 * rectangle first, then draws the lines level or turned between background and frame. Text is
 * measured in page dots, while heights are returned in layout pixels.
 */
#include "platform/report/QRText.h"

#include "platform/report/QuickRep.h"
#include "platform/system/DateTime.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

// Fills each line as far as it goes. With a width of 100, a blank of 5 and words of 40, 50 and 30,
// the first two share a line (95) and the third would make 130, so it starts the next. Runs of
// blanks shrink to one and leading blanks vanish.
void breakParagraph(const QString& paragraph, const QFontMetricsF& metrics, double width, QStringList& lines)
{
    const double blank = metrics.horizontalAdvance(QLatin1Char(' '));
    QString line;
    double lineWidth = 0;
    for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const double wordWidth = metrics.horizontalAdvance(word);
        if (line.isEmpty()) {
            line = word;
            lineWidth = wordWidth;
        } else if (lineWidth + blank + wordWidth <= width) {
            line += QLatin1Char(' ') + word;
            lineWidth += blank + wordWidth;
        } else {
            lines.append(line);
            line = word;
            lineWidth = wordWidth;
        }
    }
    // Appended even when empty, so a blank paragraph keeps its line.
    lines.append(line);
}

} // namespace

QStringList breakTextLines(const QString& text, const QFont& font, double width, bool wordWrap)
{
    QStringList lines;
    // Empty text has no lines and needs no height, whereas a lone line feed gives two empty lines.
    if (text.isEmpty())
        return lines;
    const QFontMetricsF metrics = ReportCanvas::Metrics(font);
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QString clean = paragraph;
        clean.remove(QLatin1Char('\r'));
        if (wordWrap)
            breakParagraph(clean, metrics, width, lines);
        else
            lines.append(clean);
    }
    return lines;
}

int linesHeight(qsizetype count, const QFont& font)
{
    const double lineHeight = ReportCanvas::Metrics(font).height();
    // The total is rounded up once and not line by line: three lines of 13.4 pixels make 40.2 and
    // so 41, not 42.
    return int(std::ceil(ReportCanvas::ToPixels(lineHeight * double(count))));
}

TQRCustomLabel::TQRCustomLabel(TQRBand* parent) : TQRPrintable(parent)
{
}

QStringList TQRCustomLabel::PrintedLines() const
{
    const QString text = PrintText();
    // Turned text runs along the height, so that is its line length; it is not wrapped, though,
    // and breaks only at line feeds.
    const double width = ReportCanvas::FromPixels(turned() ? Height : Width);
    const bool wrap = WordWrap && !turned();
    // The inputs are public fields without setters, so they are compared on every call. PrintText
    // is also asked each time, which keeps page numbers and times current.
    if (m_cache.width != width || m_cache.wordWrap != wrap || m_cache.font != Font || m_cache.text != text) {
        m_cache.lines = breakTextLines(text, Font, width, wrap);
        m_cache.text = text;
        m_cache.font = Font;
        m_cache.width = width;
        m_cache.wordWrap = wrap;
    }
    return m_cache.lines;
}

int TQRCustomLabel::NeededHeight() const
{
    // Lines of turned text stack sideways, so more of them do not ask for more height.
    if (turned())
        return Height;
    return linesHeight(PrintedLines().size(), Font);
}

double TQRCustomLabel::autoSizedWidth(const QStringList& lines) const
{
    const QFontMetricsF metrics = ReportCanvas::Metrics(Font);
    double widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

void TQRCustomLabel::Print(ReportCanvas& canvas, double ofsX, double ofsY)
{
    const QStringList lines = PrintedLines();
    QRectF rect = PageRect(canvas, ofsX, ofsY);
    if (AutoSize && !WordWrap && !turned()) {
        const double width = autoSizedWidth(lines);
        // In a rectangle from 100 to 300, text 80 wide takes 220 to 300 when right-justified, 160
        // to 240 when centred and 100 to 180 otherwise. This comes before the background, so that
        // background and frame follow the text.
        if (Alignment == taRightJustify)
            rect.setLeft(rect.right() - width);
        else if (Alignment == taCenter)
            rect.setLeft(rect.center().x() - width / 2);
        rect.setWidth(width);
    }
    PrintBackground(canvas, rect);
    // An angle of 180 does not count as turned(): its lines run along the width and may wrap, and
    // only the drawing differs.
    if (turned() || Angle == 180)
        printTurned(canvas, rect, lines);
    else
        printLevel(canvas, rect, lines);
    PrintFrame(canvas, rect);
}

void TQRCustomLabel::printLevel(ReportCanvas& canvas, const QRectF& rect, const QStringList& lines) const
{
    const QFontMetricsF metrics = ReportCanvas::Metrics(Font);
    double top = rect.top();
    for (const QString& line : lines) {
        double left = rect.left();
        if (Alignment != taLeftJustify) {
            const double room = rect.width() - metrics.horizontalAdvance(line);
            // A line wider than the rectangle has negative room and starts left of its edge.
            left += Alignment == taRightJustify ? room : room / 2;
        }
        canvas.TextOut(QPointF(left, top), line, Font, FontColor);
        top += metrics.height();
    }
}

// Turned text runs along the rectangle's height (90, 270) or upside down (180); lines stack
// across it in the direction the turned text's "down" points.
void TQRCustomLabel::printTurned(ReportCanvas& canvas, const QRectF& rect, const QStringList& lines) const
{
    const QFontMetricsF metrics = ReportCanvas::Metrics(Font);
    const double length = Angle == 180 ? rect.width() : rect.height();
    for (int i = 0; i < lines.size(); ++i) {
        const double step = metrics.height() * i;
        const double room = length - metrics.horizontalAdvance(lines[i]);
        // Alignment is seen from the turned text's own reading direction. At 180, right-justified
        // text 50 wide in a width of 200 is shifted by 150 from the right edge and ends at the
        // left one.
        const double shift = Alignment == taLeftJustify ? 0 : (Alignment == taRightJustify ? room : room / 2);
        QPointF anchor;
        // The anchor is the corner where the unturned text would have its top left: bottom left at
        // 90, top right at 270 and bottom right at 180.
        if (Angle == 90)
            anchor = QPointF(rect.left() + step, rect.bottom() - shift);
        else if (Angle == 270)
            anchor = QPointF(rect.right() - step, rect.top() + shift);
        else
            anchor = QPointF(rect.right() - shift, rect.bottom() - step);
        canvas.TextOut(anchor, lines[i], Font, FontColor, Angle);
    }
}

TQRLabel::TQRLabel(TQRBand* parent, const QString& caption) : TQRCustomLabel(parent), Caption(caption)
{
    // Print applies this only while WordWrap is off; with wrapping on, Width counts again.
    AutoSize = true;
}

TQRMemo::TQRMemo(TQRBand* parent) : TQRCustomLabel(parent)
{
    WordWrap = true;
}

TQRSysData::TQRSysData(TQRBand* parent, TQRSysDataType data) : TQRCustomLabel(parent), Data(data)
{
    AutoSize = true;
}

QString TQRSysData::PrintText() const
{
    const TQuickRep* report = ParentReport();
    // The program's own locale, Polish whatever the desktop's.
    const QLocale locale;
    switch (Data) {
    case qrsPageNumber: return Text + QString::number(report ? report->PageNumber() : 0);
    case qrsDate: return Text + shortDateText(QDate::currentDate(), locale);
    case qrsTime: return Text + locale.toString(QTime::currentTime(), QLocale::ShortFormat);
    case qrsDateTime: {
        // One reading of the clock serves both parts, so date and time cannot fall on different
        // sides of midnight.
        const QDateTime now = QDateTime::currentDateTime();
        return Text + shortDateText(now.date(), locale) + QLatin1Char(' ')
            + locale.toString(now.time(), QLocale::ShortFormat);
    }
    case qrsReportTitle: return Text + (report ? report->ReportTitle : QString());
    }
    // Reached when Data holds a value outside the enumeration; then the leading text prints alone.
    return Text;
}
