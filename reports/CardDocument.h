#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

class CardReport;
class TMakeDoc;
class TRData;
class TRDataPLNorma;
class TRDataRScore;
class WordTable;

// The risk-assessment card of a built card form written as a document: the same data as the
// printed card in the document's own layout, section by section. The detailed card adds the
// table of work-and-place pairs under each hazard and a few texts of its own.
class CardDocument {
public:
    CardDocument(CardReport& card, TMakeDoc& doc);

    // The whole document in memory, then written once under path.
    void Write(const QString& path);
    // The expected progress steps of one export.
    static double CountWordSteps(const CardReport& card);

    void WritePageFrame();
    void WriteTitlePage();
    void WriteMethodDescription();
    void WriteCardHead();
    void WritePositionTable();
    void WriteRequirements();
    void WriteWorkplaceTable();
    void WriteHazardList();
    void WriteHazardHeading(int k, const TRData& row);
    void WriteRiskScoreCharacteristic(const TRDataRScore& row);
    void WritePNCharacteristic(const TRDataPLNorma& row);
    void WriteProtectiveMeasures(WordTable& table, int row, const TRData& record);
    void WriteRiskScoreOccurrences(const TRData& row);
    void WritePNOccurrences(const TRData& row);
    void WriteEmployeeTable();
    void WriteApprovalTable();

private:
    void use(const QFont& font);
    void append(const QString& text, int alignment);
    WordTable addTable(int rows, int columns, bool borders, const QList<double>& widths);
    // The table of a hazard's work-and-place pairs with its header row, in 8 points.
    WordTable occurrenceTable(int pairs, const QList<double>& widths, const QStringList& header);
    void setCell(WordTable& table, int row, int column, const QString& text, bool bold = false, int alignment = -1);

    CardReport& m_card;
    TMakeDoc& m_doc;
    QFont m_font;
};

// Writes the card's document under path; 1 when no path was given, else 0.
int WriteCardDocument(CardReport& card, const QString& path);
