#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextFormat>
#include <QTextListFormat>

#include <utility>

// Pieces of RTF shared by the rich-text writer and the document writer: the font, colour and
// list tables that the body refers to, and the control words of character, paragraph and cell
// formats. Text goes out as \uN with a code page 1250 fallback, so readers of either kind
// get the Polish letters.
// Lengths handed to it count twipsPerLength twips each: points for the document writer's model,
// QTextDocument's own units for a rich text.
class RtfEmitter {
public:
    RtfEmitter(const QString& defaultFamily, double defaultPointSize, double twipsPerLength);

    // Each writes its words onto the end of out, so a long body is never built from pieces.
    static void appendText(QByteArray& out, const QString& text);
    void appendCharFormat(QByteArray& out, const QTextCharFormat& format);
    // A run's group: its format, then its text.
    void appendRun(QByteArray& out, const QTextCharFormat& format, const QString& text);
    // A paragraph or cell mark's group in its format, ending the line.
    void appendMark(QByteArray& out, const QTextCharFormat& format, const char* mark);
    void appendParagraphFormat(QByteArray& out, const QTextBlockFormat& format, bool inTable);
    // A list paragraph's reference to its list. Its left indent is the paragraph's margin plus
    // the list's own indent, as the editor lays it out; a paragraph without a first-line indent
    // gets the hanging indent that puts the bullet left of the text.
    QByteArray listReference(const QTextBlockFormat& format, int listKey, QTextListFormat::Style style, int indent);

    struct Cell {
        double right = 0;                           // from the row's left edge
        bool borders[4] = {true, true, true, true}; // top, left, bottom, right
        double borderWidth = 0.5;
        QColor borderColor;        // invalid: automatic
        bool doubleBorder = false; // borderWidth then holds both lines and the gap
        QColor shading;
        int verticalMerge = 0; // 1 first, 2 continued
        int direction = 0;
    };
    void appendCellDefinition(QByteArray& out, const Cell& cell);
    void appendRowStart(QByteArray& out, double left) const;

    // The whole file around body; sectionFormat goes before the first paragraph.
    QByteArray document(const QByteArray& body, const QByteArray& sectionFormat = {}) const;

    int colorIndex(const QColor& color);

private:
    // The words written for the last few formats of one kind: a document's runs, paragraphs and
    // cells come in a few formats, and comparing one costs far less than reading it again.
    template <typename Format>
    class KeptWords {
    public:
        template <typename Same, typename Write>
        const QByteArray& of(const Format& format, Same same, Write write)
        {
            for (const Kept& kept : m_kept)
                if (same(kept.format, format))
                    return kept.words;
            QByteArray words;
            write(words);
            if (m_kept.size() == kKept)
                m_kept.removeFirst();
            m_kept.append(Kept{format, words});
            return m_kept.last().words;
        }

    private:
        static constexpr int kKept = 16;
        struct Kept {
            Format format;
            QByteArray words;
        };
        QList<Kept> m_kept;
    };
    const QByteArray& charFormatWords(const QTextCharFormat& format);
    void writeCharFormat(QByteArray& out, const QTextCharFormat& format);
    void writeParagraphFormat(QByteArray& out, const QTextBlockFormat& format, bool inTable) const;
    void writeCellLook(QByteArray& out, const Cell& cell);
    int fontIndex(const QString& family);
    int twipsOf(double length) const;

    QString m_defaultFamily;
    double m_defaultSize;
    double m_twipsPerLength;
    QList<QString> m_fonts;
    QList<QColor> m_colors;
    struct List {
        int key;
        QTextListFormat::Style style;
    };
    QList<List> m_lists;
    KeptWords<QTextCharFormat> m_charFormats;
    KeptWords<std::pair<QTextBlockFormat, bool>> m_paragraphFormats; // with whether in a table
    KeptWords<Cell> m_cellLooks;
};

int twips(double points);
