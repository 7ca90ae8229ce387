#pragma once

#include "platform/gui/FormBase.h"

class QLabel;
class QPushButton;
class QTimer;
class QWidget;


// A byte count as text: "" for 0 or less, else B, kB, MB or GB with two decimals in the
// locale's notation.
QString FormatBytes(double bytes);
// A stored data version with a dot between its digits (6100 gives "6.1.0.0").
QString dottedVersion(int version);

// "o programie ...": versions, the old-data warning, system, disk and memory facts.
class TAbout : public FormBase {
    Q_OBJECT
public:
    explicit TAbout(QWidget* owner);

    int DbVersion = 0;

    void FillInfo();
    // The disk and memory figures, refreshed every second.
    void FillDiskAndMemory();
    void Button1Click();
    void Button2Click();
    void LinkClick();
    void BZamknijClick();

    QLabel* Wersja = nullptr;
    QLabel* LDBWersja = nullptr;
    QLabel* SystemNazwa = nullptr;
    QLabel* SystemFirma = nullptr;
    QLabel* SystemOsoba = nullptr;
    QLabel* SystemWersja = nullptr;
    QLabel* SystemPodwersja = nullptr;
    QLabel* DyskPoj = nullptr;
    QLabel* DyskFree = nullptr;
    QLabel* DyskName = nullptr;
    QLabel* RamPoj = nullptr;
    QLabel* RamFree = nullptr;
    QWidget* Panel4 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* BZamknij = nullptr;
    QLabel* Link = nullptr;
    QTimer* Timer1 = nullptr;

private:
    void buildUi();
    void readDataVersion();
};
