#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class QWidget;
class TNazwaOpis;
class TQRBand;
class TQRChildBand;
class TQRLabel;
class TQRMemo;
class TQRRichText;
class TQRShape;
class TQRSubDetail;
class TQuickRep;

// The printed characteristic of one job profile: name, description and requirements, its works
// with their shares and, per work, its places with theirs; also the source of its document.
class TRaportCharakterProf : public QObject {
    Q_OBJECT
public:
    // firmId: the company whose profile idProfil is (the printing window's current company).
    TRaportCharakterProf(QWidget* owner, const int* idProfil, int firmId);
    ~TRaportCharakterProf() override;

    void LoadLists(const int* idProfil);
    void DetailPzpNeedData(bool& more);
    void DetailPzp2NeedData(bool& more);
    void DetailPzpMopNeedData(bool& more);
    void QuickRep1StartPage();
    void TitleBand1AfterPrint();
    // The document of the characteristic under path: 0 written, 1 not.
    int ExportWord(const QString& path);

    QWidget* Owner() const { return m_owner; }

    int PzpIndex = 0;
    int MopIndex = 0;
    int CurrentPzpProfil = 0;
    QString VersionText;
    // Works (id Id_pzpprofil, Opis the name, Data the share) and place shares (id Id_pzpprofil,
    // Opis the place's name, Data the share), in the order they print.
    std::vector<std::unique_ptr<TNazwaOpis>> PzpList;
    std::vector<std::unique_ptr<TNazwaOpis>> MopList;
    int PageTotal = 0;
    int FirmId = 0;

    std::unique_ptr<TQuickRep> QuickRep1;
    TQRBand* PageHeaderBand1 = nullptr;
    TQRLabel* QRLFirma = nullptr;
    TQRLabel* QRProfil = nullptr;
    TQRLabel* QRData = nullptr;
    TQRBand* TitleBand1 = nullptr;
    TQRLabel* QRLabel1 = nullptr;
    TQRLabel* QRLabel2 = nullptr;
    TQRLabel* QRNazwa = nullptr;
    TQRLabel* QRLabel3 = nullptr;
    TQRMemo* QROpis = nullptr;
    TQRChildBand* QRChildBand1 = nullptr;
    TQRRichText* QRWymag = nullptr;
    TQRBand* HeaderPzp = nullptr;
    TQRLabel* QRLabel5 = nullptr;
    TQRSubDetail* DetailPzp = nullptr;
    std::vector<TQRShape*> PzpFrames;
    TQRLabel* QRRecord = nullptr;
    TQRMemo* QRPzpOpis = nullptr;
    TQRLabel* QRUdzial = nullptr;
    TQRBand* HeaderPzpMop = nullptr;
    TQRLabel* QRLabel6 = nullptr;
    TQRSubDetail* DetailPzp2 = nullptr;
    TQRMemo* QRPzpOpis2 = nullptr;
    TQRSubDetail* DetailPzpMop = nullptr;
    std::vector<TQRShape*> MopFrames;
    TQRMemo* QRPzpOpis3 = nullptr;
    TQRLabel* QRUdzial2 = nullptr;
    TQRBand* QRBand1 = nullptr;
    TQRLabel* QRLabel26 = nullptr;
    TQRLabel* QRLabel17 = nullptr;
    TQRLabel* QRLabel20 = nullptr;
    TQRLabel* QRLabel25 = nullptr;
    TQRBand* PageFooterBand1 = nullptr;
    TQRLabel* QRLabel4 = nullptr;
    TQRLabel* QRPageCount = nullptr;
    TQRLabel* QRWersja = nullptr;

private:
    void buildBands();
    void buildWorkTables();
    void readOptions();
    void readCompany();
    void readProfile(int idProfil);
    // The row's frames, band and memo grown to the memo's text.
    void sizeRow(TQRBand* band, const std::vector<TQRShape*>& frames, TQRMemo* memo, int frameHeight);
    void setPageLabel();

    QWidget* m_owner = nullptr;
};

// The expected progress steps of the characteristic's document.
double CountWordSteps(const TRaportCharakterProf& report);
// A share as the characteristic prints it: percent with two decimals and " %".
QString CharacteristicShareText(double share);
