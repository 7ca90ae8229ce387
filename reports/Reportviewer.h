#pragma once

#include "platform/gui/FormBase.h"

#include <QPointer>
#include <QStyle>

#include <functional>
#include <memory>

class QCheckBox;
class QEventLoop;
class QLabel;
class QPrinter;
class QPushButton;
class QSlider;
class QStatusBar;
class QToolButton;
class TQRPreview;
class TQRPrinter;
class TQuickRep;

// The printing protocol's printer check. The print dialog here always offers PDF output, which
// counts as a printer unless switched off (tests do, to reach "Brak drukarki w systemie!").
bool SystemHasPrinter();
void SetPdfOutputCountsAsPrinter(bool counts);

// A page file's name as saved: any extension but "QRP" (of the file name, not of a folder)
// is replaced by ".QRP", a missing one added.
QString ReportFileName(const QString& fileName);

// What a printing window hands the viewer: the prepared report, its document writer, the job
// profile whose printout it is (0 none) and the viewer's caption.
struct TPreviewRequest {
    TQuickRep* report = nullptr;
    std::function<int(const QString& path)> exportWord;
    int profilId = 0;
    QString caption;
};

// The printing protocol of every printing window: without a printer "Brak drukarki w systemie!";
// else build (which makes and prepares the report form under the hourglass) and the preview,
// returning when the viewer closes; any failure "Drukarka nie odpowiada!". Both boxes carry
// errorCaption. False when nothing was previewed.
bool PrintReport(QWidget* window, const QString& errorCaption, const std::function<TPreviewRequest()>& build);

// The one preview window of every printout: pages, zoom and fit, print and printer set-up,
// page files saved and loaded, the document export through the report's hook, and the
// "printed" mark of a job profile.
class TQuickReportViewer : public FormBase {
    Q_OBJECT

public:
    TQuickReportViewer(QWidget* owner, bool hidden);
    explicit TQuickReportViewer(QWidget* owner);
    ~TQuickReportViewer() override;

    std::unique_ptr<TQRPrinter> OwnPrinter;
    TQuickRep* Report = nullptr;
    int ProfilId = 0;
    // The report's document writer with the chosen path; 0 written, 1 not written.
    std::function<int(const QString& path)> OnExportWord;

    QWidget* Client_Panel = nullptr;
    TQRPreview* QRPreview = nullptr;
    QStatusBar* StatusBar = nullptr;
    QPushButton* Exit = nullptr;
    QWidget* ToolBar = nullptr;
    QToolButton* ToolButton5 = nullptr;
    QToolButton* Print = nullptr;
    QToolButton* LoadReport = nullptr;
    QToolButton* SaveReport = nullptr;
    QToolButton* ToolButton3 = nullptr;
    QToolButton* First = nullptr;
    QToolButton* Previous = nullptr;
    QToolButton* Next = nullptr;
    QToolButton* Last = nullptr;
    QSlider* Zoom = nullptr;
    QLabel* Zoom_Label = nullptr;
    QToolButton* FitAll = nullptr;
    QToolButton* FitWidth = nullptr;
    QCheckBox* CB2Ezemp = nullptr;

    void SetupViewer(QWidget* owner, bool visible);
    void SetProfilId(int id);
    // Prepares and shows the report; returns when the viewer closes, loads a page file, or the
    // program quits.
    void Preview(TQuickRep* report);
    void Load(const QString& fileName);
    void Save(const QString& fileName, int filterIndex);
    void ClosePreview();
    void ShowPageInfo(int page);
    void EnableTools(bool on);
    void PrepareViewer(QObject* sender);

    void ExitClick();
    void ToolButton5Click();
    void PrintClick();
    void LoadReportClick();
    void SaveReportClick();
    void ToolButton3Click();
    void FirstClick();
    void PreviousClick();
    void NextClick();
    void LastClick();
    void ZoomChange();
    void FitClick(QObject* sender);
    void QRPreviewResize();

    QString StatusText() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildUi();
    void addSeparator();
    QToolButton* addTool(const QString& name, const QString& hint, QStyle::StandardPixmap icon);
    void showZoom();
    void endPreviewLoop();
    QPrinter& printSettings();
    void markProfilePrinted();
    QString askFileName(bool save, const QString& title, const QString& filter, const QString& proposed);

    QEventLoop* m_previewLoop = nullptr;
    std::unique_ptr<QPrinter> m_printSettings;
};
