/*
 * Shows the system information as read-only text and prints it or exports it to Word. FormShow
 * fills Memo1 from RiskStore, and the report copies that text when it is built, so paper and
 * document match what the window shows. BPrintClick builds the report inside the function it gives
 * to PrintReport and holds it in Report, because the preview request refers to it. The report is
 * dropped once PrintReport has returned.
 */
#include "shell/SystemInfo.h"

#include "components/QRGridEx.h"
#include "components/QRMakeWord.h"
#include "data/RiskStore.h"
#include "platform/gui/Controls.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/report/QRText.h"
#include "platform/system/SystemInfo.h"
#include "reports/Reportviewer.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QFont arial(int points, bool bold = false)
{
    QFont font("Arial", points);
    font.setBold(bold);
    return font;
}

} // namespace

QString programFooter(int programNumber)
{
    QString version = QString::number(programNumber);
    for (int position : {3, 2, 1}) {
        if (version.size() > position)
            version.insert(position, '.');
    }
    return "Wydruk z programu Ruruvavoved ORBEX  Rovir iravid ozuzudaver (wersja " + version + ")";
}

QString withLineFeeds(const QString& text)
{
    // replace works in place, so it is applied to a copy. A carriage return without a line feed
    // after it is kept.
    return QString(text).replace("\r\n", "\n");
}

// ---------------------------------------------------------------- report

TReport_SystemInfo::TReport_SystemInfo(TSystem_Info*, const QPlainTextEdit* memo)
{
    QuickRep1.ReportTitle = "Informacje szczegółowe o systemie";
    QuickRep1.Page.TopMargin = QuickRep1.Page.BottomMargin = 10;
    QuickRep1.Page.LeftMargin = QuickRep1.Page.RightMargin = 10;
    QuickRep1.Font = arial(10);
    QuickRep1.Options.FirstPageHeader = true;
    QuickRep1.Options.LastPageFooter = true;
    QuickRep1.PrintIfEmpty = true;

    auto* header = new TQRBand(&QuickRep1, rbPageHeader);
    header->Height = 53;
    auto* title = new TQRBand(&QuickRep1, rbTitle);
    title->Height = 30;
    QRLabel1 = new TQRLabel(title, "Informacje szczegółowe o systemie");
    QRLabel1->Font = arial(14, true);
    QRLabel1->AutoSize = true;
    // Tied to the title band, so the memo follows the heading.
    auto* child = new TQRChildBand(&QuickRep1, title);
    child->Height = 20;
    QRMemo1 = new TQRMemo(child);
    QRMemo1->Width = child->Width();
    // The memo grows with its text, so the band's height of 20 does not limit how many lines are
    // printed.
    QRMemo1->AutoStretch = true;
    QRMemo1->WordWrap = true;
    QRMemo1->Font = arial(10);
    QRGridEx1 = new TQRGridEx(&QuickRep1);
    // Disabled for printing, yet still needed: WordWriter builds its TQRMakeWord on this grid.
    QRGridEx1->Enabled = false;
    auto* footer = new TQRBand(&QuickRep1, rbPageFooter);
    footer->Height = 20;
    QRWersja = new TQRLabel(footer, programFooter(RiskStore->ProgramNumber));
    QRWersja->Font = arial(8);
    QRWersja->Width = footer->Width();
    QRWersja->Alignment = taRightJustify;

    // Text is kept whole for WordWriter, while the printed memo gets it split into lines. A null
    // memo gives an empty text and thus one empty line.
    Text = withLineFeeds(memo ? memo->toPlainText() : QString());
    QRMemo1->Lines = Text.split('\n');
}

TReport_SystemInfo::~TReport_SystemInfo() = default;

void TReport_SystemInfo::WordWriter(const QString& path)
{
    HourglassCursor hourglass;
    TQRMakeWord word(QRGridEx1);
    // The document is opened if it is not ready yet and then tested again; if it is still not
    // ready, the method ends without writing a file.
    if (!word.DocumentReady())
        word.OpenDocument();
    if (!word.DocumentReady())
        return;
    // The two SetSeekView calls enclose the footer text. The second must come before the first
    // AddText, so that the title and the information go into the body.
    word.SetSeekView(1);
    word.AddHeaderFooterText("\n" + QRWersja->Caption, taRightJustify, TQRTextFont::of(*QRWersja), Qt::white);
    word.SetSeekView(0);
    word.AddText(QRLabel1->Caption, taLeftJustify, TQRTextFont::of(*QRLabel1), Qt::white);
    word.AddText("\n\n", taLeftJustify, TQRTextFont::of(*QRMemo1), Qt::white);
    word.AddText(Text, taLeftJustify, TQRTextFont::of(*QRMemo1), Qt::white);
    word.SaveAs(path);
    word.CloseDocument();
}

// ---------------------------------------------------------------- window

TSystem_Info::TSystem_Info(QWidget* owner) : FormBase(owner, FormKind::MdiChild)
{
    setObjectName("System_Info");
    buildUi();
    placeOnMainWindow(0);
    lockOwner();
}

void TSystem_Info::buildUi()
{
    setWindowTitle("Informacje szczegółowe o systemie...");
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    BitBtn1 = namedButton(this, "BitBtn1", "Zamknij");
    BPrint = namedButton(this, "BPrint", "Drukuj");
    connectCommand(BitBtn1, &QPushButton::clicked, [this] { close(); });
    connectCommand(BPrint, &TSystem_Info::BPrintClick);
    setCancelButton(BitBtn1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BPrint);
    buttons->addWidget(BitBtn1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo1, 1);
    layout->addLayout(buttons);
    resize(692, 323);
}

void TSystem_Info::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    runCommand([this] { FormShow(); });
}

void TSystem_Info::FormShow()
{
    HourglassCursor hourglass;
    Memo1->clear();
    QString text;
    // The memo takes the returned string; the local variable just serves as the argument. This
    // runs at each showing, so the information is read anew.
    Memo1->setPlainText(RiskStore->GetSystemInfo(text));
}

void TSystem_Info::BPrintClick()
{
    // The request holds a pointer to QuickRep1, and its export function reads Report when it is
    // called. Report is therefore a member, not a local of this function, and must not be reset
    // before PrintReport returns.
    PrintReport(this, "Błąd Drukarki", [this] {
        Report = std::make_unique<TReport_SystemInfo>(this, Memo1);
        Report->QuickRep1.Prepare();
        TPreviewRequest request;
        request.report = &Report->QuickRep1;
        request.exportWord = [this](const QString& path) {
            Report->WordWriter(path);
            return 0;
        };
        request.caption = "Informacje szczegółowe o systemie";
        return request;
    });
    Report.reset();
}
