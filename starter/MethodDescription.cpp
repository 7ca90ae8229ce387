/*
 * Builds a short Polish text on the Risk Score method in memory and saves it as RTF. Description
 * appends formatted paragraphs to a QTextDocument through one cursor, so the text stands in the
 * order of the calls. The scales and bands are read from the RiskScoreScale tables, while the
 * introduction and the closing note are fixed text. writeRiskScoreDescription puts the parts
 * together, then writes the finished bytes to the path or throws.
 */
#include "starter/MethodDescription.h"
#include "data/RiskScoreScale.h"
#include "platform/system/Exception.h"
#include "platform/word/RtfWriter.h"

#include <QFile>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextDocument>

namespace {

using namespace RiskScoreScale;

// Factors as a Polish document writes them: "0,5".
QString factor(double value)
{
    // QString::number writes a dot whatever the locale and drops trailing zeros, so 0.5 becomes
    // "0,5" and 6.0 becomes "6".
    return QString::number(value).replace('.', ',');
}

class Description {
public:
    Description() : m_cursor(&m_document) { m_document.setDefaultFont(QFont("Arial", 10)); }

    void title(const QString& text)
    {
        // A new document already holds one empty block, and the title formats that block instead
        // of inserting another. It therefore has to come first: called later, it would restyle the
        // paragraph under the cursor and run on from its text.
        QTextBlockFormat block;
        block.setAlignment(Qt::AlignHCenter);
        block.setTopMargin(6);
        block.setBottomMargin(6);
        QTextCharFormat chars;
        chars.setFontWeight(QFont::Bold);
        chars.setFontPointSize(14);
        m_cursor.setBlockFormat(block);
        m_cursor.insertText(text, chars);
    }

    void heading(const QString& text) { paragraph(text, true, 6); }
    void line(const QString& text) { paragraph(text, false, 0); }

    QByteArray rtf() const { return writeRtf(m_document); }

private:
    void paragraph(const QString& text, bool bold, int top)
    {
        QTextBlockFormat block;
        block.setTopMargin(top);
        block.setBottomMargin(3);
        QTextCharFormat chars;
        chars.setFontWeight(bold ? QFont::Bold : QFont::Normal);
        chars.setFontPointSize(10);
        // The block is inserted before the text, so each call ends the previous paragraph and
        // starts its own.
        m_cursor.insertBlock(block, chars);
        m_cursor.insertText(text, chars);
    }

    // The document must stay declared before the cursor, because members are built in this order
    // and the cursor is constructed on the document.
    QTextDocument m_document;
    QTextCursor m_cursor;
};

void writeScales(Description& d)
{
    d.heading("Skutki (S)");
    for (const ConsequenceStep& step : consequences())
        d.line(QString::number(step.score) + " – " + listedWord(step.people)
               + "; straty materialne: " + listedWord(step.money));
    d.heading("Ekspozycja (E)");
    for (const ExposureStep& step : exposures())
        d.line(factor(step.factor) + " – " + QString::fromUtf8(step.word));
    d.heading("Prawdopodobieństwo (P)");
    for (const ProbabilityStep& step : probabilities())
        d.line(factor(step.factor) + " – " + QString::fromUtf8(step.word));
}

void writeBands(Description& d)
{
    d.heading("Kategorie ryzyka");
    for (const RiskBand& band : bands())
        d.line("R " + rangeText(band) + " – ryzyko " + QString::fromUtf8(band.level)
               + ". Zalecenie: " + QString::fromUtf8(band.recommendation) + ".");
}

} // namespace

void writeRiskScoreDescription(const QString& path)
{
    Description d;
    d.title("Opis metody Risk Score");
    d.line("Metoda Risk Score szacuje ryzyko zawodowe jako iloczyn trzech parametrów: skutków zagrożenia (S), "
           "ekspozycji pracownika na zagrożenie (E) i prawdopodobieństwa wystąpienia zdarzenia (P):");
    d.line("R = S × E × P");
    d.line("Skutki S są większą z dwóch ocen: skutków dla pracownika i strat materialnych. Gdy występuje "
           "dodatkowy czynnik zwiększający zagrożenie (kobieta w ciąży, nieletni, niepełnosprawny), wartość "
           "ryzyka się podwaja. Dla stanowiska ekspozycję wyznacza udział czasu pracy, w którym pracownik "
           "jest narażony na zagrożenie, z udziałów poszczególnych prac i miejsc.");
    writeScales(d);
    writeBands(d);
    d.line("Ryzyko jest akceptowalne, gdy jego wartość nie przekracza przyjętego w zakładzie progu "
           "akceptowalności (domyślnie 70; ryzyko równe progowi jest akceptowalne). Dla ryzyka "
           "nieakceptowalnego należy zaplanować i wdrożyć działania korygujące.");
    // QSaveFile collects the output in a temporary file and puts it in place only on commit, so a
    // failed write leaves an earlier description at this path as it was.
    QSaveFile file(path);
    // The checks run from left to right and stop at the first failure. An RTF result of zero bytes
    // also counts as a failure and is not committed.
    if (!file.open(QIODevice::WriteOnly) || file.write(d.rtf()) <= 0 || !file.commit())
        throw Exception("Nie można zapisać opisu metody " + path);
}
