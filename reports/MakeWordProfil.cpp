// The profile characteristic as a word-processor document, rebuilt from the prepared report.
#include "reports/RaportCharProf.h"

#include "data/NazwaOpis.h"
#include "data/Options.h"
#include "data/RiskStore.h"
#include "platform/report/QRRichText.h"
#include "platform/report/QRText.h"
#include "platform/word/WordDocument.h"
#include "reports/MakeWordDoc.h"

#include <algorithm>

namespace {

// Report fonts carry the face installed here; the document names the face it was designed in.
QFont documentFont(const QFont& font)
{
    // Works on a copy, so the report's own font keeps its face; weight, slant and size carry over.
    QFont document(font);
    document.setFamily(QStringLiteral("Arial"));
    // Converts a pixel-sized font as 16 px to 12 pt. The pixel size is read from the original,
    // which this function leaves unchanged.
    if (document.pointSizeF() <= 0)
        document.setPointSizeF(font.pixelSize() * 0.75);
    return document;
}

// Writes the report from top to bottom. Texts and tables both go to the current end of the
// document, so the order of calls in Write is the order on the page. The font is shared state:
// use() sets it and it holds for the following texts until the next use().
class ProfileDocument {
public:
    ProfileDocument(TRaportCharakterProf& report, TMakeDoc& doc) : m_report(report), m_doc(doc) {}

    void Write(const QString& path)
    {
        // Has to precede SetStepCount, which sets the gauge's range only when the wait window
        // exists.
        m_doc.PrepareDocument();
        // The gauge is a percentage of this total, so a Step added or removed in the methods below
        // has to be matched in CountWordSteps.
        m_doc.SetStepCount(CountWordSteps(m_report));
        m_doc.Step();
        writePageFrame();
        use(m_report.QRLabel1->Font);
        append(QStringLiteral("\nCharakterystyka profilu pracy lub stanowiska\n"), taCenter);
        writeNameTable();
        use(m_report.QRWymag->Font);
        append(QStringLiteral("\n") + m_report.QRWymag->PlainText() + QStringLiteral("\n"), taLeftJustify);
        use(m_report.QRLabel5->Font);
        append(m_report.QRLabel5->Caption, taLeftJustify);
        // With no works, both the works table and the places are left out, but the signatures
        // still follow.
        if (!m_report.PzpList.empty()) {
            writeWorksTable();
            use(m_report.QRLabel6->Font);
            append(QStringLiteral("\n") + m_report.QRLabel6->Caption + QStringLiteral("\n"), taLeftJustify);
            writePlaces();
        }
        // Keeps text between the last table and the signature table, which would otherwise stand
        // directly against each other.
        append(QStringLiteral("\n\n"), taLeftJustify);
        writeSignatures();
        m_doc.SaveAs(path);
    }

private:
    void use(const QFont& font) { m_font = documentFont(font); }
    void append(const QString& text, TAlignment alignment) { m_doc.AppendText(text, alignment, &m_font); }

    // EndRange is evaluated at each call, so a table lands behind everything written so far.
    WordTable addTable(int rows, int columns) { return m_doc.WordDocument->AddTable(m_doc.EndRange(), rows, columns); }

    // Rows and columns count from 1. Only weight and alignment are set here; size and face stay as
    // the table has them. Each cell costs one gauge step.
    void setCell(WordTable& table, int row, int column, const QString& text, bool bold, WordAlignment alignment)
    {
        WordRange range = table.Cell(row, column).Range();
        range.SetText(text);
        range.Font().SetBold(bold);
        range.Paragraphs().SetAlignment(alignment);
        m_doc.Step();
    }

    void writePageFrame()
    {
        // Without a store or its options the footer is left out, while the header is written in
        // either case.
        const TOptions* options = RiskStore ? RiskStore->Options : nullptr;
        if (options && options->QRFooter) {
            m_doc.SeekView(1);
            use(m_report.QRProfil->Font);
            m_doc.TypeText(m_report.VersionText + QStringLiteral("\n"), taRightJustify, &m_font);
            m_doc.Step();
        }
        m_doc.SeekView(2);
        m_doc.TypeText(m_report.QRLFirma->Caption + QStringLiteral("\n"), taLeftJustify, &m_font);
        m_doc.TypeText(m_report.QRData->Caption + QStringLiteral("\n"), taRightJustify, &m_font);
        m_doc.TypeText(m_report.QRProfil->Caption + QStringLiteral("\n"), taLeftJustify, &m_font);
        // Returns the view to the main text, which the rest of Write fills.
        m_doc.SeekView(0);
    }

    void writeNameTable()
    {
        WordTable table = addTable(2, 2);
        m_doc.Step();
        // 106 + 414 gives 520, the same total width as the works table's 45 + 375 + 100, so both
        // tables line up.
        table.SetColumnWidth(1, 106);
        table.SetColumnWidth(2, 414);
        m_doc.Step();
        table.Borders().SetEnable(false);
        m_doc.Step();
        setCell(table, 1, 1, QStringLiteral("Nazwa stanowiska:"), false, WordAlignment::Left);
        setCell(table, 1, 2, m_report.QRNazwa->Caption, true, WordAlignment::Left);
        setCell(table, 2, 1, QStringLiteral("Opis :"), false, WordAlignment::Left);
        setCell(table, 2, 2, m_report.QROpis->Lines.join(QStringLiteral("\n")), false, WordAlignment::Left);
    }

    void writeWorksTable()
    {
        // One row more than there are works, for the headings: 4 works make 5 rows.
        WordTable table = addTable(int(m_report.PzpList.size()) + 1, 3);
        table.Borders().SetEnable(true);
        m_doc.Step();
        table.SetColumnWidth(1, 45);
        table.SetColumnWidth(2, 375);
        m_doc.Step();
        table.SetColumnWidth(3, 100);
        m_doc.Step();
        setCell(table, 1, 1, QStringLiteral("Lp."), true, WordAlignment::Left);
        setCell(table, 1, 2, QStringLiteral("Nazwa pracy lub zadania"), true, WordAlignment::Left);
        setCell(table, 1, 3, QStringLiteral("Udział %"), true, WordAlignment::Center);
        // Row 1 holds the headings, so the first work is in row 2 and is numbered row - 1, "1.".
        int row = 2;
        for (const auto& work : m_report.PzpList) {
            setCell(table, row, 1, QString::number(row - 1) + QStringLiteral("."), false, WordAlignment::Left);
            setCell(table, row, 2, work->Opis, false, WordAlignment::Left);
            setCell(table, row, 3, CharacteristicShareText(work->Data), false, WordAlignment::Right);
            ++row;
        }
    }

    // Goes through PzpList in the same order as writeWorksTable, so "2." above a table of places
    // is the work numbered "2." in the works table.
    void writePlaces()
    {
        int k = 0;
        for (const auto& work : m_report.PzpList) {
            use(m_report.QRPzpOpis2->Font);
            append(QStringLiteral("\n") + QString::number(++k) + QStringLiteral(". ") + work->Opis
                       + QStringLiteral("\n"),
                   taLeftJustify);
            // Collected before the table is made, because addTable needs the row count up front.
            // The pointers are borrowed from MopList, which keeps ownership and is not changed
            // here.
            std::vector<const TNazwaOpis*> places;
            for (const auto& place : m_report.MopList)
                if (place->Id == work->Id)
                    places.push_back(place.get());
            // A work without places keeps its heading but gets no table.
            if (places.empty())
                continue;
            WordTable table = addTable(int(places.size()), 2);
            m_doc.Step();
            table.Borders().SetEnable(true);
            m_doc.Step();
            int row = 1;
            for (const TNazwaOpis* place : places) {
                setCell(table, row, 1, place->Opis, false, WordAlignment::Left);
                setCell(table, row, 2, CharacteristicShareText(place->Data), false, WordAlignment::Right);
                ++row;
            }
        }
    }

    void writeSignatures()
    {
        WordTable table = addTable(1, 2);
        m_doc.Step();
        // Set on the whole table once; setCell does not touch the size, so both signature cells
        // keep 8 pt.
        table.Range().Font().SetSize(8);
        table.Borders().SetEnable(false);
        setCell(table, 1, 1,
                QStringLiteral("\n\n") + m_report.QRLabel26->Caption + QStringLiteral("\n")
                    + m_report.QRLabel17->Caption,
                false, WordAlignment::Center);
        setCell(table, 1, 2,
                QStringLiteral("\n\n") + m_report.QRLabel20->Caption + QStringLiteral("\n")
                    + m_report.QRLabel25->Caption,
                false, WordAlignment::Center);
    }

    TRaportCharakterProf& m_report;
    TMakeDoc& m_doc;
    // In force until the first use(); the same face and size as the defaults set by
    // PrepareDocument.
    QFont m_font{QStringLiteral("Arial"), 10};
};

} // namespace

// Returns 1 for an empty path before any window is opened, and 0 once the document is saved. A
// failed save leaves as an exception, not as a return value.
int TRaportCharakterProf::ExportWord(const QString& path)
{
    if (path.isEmpty())
        return 1;
    // A local object, so its destructor closes the wait window on the normal way out and also when
    // an exception unwinds through here.
    TMakeDoc doc(m_owner);
    if (!doc.WordDocument)
        return 1;
    ProfileDocument(*this, doc).Write(path);
    return 0;
}
