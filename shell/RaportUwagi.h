#pragma once

#include "platform/report/QuickRep.h"

class TQRGridEx;
class TQRLabel;
class TQRMemo;
class TSetOfUserSugestion;
class TView_Uwagi;

// The printout of the suggestions: a landscape table, the system information after it.
class TRaport_Uwagi {
public:
    TRaport_Uwagi(TView_Uwagi* owner, bool systemInfo, const int& status, TSetOfUserSugestion* set);
    ~TRaport_Uwagi();

    TQuickRep QuickRep1;
    TQRGridEx* QRGridEx1 = nullptr;
    TQRMemo* QRMemo1 = nullptr;
    TQRLabel* QRLabel5 = nullptr;
    TQRLabel* QRPageCount = nullptr;
    TQRLabel* QRWersja = nullptr;
    int HighestPageCount = 0;
    TSetOfUserSugestion* Set = nullptr;
    int Status = 0;
    bool SystemInfo = false;
    QString Footer;

    void QRGridEx1AfterPrint();
    // Writes the report as a Word document to path.
    void WordWriter(const QString& path);

private:
    void buildTable();
};
