#pragma once

#include "reports/ReportItems.h"

#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <vector>

class QWidget;
class TDor;
class TNazwaOpis;
class TOcena;
class TOcenaParams;
class TQRBand;
class TQRChildBand;
class TQRLabel;
class TQRMemo;
class TQRMemoEx;
class TQRRichText;
class TQRShape;
class TQRSubDetail;
class TQuickRep;
class TRData;
class TRDataPLNorma;
class TRDataRScore;
class TRiskDataPN;
class TZagrProf;

// What both risk-assessment cards of a job profile share: the report with its bands, filled from
// the print parameters' records of the profile, the register entry of the title page and the
// employees who sign the card. The cards differ in a few texts and in the detailed card's lists
// of work-and-place pairs.
class CardReport : public QObject {
    Q_OBJECT

public:
    ~CardReport() override;

    int Lp = 0;
    int MemoHeight = 0;
    TQRBand* SizedBand = nullptr;
    QString ZagrName;
    double RiskValue = 0;
    QString Text1;
    QString Text2;
    TOcenaParams* Params = nullptr;
    std::vector<std::unique_ptr<TNazwaOpis>> Employees;
    int EmployeeCursor = 0;
    int TableCursor = 0;
    int DetailCursor = 0;
    int CurrentGzagr = 0;
    QString Wersja;
    int Metoda = 0;
    std::unique_ptr<TRiskDataPN> RiskDataPN;
    TOcena* Ocena = nullptr;
    int MaxPage = 0;
    // Set when the card uses the options of a detailed card.
    const bool Detailed;

    std::unique_ptr<TQuickRep> QuickRep1;
    TQRBand* PageHeaderBand1 = nullptr;
    TQRLabel* QRData = nullptr;
    TQRLabel* QRProfil = nullptr;
    TQRBand* TitleBand1 = nullptr;
    TQRLabel* QRLabel29 = nullptr;
    TQRLabel* DocumentationLabel = nullptr;
    TQRLabel* QRMetodaFormTytul = nullptr;
    TQRLabel* QRWydzialLabel = nullptr;
    TQRLabel* QRWydzial = nullptr;
    TQRLabel* QRHalaLabel = nullptr;
    TQRLabel* QRHala = nullptr;
    TQRLabel* QRMaszynaLabel = nullptr;
    TQRLabel* QRMaszyna = nullptr;
    TQRLabel* QRLabel52 = nullptr;
    TQRLabel* QRStanowisko = nullptr;
    TQRLabel* QRDates = nullptr;
    TQRLabel* PreparedLabel = nullptr;
    TQRLabel* PreparedDots = nullptr;
    TQRLabel* ApprovedLabel = nullptr;
    TQRLabel* ApprovedDots = nullptr;
    TQRLabel* EmployerLabel = nullptr;
    TQRChildBand* TitleBand2 = nullptr;
    TQRRichText* QROpisMetody = nullptr;
    TQRChildBand* ChildBand1 = nullptr;
    TQRLabel* CardStampLabel = nullptr;
    TQRLabel* QRLabel1 = nullptr;
    TQRLabel* MethodLabel = nullptr;
    TQRLabel* QRMetoda = nullptr;
    TQRLabel* QRNazwa = nullptr;
    TQRLabel* DescriptionLabel = nullptr;
    TQRMemo* QROpis = nullptr;
    TQRChildBand* RequirementsBand = nullptr;
    TQRRichText* QRWymag = nullptr;
    TQRMemo* QR_Lokal = nullptr;
    TQRMemo* QR_PracaPrzed = nullptr;
    TQRMemo* QR_PracaWTr = nullptr;
    TQRMemo* QR_PracaPo = nullptr;
    TQRBand* HeaderZagr = nullptr;
    TQRMemo* QRMemo1 = nullptr;
    TQRLabel* QRLabel8 = nullptr;
    TQRSubDetail* DetailZagr = nullptr;
    std::vector<TQRShape*> RowFrames;
    TQRLabel* QRLLp = nullptr;
    TQRMemo* QRZagroz = nullptr;
    TQRLabel* QRKatRyz = nullptr;
    TQRLabel* QRAccept = nullptr;
    TQRSubDetail* DetailZagrA = nullptr;
    TQRMemo* QRZagrGlobal = nullptr;
    TQRChildBand* DetailZagrA2 = nullptr;
    TQRLabel* CharacteristicLabel = nullptr;
    TQRMemo* QRZagrChar = nullptr;
    TQRChildBand* DetailZagrB = nullptr;
    TQRMemo* QRSkutkiLudz = nullptr;
    TQRChildBand* DetailZagrC = nullptr;
    TQRMemo* QRSkutkiMater = nullptr;
    TQRChildBand* DetailZagrD = nullptr;
    TQRLabel* QREkspo = nullptr;
    TQRChildBand* DetailZagrE = nullptr;
    TQRLabel* QRPrawdopo = nullptr;
    TQRLabel* QRPrawdopoDo = nullptr;
    TQRChildBand* DetailZagrF = nullptr;
    TQRLabel* QRWartDoruza = nullptr;
    TQRChildBand* DetailZagrG = nullptr;
    TQRLabel* QRKateDoruza = nullptr;
    TQRChildBand* DetailZagrH = nullptr;
    TQRLabel* QRAkcept = nullptr;
    TQRChildBand* DetailZagrH2 = nullptr;
    TQRLabel* QRSposob = nullptr;
    TQRChildBand* QRB_PN_Nastep = nullptr;
    TQRLabel* QRL1 = nullptr;
    TQRLabel* QRL_PN_Nastep = nullptr;
    TQRMemo* QR_PN_NastNDS = nullptr;
    TQRChildBand* QRB_PN_Pomiar = nullptr;
    TQRLabel* QRL5 = nullptr;
    TQRMemoEx* QR_PN_DopMax = nullptr;
    TQRLabel* QRL6 = nullptr;
    TQRMemoEx* QR_PN_PomiarWsk = nullptr;
    TQRChildBand* QRB_PN_Prawdop = nullptr;
    TQRLabel* QRL2 = nullptr;
    TQRLabel* QRL_PN_PrawdopCzynnik = nullptr;
    TQRMemo* QR_PN_PrawdopCzynnik = nullptr;
    TQRChildBand* QRB_PN_Doruza = nullptr;
    TQRLabel* QR_PN_KatRisk = nullptr;
    TQRChildBand* QRB_PN_Dop = nullptr;
    TQRLabel* QR_PN_Dopuszcza = nullptr;
    TQRChildBand* DetailZagrI = nullptr;
    TQRLabel* QRLabel16 = nullptr;
    TQRMemo* QRSrodki = nullptr;
    TQRBand* HeaderPracownik = nullptr;
    TQRMemo* StatementLabel = nullptr;
    TQRSubDetail* DetailPracownik = nullptr;
    TQRLabel* QRLpp = nullptr;
    TQRLabel* QRPracownik = nullptr;
    TQRBand* QRBand1 = nullptr;
    TQRLabel* QRLabel26 = nullptr;
    TQRLabel* RightDots = nullptr;
    TQRMemo* QR_Opracowal = nullptr;
    TQRLabel* QRLabel25 = nullptr;
    TQRBand* PageFooterBand1 = nullptr;
    TQRLabel* PageLabel = nullptr;
    TQRLabel* QRPageCount = nullptr;
    TQRLabel* QRWersja = nullptr;

    // The records of the card in table order: those of the method in use and of the profile.
    std::vector<const TRData*> CardRows() const;
    // The profile's occurrences of a template hazard, in the order of the hazard set.
    const std::vector<TZagrProf*>& Occurrences(int idGzagr) const;
    // The texts of the actions of a template hazard's occurrences: every action once, in the
    // order it first appears.
    QStringList ActionTexts(int idGzagr) const;
    bool HasActionList() const;
    // The window that prints the card; its progress windows lock it.
    QWidget* Owner() const { return m_owner; }

    void QuickRep1StartPage();
    void QRBand1AfterPrint();
    void DetailZagrNeedData(bool& moreData);
    void DetailZagrANeedData(bool& moreData);
    void DetailPracownikNeedData(bool& moreData);

protected:
    CardReport(QWidget* owner, TOcena* ocena, std::vector<std::unique_ptr<TNazwaOpis>> employees, TOcenaParams* params,
               bool detailed);
    // Builds the whole card; the detailed card adds its bands first.
    void Build();
    virtual void buildOwnBands() {}
    virtual void SetupRiskScore();
    virtual void SetupPN();
    virtual void FillRiskScoreDetail(const TRDataRScore& record);
    virtual void FillPNDetail(const TRDataPLNorma& record);
    void countPage();

private:
    void buildBands();
    void buildTitlePage();
    void buildProfileBands();
    void buildHazardTable();
    void buildHazardDetails();
    void buildEmployeeBands();
    void readOptions();
    void fillProfile();
    void fillTitlePage();
    void indexOccurrences();
    const TRData* record(int slot) const;
    int nextCardSlot(int from) const;
    void FillRiskScoreRow(const TRDataRScore& record);
    void FillPNRow(const TRDataPLNorma& record);
    void sizeTableRow();
    void FillDor(int idGzagr);

    QWidget* m_owner = nullptr;
    std::map<int, std::vector<TZagrProf*>> m_occurrences;
    std::map<int, const TDor*> m_actions;
};

// The workstation risk-assessment card ("Stanowiskowa karta oceny ryzyka").
class TRaportStan : public CardReport {
    Q_OBJECT

public:
    TRaportStan(QWidget* owner, TOcena* ocena, std::vector<std::unique_ptr<TNazwaOpis>> employees,
                TOcenaParams* params);

    TQRLabel*& QRLabel30 = DocumentationLabel;
    TQRLabel*& QRLabel37 = PreparedLabel;
    TQRLabel*& QRLabel39 = PreparedDots;
    TQRLabel*& QRLabel38 = ApprovedLabel;
    TQRLabel*& QRLabel40 = ApprovedDots;
    TQRLabel*& QRLabel31 = EmployerLabel;
    TQRLabel*& QRLabel23 = CardStampLabel;
    TQRLabel*& QRLabel24 = CharacteristicLabel;
    TQRMemo*& QRLabel17 = StatementLabel;
    TQRLabel*& QRLabel27 = RightDots;

    // The card as a document under path; 0 written. Throws Exception when it cannot be written.
    int ExportWord(const QString& path);
};
