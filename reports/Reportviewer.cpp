/*
 * Shows a laid-out report in a preview window with page, zoom, print, save, load and RTF export
 * commands; PrintReport builds a report and opens it there. Preview keeps its caller inside a
 * local event loop, so the report can live while its pages are on show; closing the window,
 * loading a page file or destroying the viewer ends that loop. Pages come from the report's
 * printer or, after a load, from OwnPrinter, and the print settings follow the same split.
 * FitClick and ZoomChange keep preview, label and slider in step.
 */
#include "reports/Reportviewer.h"

#include "data/ProfSession.h"
#include "platform/db/Table.h"
#include "platform/gui/Application.h"
#include "platform/gui/Controls.h"
#include "platform/gui/MainWindowLink.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/report/PageFile.h"
#include "platform/report/QRPreview.h"
#include "platform/report/QRPrinter.h"
#include "platform/report/QuickRep.h"
#include "platform/system/DateTime.h"
#include "platform/system/Exception.h"
#include "platform/word/WordDocument.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QSlider>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// While true, SystemHasPrinter answers yes without asking the system, so reports open even where
// no printer is installed.
bool pdfCountsAsPrinter = true;

const QString infoCaption = QStringLiteral("Informacja ...");

QString documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

} // namespace

bool SystemHasPrinter()
{
    return pdfCountsAsPrinter || PrinterAvailable();
}

void SetPdfOutputCountsAsPrinter(bool counts)
{
    pdfCountsAsPrinter = counts;
}

QString ReportFileName(const QString& fileName)
{
    const QFileInfo info(fileName);
    const QString name = info.fileName();
    // Only the last path part is searched, so a dot in a folder name is not taken for an
    // extension.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0 && name.mid(dot + 1).compare(QStringLiteral("QRP"), Qt::CaseInsensitive) == 0)
        return fileName;
    // Keeps folder and base name: out/card.v2 has 11 characters, a name of 7 and its dot at 4, so
    // 8 are kept and the result is out/card.QRP. A name without a dot is kept whole.
    const qsizetype cut = fileName.size() - name.size() + (dot >= 0 ? dot : name.size());
    return fileName.left(cut) + QStringLiteral(".QRP");
}

// Returns only after the preview has ended, and true then means the window was shown, not that
// anything was printed. An exception from building, laying out or showing the report closes the
// viewer and gives the same message and false.
bool PrintReport(QWidget* window, const QString& errorCaption, const std::function<TPreviewRequest()>& build)
{
    HourglassCursor hourglass;
    if (!SystemHasPrinter()) {
        hourglass.restore();
        messageBox(QStringLiteral("Brak drukarki w systemie!"), errorCaption, MsgButtons::Ok, MsgIcon::Error, window);
        return false;
    }
    // Guarded, because the window can be destroyed while Preview is still running.
    QPointer<TQuickReportViewer> viewer;
    try {
        const TPreviewRequest request = build();
        viewer = new TQuickReportViewer(window, true);
        // Set before Preview, which blocks and clears the callback when it ends.
        viewer->OnExportWord = request.exportWord;
        viewer->SetProfilId(request.profilId);
        // Shown only until Preview replaces it with the report's title; it stays if the report is
        // null.
        viewer->setWindowTitle(request.caption);
        // Before Preview, or the wait cursor would stay for as long as the user reads the pages.
        hourglass.restore();
        viewer->Preview(request.report);
    } catch (...) {
        hourglass.restore();
        if (viewer)
            viewer->close();
        messageBox(QStringLiteral("Drukarka nie odpowiada!"), errorCaption, MsgButtons::Ok, MsgIcon::Error, window);
        return false;
    }
    return true;
}

TQuickReportViewer::TQuickReportViewer(QWidget* owner, bool hidden) : FormBase(owner, FormKind::MdiChild)
{
    // First, because SetProfilId and SetupViewer already use the widgets it creates.
    buildUi();
    SetProfilId(0);
    SetupViewer(owner, !hidden);
    fillWorkArea(true);
    show();
}

TQuickReportViewer::TQuickReportViewer(QWidget* owner) : TQuickReportViewer(owner, true)
{
}

TQuickReportViewer::~TQuickReportViewer()
{
    // A Preview still waiting on this window gets its loop ended and then sees through its
    // QPointer that the viewer is gone.
    endPreviewLoop();
}

QToolButton* TQuickReportViewer::addTool(const QString& name, const QString& hint, QStyle::StandardPixmap icon)
{
    auto* button = new QToolButton(ToolBar);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setIcon(style()->standardIcon(icon));
    button->setAutoRaise(true);
    ToolBar->layout()->addWidget(button);
    return button;
}

void TQuickReportViewer::addSeparator()
{
    auto* line = new QFrame(ToolBar);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    ToolBar->layout()->addWidget(line);
}

void TQuickReportViewer::buildUi()
{
    setObjectName(QStringLiteral("QuickReportViewer"));
    setWindowTitle(QStringLiteral("Podgląd wydruku"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    Client_Panel = new QWidget(this);
    Client_Panel->setObjectName(QStringLiteral("Client_Panel"));
    outer->addWidget(Client_Panel);
    auto* layout = new QVBoxLayout(Client_Panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* panel1 = new QWidget(Client_Panel);
    panel1->setObjectName(QStringLiteral("Panel1"));
    auto* top = new QHBoxLayout(panel1);
    top->setContentsMargins(2, 2, 2, 2);
    ToolBar = new QWidget(panel1);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    auto* tools = new QHBoxLayout(ToolBar);
    tools->setContentsMargins(5, 0, 0, 0);
    tools->setSpacing(2);
    top->addWidget(ToolBar, 1);
    Exit = namedButton(panel1, QStringLiteral("Exit"), QStringLiteral("Zamknij"));
    top->addWidget(Exit);
    layout->addWidget(panel1);

    ToolButton5 = addTool(QStringLiteral("ToolButton5"), QStringLiteral("Ustawienia drukarki"),
                          QStyle::SP_FileDialogDetailedView);
    Print = addTool(QStringLiteral("Print"), QStringLiteral("Drukuj raport"), QStyle::SP_DialogApplyButton);
    addSeparator();
    LoadReport = addTool(QStringLiteral("LoadReport"), QStringLiteral("Otwórz raport"), QStyle::SP_DialogOpenButton);
    SaveReport = addTool(QStringLiteral("SaveReport"), QStringLiteral("Zapisz raport"), QStyle::SP_DialogSaveButton);
    ToolButton3 = addTool(QStringLiteral("ToolButton3"), QStringLiteral("Zapisz jako dokument edytora tekstu (RTF)"),
                          QStyle::SP_FileIcon);
    addSeparator();
    First = addTool(QStringLiteral("First"), QStringLiteral("Pierwsza strona"), QStyle::SP_MediaSkipBackward);
    Previous = addTool(QStringLiteral("Previous"), QStringLiteral("Poprzednia strona"), QStyle::SP_MediaSeekBackward);
    Next = addTool(QStringLiteral("Next"), QStringLiteral("Następna strona"), QStyle::SP_MediaSeekForward);
    Last = addTool(QStringLiteral("Last"), QStringLiteral("Ostatnia strona"), QStyle::SP_MediaSkipForward);
    Zoom = new QSlider(Qt::Horizontal, ToolBar);
    Zoom->setObjectName(QStringLiteral("Zoom"));
    Zoom->setToolTip(QStringLiteral("Zoom"));
    Zoom->setRange(10, 200);
    // Nothing is connected yet, so this does not reach ZoomChange, which would need the preview
    // created further down.
    Zoom->setValue(100);
    Zoom->setSingleStep(5);
    Zoom->setPageStep(20);
    Zoom->setFixedWidth(150);
    ToolBar->layout()->addWidget(Zoom);
    Zoom_Label = new QLabel(QStringLiteral("100 %"), ToolBar);
    Zoom_Label->setObjectName(QStringLiteral("Zoom_Label"));
    Zoom_Label->setMinimumWidth(50);
    ToolBar->layout()->addWidget(Zoom_Label);
    FitAll = addTool(QStringLiteral("FitAll"), QStringLiteral("Cała strona"), QStyle::SP_TitleBarMaxButton);
    FitWidth = addTool(QStringLiteral("FitWidth"), QStringLiteral("Szerokość strony"),
                       QStyle::SP_ToolBarHorizontalExtensionButton);
    FitAll->setCheckable(true);
    FitWidth->setCheckable(true);
    addSeparator();
    CB2Ezemp = new QCheckBox(QStringLiteral("Odznacz profil jako wydrukowany"), ToolBar);
    CB2Ezemp->setObjectName(QStringLiteral("CB2Ezemp"));
    CB2Ezemp->setChecked(true);
    ToolBar->layout()->addWidget(CB2Ezemp);

    QRPreview = new TQRPreview(Client_Panel);
    QRPreview->setObjectName(QStringLiteral("QRPreview"));
    layout->addWidget(QRPreview, 1);
    StatusBar = new QStatusBar(Client_Panel);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    StatusBar->showMessage(QStringLiteral("Strona ? z ?"));
    layout->addWidget(StatusBar);

    connectCommand(Exit, &TQuickReportViewer::ExitClick);
    connectCommand(ToolButton5, &TQuickReportViewer::ToolButton5Click);
    connectCommand(Print, &TQuickReportViewer::PrintClick);
    connectCommand(LoadReport, &TQuickReportViewer::LoadReportClick);
    connectCommand(SaveReport, &TQuickReportViewer::SaveReportClick);
    connectCommand(ToolButton3, &TQuickReportViewer::ToolButton3Click);
    connectCommand(First, &TQuickReportViewer::FirstClick);
    connectCommand(Previous, &TQuickReportViewer::PreviousClick);
    connectCommand(Next, &TQuickReportViewer::NextClick);
    connectCommand(Last, &TQuickReportViewer::LastClick);
    connectCommand(Zoom, &QSlider::valueChanged, [this] { ZoomChange(); });
    // The clicked signal arrives after the button has changed state, so isChecked gives the new
    // one. Switching one fit on switches the other off; switching it off leaves both off, and
    // FitClick goes to 100 percent.
    connectCommand(FitAll, &QToolButton::clicked, [this] {
        if (FitAll->isChecked())
            FitWidth->setChecked(false);
        FitClick(FitAll);
    });
    connectCommand(FitWidth, &QToolButton::clicked, [this] {
        if (FitWidth->isChecked())
            FitAll->setChecked(false);
        FitClick(FitWidth);
    });
    connectCommand(QRPreview, &TQRPreview::Resized, [this] { QRPreviewResize(); });
    connectCommand(QRPreview, &TQRPreview::PageAvailable, [this] { ShowPageInfo(QRPreview->PageNumber()); });
    connectCommand(QRPreview, &TQRPreview::PageChanged, [this](int page) { ShowPageInfo(page); });
    setDefaultButton(nullptr);
    setCancelButton(Exit);
    static_cast<QHBoxLayout*>(ToolBar->layout())->addStretch(1);
    resize(1000, 700);
}

void TQuickReportViewer::SetupViewer(QWidget*, bool visible)
{
    // Even Exit is off until Preview has a prepared report.
    EnableTools(false);
    // Every printout shows the viewer as a window of its own, so Exit is always there.
    Exit->setVisible(true);
    setVisible(visible);
    FitClick(nullptr);
    CB2Ezemp->setFixedWidth(220);
}

void TQuickReportViewer::SetProfilId(int id)
{
    ProfilId = id;
    CB2Ezemp->setVisible(id > 0);
}

void TQuickReportViewer::EnableTools(bool on)
{
    for (QWidget* tool : std::initializer_list<QWidget*>{Exit, ToolButton5, Print, LoadReport, SaveReport, First,
                                                         Previous, Next, Last, Zoom, FitAll, FitWidth, ToolButton3})
        tool->setEnabled(on);
}

void TQuickReportViewer::Preview(TQuickRep* report)
{
    Report = report;
    if (!report) {
        messageBox(QStringLiteral("Wskaźnik do raportu jest pusty"), QStringLiteral("TQuickReportViewer::Preview"),
                   MsgButtons::Ok, MsgIcon::Information, this);
        return;
    }
    // Ends any preview already running on this window and detaches its pages before the new report
    // is laid out.
    ClosePreview();
    report->Prepare();
    setWindowTitle(report->ReportTitle);
    EnableTools(true);
    PrepareViewer(report->QRPrinter());
    // The window can be deleted inside the loop; after that no member may be touched.
    QPointer<TQuickReportViewer> self(this);
    QEventLoop loop;
    // endPreviewLoop reaches this local loop through the pointer, so it has to be cleared before
    // the function returns.
    m_previewLoop = &loop;
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, &loop, &QEventLoop::quit);
    // The caller is held here while the pages are on show, so it may free the report as soon as
    // Preview returns.
    if (QRPreview->QRPrinter() == report->QRPrinter())
        loop.exec();
    if (!self)
        return;
    m_previewLoop = nullptr;
    // The printing window closes its report form now; pages loaded from a file stay on show
    // without it.
    Report = nullptr;
    OnExportWord = nullptr;
}

void TQuickReportViewer::PrepareViewer(QObject* sender)
{
    SaveReport->setEnabled(true);
    FitAll->setChecked(false);
    // setChecked does not emit clicked, so the fit to width takes effect only through the FitClick
    // call below.
    FitWidth->setChecked(true);
    auto* printer = qobject_cast<TQRPrinter*>(sender);
    if (!printer) {
        messageBox(QStringLiteral("Przygotowanie raportu nie powiodło się"),
                   QStringLiteral("TQuickReportViewer::PrepareViewer"), MsgButtons::Ok, MsgIcon::Information, this);
        return;
    }
    QRPreview->SetQRPrinter(printer);
    FitClick(nullptr);
    // The engine has laid every page out already, so the count is known at once.
    ShowPageInfo(1);
}

void TQuickReportViewer::endPreviewLoop()
{
    if (m_previewLoop)
        m_previewLoop->quit();
    // Cleared at once, so a later call, such as the destructor's after a close, finds nothing to
    // end.
    m_previewLoop = nullptr;
}

void TQuickReportViewer::ClosePreview()
{
    if (QRPreview->QRPrinter()) {
        // Detached before the loop is ended, because the report's printer may go as soon as
        // Preview returns to its caller.
        QRPreview->SetQRPrinter(nullptr);
        endPreviewLoop();
    }
    SaveReport->setEnabled(false);
}

QString TQuickReportViewer::StatusText() const
{
    return StatusBar->currentMessage();
}

void TQuickReportViewer::ShowPageInfo(int page)
{
    // At least 1, so with no pages ShowPageInfo(1) reads 1 of 1 and turns all four buttons off.
    const int count = std::max(1, QRPreview->PageCount());
    StatusBar->showMessage(QStringLiteral("Strona %1 z %2").arg(page).arg(count));
    First->setEnabled(page > 1);
    Previous->setEnabled(page > 1);
    Next->setEnabled(page < count);
    Last->setEnabled(page < count);
}

void TQuickReportViewer::FirstClick()
{
    QRPreview->SetPageNumber(1);
    ShowPageInfo(QRPreview->PageNumber());
}

void TQuickReportViewer::PreviousClick()
{
    QRPreview->SetPageNumber(QRPreview->PageNumber() - 1);
    // Read back from the preview, so status line and buttons follow the page it really shows,
    // whatever number was asked for.
    ShowPageInfo(QRPreview->PageNumber());
}

void TQuickReportViewer::NextClick()
{
    QRPreview->SetPageNumber(QRPreview->PageNumber() + 1);
    ShowPageInfo(QRPreview->PageNumber());
}

void TQuickReportViewer::LastClick()
{
    QRPreview->SetPageNumber(QRPreview->PageCount());
    ShowPageInfo(QRPreview->PageNumber());
}

void TQuickReportViewer::showZoom()
{
    Zoom_Label->setText(QString::number(QRPreview->Zoom()) + QStringLiteral(" %"));
}

// The sender is only a marker. With neither fit button checked, null keeps the current zoom, as
// after a resize, and anything else resets it to 100 percent.
void TQuickReportViewer::FitClick(QObject* sender)
{
    if (FitAll->isChecked())
        QRPreview->ZoomToFit();
    else if (FitWidth->isChecked())
        QRPreview->ZoomToWidth();
    else if (sender)
        QRPreview->SetZoom(100);
    showZoom();
    // Keeps setValue from reaching ZoomChange. If a fit gave 250 percent, the slider would stop at
    // 200, and ZoomChange, seeing 200 against 250, would uncheck the fit button and set the
    // preview to 200.
    const QSignalBlocker quiet(Zoom);
    Zoom->setValue(QRPreview->Zoom());
}

void TQuickReportViewer::ZoomChange()
{
    if (QRPreview->Zoom() != Zoom->value()) {
        FitAll->setChecked(false);
        FitWidth->setChecked(false);
        QRPreview->SetZoom(Zoom->value());
    }
    showZoom();
}

void TQuickReportViewer::QRPreviewResize()
{
    // Fits again to the new size, while a zoom chosen by hand stays as it is.
    FitClick(nullptr);
}

// While a report is on show its own settings are used, so changes made there stay with it.
// Otherwise the viewer makes its own on first use, set up from the loaded pages; that reference is
// valid until Load discards them.
QPrinter& TQuickReportViewer::printSettings()
{
    if (Report)
        return Report->PrinterSettings();
    if (!m_printSettings) {
        m_printSettings = std::make_unique<QPrinter>(QPrinter::HighResolution);
        if (OwnPrinter)
            applyPageSetup(*m_printSettings, OwnPrinter->Pages());
    }
    return *m_printSettings;
}

void TQuickReportViewer::PrintClick()
{
    const TQRPrinter* printer = QRPreview->QRPrinter();
    if (!printer)
        return;
    // Only pages that went to the printer mark the profile printed.
    if (!printer->PrintWithDialog(this, printSettings()))
        return;
    // The box stays checked while SetProfilId hides it, so the id is tested as well.
    if (CB2Ezemp->isChecked() && ProfilId > 0)
        markProfilePrinted();
}

void TQuickReportViewer::markProfilePrinted()
{
    // Without a chosen company there is no profile table to mark.
    const int firmId = currentFirmId();
    if (firmId < 1)
        return;
    TProfSession session(firmId, false);
    session.SetFieldZmieniony(ProfilId, false, QStringLiteral("Wydruk profilu"));
    session.Table->Edit();
    session.Table->FieldByName(QStringLiteral("Data"))->SetAsFloat(currentDateTimeValue());
    session.Table->Post();
}

void TQuickReportViewer::ToolButton5Click()
{
    if (Report) {
        Report->PrinterSetup(this);
        return;
    }
    const TQRPrinter* printer = QRPreview->QRPrinter();
    runPrinterSetupDialog(this, printSettings(), printer ? printer->PageCount() : 0);
}

QString TQuickReportViewer::askFileName(bool save, const QString& title, const QString& filter, const QString& proposed)
{
    QFileDialog dialog(this, title, documentsFolder(), filter);
    dialog.setObjectName(save ? QStringLiteral("SaveDialog") : QStringLiteral("OpenDialog"));
    // Set before the other properties, as Qt wants this option settled before the dialog is
    // configured.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!proposed.isEmpty())
        dialog.selectFile(proposed);
    // An empty result means cancelled, and every caller stops on it.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

void TQuickReportViewer::SaveReportClick()
{
    // Report is null once Preview has ended, as after loading a file, so the window title stands
    // in.
    const QString title = Report ? Report->ReportTitle : windowTitle();
    const QString name =
        askFileName(true, QStringLiteral("Zapisz raport"), PageFileFilter(), title + QStringLiteral(".QRP"));
    if (!name.isEmpty())
        Save(name, 1);
}

void TQuickReportViewer::Save(const QString& fileName, int)
{
    const TQRPrinter* printer = QRPreview->QRPrinter();
    if (!printer) {
        QApplication::beep();
        return;
    }
    if (fileName.isEmpty()) {
        messageBox(QStringLiteral("Nazwa pliku pusta"), QStringLiteral("TQuickReportViewer::Save"), MsgButtons::Ok,
                   MsgIcon::Information, this);
        return;
    }
    printer->Save(ReportFileName(fileName));
}

void TQuickReportViewer::LoadReportClick()
{
    const QString name = askFileName(false, QStringLiteral("Otwórz raport"), PageFileFilter(), QString());
    if (!name.isEmpty())
        Load(name);
}

void TQuickReportViewer::Load(const QString& fileName)
{
    const HourglassCursor hourglass;
    // Read first, so a refused file leaves the pages on show as they were.
    TQRPrinter loaded;
    loaded.Load(fileName);
    if (!OwnPrinter)
        OwnPrinter = std::make_unique<TQRPrinter>();
    OwnPrinter->SetPages(loaded.Pages());
    // The settings took their page setup from the earlier pages; the next use rebuilds them from
    // the new ones.
    m_printSettings.reset();
    // On a second load OwnPrinter is already on show and no loop is waiting, so neither step is
    // repeated.
    if (QRPreview->QRPrinter() != OwnPrinter.get()) {
        QRPreview->SetQRPrinter(OwnPrinter.get());
        endPreviewLoop();
    }
    SaveReport->setEnabled(true);
    QRPreview->SetPageNumber(1);
    ShowPageInfo(1);
    // A non-null sender, so with both fit buttons off the loaded pages start at 100 percent.
    FitClick(FitWidth);
    setVisible(true);
}

void TQuickReportViewer::ToolButton3Click()
{
    if (!OnExportWord) {
        messageBox(QStringLiteral("Eksport tego typu wydruku w tej wersji programu  nie jest obsługiwany."),
                   infoCaption, MsgButtons::Ok, MsgIcon::Information, this);
        return;
    }
    const QString title = Report ? Report->ReportTitle : windowTitle();
    const QString name = askFileName(true, QStringLiteral("Zapisz raport jako dokument"),
                                     QStringLiteral("Dokument RTF (*.rtf)"), title + QStringLiteral(".rtf"));
    if (name.isEmpty() || !OnExportWord)
        return;
    repaint();
    const QString path = WordDocument::rtfFileName(name);
    // One second of slack for file systems that store times coarsely: started at 10:00:05.7, the
    // limit is 10:00:04.7, so a file stamped 10:00:05 still counts, while an older file at that
    // path does not.
    const QDateTime started = QDateTime::currentDateTime().addSecs(-1);
    // Failures of the two kinds caught here end in a message and do not escape into the Qt event
    // loop that called the handler.
    try {
        OnExportWord(path);
        // The writer may have been turned back by its own question; only a written file is told.
        const QFileInfo written(path);
        if (written.isFile() && written.lastModified() >= started)
            informationBox(QStringLiteral("Zapisano dokument w pliku:\n") + path, infoCaption, this);
    } catch (const Exception& failure) {
        errorBox(failure.Message(), QStringLiteral("Błąd"), this);
    } catch (const std::exception& failure) {
        errorBox(QString::fromUtf8(failure.what()), QStringLiteral("Błąd"), this);
    }
}

void TQuickReportViewer::ExitClick()
{
    close();
}

void TQuickReportViewer::closeEvent(QCloseEvent* event)
{
    // The base handler may refuse the close, so the pages are let go only when the event is still
    // accepted. ClosePreview then lets the waiting Preview return.
    FormBase::closeEvent(event);
    if (event->isAccepted())
        ClosePreview();
}
