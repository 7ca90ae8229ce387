#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QWidget;
class TKarta;
class TQRBand;
class TQRGridEx;
class TQRLabel;
class TQuickRep;
class TRejestr;
class TZatrudnienie;

// The three prints of the measurement register: an entry's header, an employment record's
// figures by year, and one measurement card; the record is only read.
class TRaportRejestr : public QObject {
    Q_OBJECT
public:
    TRaportRejestr(QWidget* owner, TZatrudnienie* employment);
    TRaportRejestr(QWidget* owner, TKarta* card);
    TRaportRejestr(QWidget* owner, TRejestr* entry);
    ~TRaportRejestr() override;

    void BuildReport();
    // Writes the document; 1 exactly when the path is empty. Throws when it cannot be written.
    int ExportWord(const QString& path);

    std::unique_ptr<TQuickRep> QuickRep1;
    TQRBand* PageFooterBand1 = nullptr;
    TQRLabel* QRWersja = nullptr;
    TQRBand* PageHeaderBand1 = nullptr;
    TQRGridEx* QRGridEx1 = nullptr;
    TQRLabel* QRTitle = nullptr;
    TQRBand* SummaryBand1 = nullptr;
    TQRLabel* QRLabel1 = nullptr;
    TZatrudnienie* Zatrudnienie = nullptr;
    TKarta* Karta = nullptr;
    TRejestr* Rejestr = nullptr;

private:
    void FormCreate();
    void buildDesign();
    void buildEmployment();
    void buildCard();
    void buildHeader();
};

// The print command of the register's windows: the printer test, then the report form that
// build makes (storing the window's fields first where the window does) previewed under the
// caption, with its document export; "Brak drukarki w systemie!" and "Drukarka nie odpowiada!"
// under "Błąd drukarki".
void PrintRegisterRecord(QWidget* window, const QString& caption,
                         const std::function<std::unique_ptr<TRaportRejestr>()>& build);
