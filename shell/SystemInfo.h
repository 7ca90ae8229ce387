#pragma once

#include "platform/gui/FormBase.h"
#include "platform/report/QuickRep.h"

#include <memory>

class QPlainTextEdit;
class QPushButton;
class TQRGridEx;
class TQRLabel;
class TQRMemo;

// The footer of the program's printouts: "Wydruk z programu ... (wersja 6.1.0.0)".
QString programFooter(int programNumber);
// The text with every CR LF pair turned into a single LF.
QString withLineFeeds(const QString& text);

class TSystem_Info;

// The printout of the system information: title, the text, the program footer.
class TReport_SystemInfo {
public:
    TReport_SystemInfo(TSystem_Info* owner, const QPlainTextEdit* memo);
    ~TReport_SystemInfo();

    TQuickRep QuickRep1;
    TQRLabel* QRLabel1 = nullptr;
    TQRMemo* QRMemo1 = nullptr;
    TQRGridEx* QRGridEx1 = nullptr;
    TQRLabel* QRWersja = nullptr;
    QString Text;

    // Writes the report as a Word document to path.
    void WordWriter(const QString& path);
};

// "Informacje szczegółowe o systemie...": the system information text, printable.
class TSystem_Info : public FormBase {
    Q_OBJECT
public:
    explicit TSystem_Info(QWidget* owner);

    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BPrint = nullptr;

    void FormShow();
    void BPrintClick();
    // The report prepared by the last print, until the preview takes it.
    std::unique_ptr<TReport_SystemInfo> Report;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildUi();
};
