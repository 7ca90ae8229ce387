#pragma once

#include "platform/report/QRPrintable.h"

#include <QStringList>

// Lines of text broken to fit width page dots: paragraphs at line feeds, then, with wordWrap,
// at blanks; a word wider than the width keeps a line of its own and is never split.
QStringList breakTextLines(const QString& text, const QFont& font, double width, bool wordWrap);

// Layout pixels that count lines of font take, stacked as labels and memos print them.
int linesHeight(qsizetype count, const QFont& font);

// Common text layout of labels, memos and system data.
class TQRCustomLabel : public TQRPrintable {
public:
    explicit TQRCustomLabel(TQRBand* parent);

    TAlignment Alignment = taLeftJustify;
    bool WordWrap = false;
    // The width follows the text (without word wrap); the edge named by Alignment stays put.
    bool AutoSize = false;
    // 0, 90 (reading upwards), 180 or 270 (reading downwards) degrees.
    int Angle = 0;

    int NeededHeight() const override;
    void Print(ReportCanvas& canvas, double ofsX, double ofsY) override;

    // The lines as they print now, broken for the printable's width.
    QStringList PrintedLines() const;

protected:
    virtual QString PrintText() const = 0;

private:
    bool turned() const { return Angle == 90 || Angle == 270; }
    double autoSizedWidth(const QStringList& lines) const;
    void printTurned(ReportCanvas& canvas, const QRectF& rect, const QStringList& lines) const;
    void printLevel(ReportCanvas& canvas, const QRectF& rect, const QStringList& lines) const;

    struct Cache {
        QString text;
        QFont font;
        double width = -1;
        bool wordWrap = false;
        QStringList lines;
    };
    mutable Cache m_cache;
};

class TQRLabel : public TQRCustomLabel {
public:
    explicit TQRLabel(TQRBand* parent, const QString& caption = QString());
    QString Caption;

protected:
    QString PrintText() const override { return Caption; }
};

// A block of text lines set in code; with AutoStretch it grows its band to hold them.
class TQRMemo : public TQRCustomLabel {
public:
    explicit TQRMemo(TQRBand* parent);
    QStringList Lines;

protected:
    QString PrintText() const override { return Lines.join(QLatin1Char('\n')); }
};

enum TQRSysDataType { qrsPageNumber, qrsDate, qrsTime, qrsDateTime, qrsReportTitle };

// Text taken from the report while it prints: page number, today's date and time, the title.
class TQRSysData : public TQRCustomLabel {
public:
    explicit TQRSysData(TQRBand* parent, TQRSysDataType data = qrsPageNumber);
    TQRSysDataType Data;
    QString Text; // printed before the value

protected:
    QString PrintText() const override;
};
