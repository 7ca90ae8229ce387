#pragma once

#include "reports/RaportStanKarta.h"

// The detailed risk-assessment card ("Szczegółowa karta oceny ryzyka"): the workstation card
// with, under each hazard, the list of the profile's work-and-place pairs at which it occurs.
class TRaportSzczeg : public CardReport {
    Q_OBJECT

public:
    // Without print parameters nothing is built and the card prints nothing.
    TRaportSzczeg(QWidget* owner, TOcena* ocena, std::vector<std::unique_ptr<TNazwaOpis>> employees,
                  TOcenaParams* params);

    TQRLabel*& QRLabel24 = DocumentationLabel;
    TQRLabel*& QRLabel53 = PreparedLabel;
    TQRLabel*& QRLabel55 = PreparedDots;
    TQRLabel*& QRLabel54 = ApprovedLabel;
    TQRLabel*& QRLabel56 = ApprovedDots;
    TQRLabel*& QRLabel57 = EmployerLabel;
    TQRLabel*& QRLabel27 = CardStampLabel;
    TQRLabel*& QRLabel21 = MethodLabel;
    TQRLabel*& QRLabel18 = CharacteristicLabel;
    TQRMemo*& QRLabel58 = StatementLabel;
    TQRLabel*& QRLabel20 = RightDots;

    int PairCursor1 = 0;
    int PairCursor3 = 0;

    TQRBand* ChildPzp1 = nullptr;
    TQRSubDetail* DetailPzp1 = nullptr;
    std::vector<TQRShape*> PairFrames1;
    TQRMemo* QRMPzp1 = nullptr;
    TQRMemo* QRMMop1 = nullptr;
    TQRLabel* QRLEksp1 = nullptr;
    TQRLabel* QRLs1 = nullptr;
    TQRLabel* QRLe1 = nullptr;
    TQRLabel* QRLp1 = nullptr;
    TQRLabel* QRLr1 = nullptr;
    TQRBand* ChildPzp3 = nullptr;
    TQRSubDetail* DetailPzp3 = nullptr;
    std::vector<TQRShape*> PairFrames3;
    TQRMemo* QRMPzp3 = nullptr;
    TQRMemo* QRMMop3 = nullptr;
    TQRLabel* QRMNastep = nullptr;
    TQRLabel* QRMPrawdop = nullptr;
    TQRLabel* QRMNDS = nullptr;
    TQRLabel* QRLr3 = nullptr;

    void DetailPzp1NeedData(bool& moreData);
    void DetailPzp3NeedData(bool& moreData);

    int ExportWord(const QString& path);

protected:
    void buildOwnBands() override;
    void SetupRiskScore() override;
    void SetupPN() override;
    void FillRiskScoreDetail(const TRDataRScore& record) override;

private:
    TQRSubDetail* buildPairList(TQRBand*& header, const QStringList& titles, const std::vector<int>& widths,
                                std::vector<TQRShape*>& frames, std::vector<TQRLabel*>& values, TQRMemo*& work,
                                TQRMemo*& place);
    // The next occurrence of the current hazard for a list, or null at its end (the cursor then
    // starts over).
    const TZagrProf* nextPair(int& cursor);
    void sizePairRow(TQRSubDetail* band, TQRMemo* work, TQRMemo* place, const std::vector<TQRLabel*>& values,
                     const std::vector<TQRShape*>& frames);
};
