#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QWidget;
class TDrawGridPro;
class TQRBand;
class TQRGridEx;
class TQRLabel;
class TQuickRep;

// The print of the nonconformity register: seven of the register grid's fourteen columns as
// shown, under the title and the method, with the print date, a page counter and the version.
class TRaport_Niezgoda : public QObject {
    Q_OBJECT
public:
    TRaport_Niezgoda(QWidget* owner, TDrawGridPro* grid);
    ~TRaport_Niezgoda() override;

    // The document of the register; 1 when the path is empty or no document could be opened,
    // else 0. Throws when it cannot be written.
    int ExportWord(const QString& path);
    void QRGridNiezgodaAfterPrint();

    TDrawGridPro* Grid = nullptr;
    QString Wersja;
    int PageTotal = 0;

    std::unique_ptr<TQuickRep> QuickRep1;
    TQRBand* PageHeaderBand1 = nullptr;
    TQRLabel* QRData = nullptr;
    TQRBand* GroupHeaderBand1 = nullptr;
    TQRLabel* QRLabel2 = nullptr;
    TQRLabel* QRLabel28 = nullptr;
    TQRLabel* QRMetoda = nullptr;
    TQRGridEx* QRGridNiezgoda = nullptr;
    TQRBand* PageFooterBand1 = nullptr;
    TQRLabel* QRLabel1 = nullptr;
    TQRLabel* QRPageCount = nullptr;
    TQRLabel* QRWersja = nullptr;

private:
    void buildReport();
    void FormCreate(QWidget* owner);
};

// Keeps the seven printed columns of a table copied from the register grid, with their widths.
void KeepPrintedColumns(TQRGridEx& table);

// Prints the register as its grid shows it: "Brak drukarki w systemie !!!" without a printer,
// "Drukarka nie odpowiada !!!" on any failure.
void PrintNonconformityRegister(QWidget* window, TDrawGridPro* grid);
