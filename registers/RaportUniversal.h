#pragma once

#include "components/QRGridEx.h"
#include "reports/Reportviewer.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class TQRBand;
class TQRLabel;
class TQRMakeWord;
class TQuickRep;
class TSetTreeData;
class TTreeData;

// The list report of every list window: a window's grid, or a company's place tree, copied into
// a report table under a title, with the print date, a page counter and the version line.
class TRaport_Universal : public QObject {
    Q_OBJECT

public:
    // A grid of a list window (TDrawGridEx or TDrawGridPro), copied by the table's assignment.
    template <class Grid>
    TRaport_Universal(QWidget* owner, Grid* grid);
    TRaport_Universal(QWidget* owner, TSetTreeData* tree);
    ~TRaport_Universal() override;

    TSetTreeData* Tree = nullptr;
    QString Wersja;
    int PageTotal = 0;

    std::unique_ptr<TQuickRep> QuickRep1;
    TQRBand* PageHeaderBand1 = nullptr;
    TQRLabel* QRData = nullptr;
    TQRBand* GroupHeaderBand1 = nullptr;
    TQRLabel* QRTitleLabel = nullptr;
    TQRGridEx* QRGridUniversal = nullptr;
    TQRBand* PageFooterBand1 = nullptr;
    TQRLabel* QRLabel1 = nullptr;
    TQRLabel* QRPageCount = nullptr;
    TQRLabel* QRWersja = nullptr;

    // Title, first preparation and its page count; what the preview needs.
    TPreviewRequest PrepareWithTitle(const QString& title);
    // The document of the list; 1 when the path is empty, else 0. Throws when it cannot be written.
    int ExportWord(const QString& path);
    void PrintTree();
    void Grid_Dzial1BeforePrint();

private:
    TRaport_Universal(QWidget* owner, std::function<void(TQRGridEx*)> fillTable);
    void FormCreate(const std::function<void(TQRGridEx*)>& fillTable);
    void buildReport();
    int PrintTreeNode(const TTreeData& place, int row, int levels, std::vector<const TTreeData*>& printed);
    QWidget* m_owner = nullptr;
};

template <class Grid>
TRaport_Universal::TRaport_Universal(QWidget* owner, Grid* grid)
    : TRaport_Universal(owner, [grid](TQRGridEx* table) { *table = *grid; })
{
}

// A label of the list prints in Arial of the given size.
TQRLabel* AddListLabel(TQRBand* band, int left, int top, int width, int height, double points, const QString& caption);

// The report table of a list print, copying a grid's text, font style and alignment.
TQRGridEx* AddListTable(TQuickRep* report);

// The footer of a list print: "Strona :", the page counter under it and the version line.
TQRBand* AddListFooter(TQuickRep* report, TQRLabel*& pageLabel, TQRLabel*& pageCount, TQRLabel*& version);

// The document of a list print: the print date in the header and the page numbers and version
// line in the footer (each label only when enabled), then what body writes. 1 when the path is
// empty or no document could be opened, else 0; throws when it cannot be written.
int ExportListDocument(TQRGridEx* table, const TQRLabel* date, const TQRLabel* version, const QString& path,
                       const std::function<void(TQRMakeWord&)>& body);

// The document of a list report: the print date in the header and the page numbers and version
// line in the footer (each label only when enabled), the title, then the table. 1 when the path is
// empty or no document could be opened, else 0; throws when it cannot be written.
int ExportListDocument(TQRGridEx* table, const TQRLabel* date, const TQRLabel* version, const TQRLabel* title,
                       const QString& path);

// The list print of a window: its grid or place tree under the title, previewed in the report
// viewer with the list's document export; "Brak drukarki w systemie!" without a printer and
// "Drukarka nie odpowiada!" on any failure, both under "Błąd Drukarki".
template <class Source>
void PrintGridList(QWidget* window, Source* source, const QString& title)
{
    std::unique_ptr<TRaport_Universal> form;
    PrintReport(window, QStringLiteral("Błąd Drukarki"), [&] {
        form = std::make_unique<TRaport_Universal>(window, source);
        return form->PrepareWithTitle(title);
    });
}
