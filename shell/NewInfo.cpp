/*
 * Shows a local HTML page in a small window that stays on top, and keeps the user's choice of
 * seeing it at each start. The constructor only builds the controls; the page and the check box
 * are filled on the first show. Every clicked link passes through followLink, which either loads
 * it here or hands it on. An accepted close tells ViewMain that the page was shown and saves the
 * check box through RiskStore->Options, which may be null.
 */
#include "shell/NewInfo.h"

#include "data/Options.h"
#include "data/RiskStore.h"
#include "platform/gui/Colours.h"
#include "platform/gui/Controls.h"
#include "platform/gui/MessageBoxes.h"
#include "shell/Main.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

TView_NewInfo::TView_NewInfo(QWidget* owner) : FormBase(owner, FormKind::Dialog)
{
    setObjectName("View_NewInfo");
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    buildUi();
    lockOwner();
}

void TView_NewInfo::buildUi()
{
    setWindowTitle("Co nowego w programie ...");
    QPalette silver = palette();
    silver.setColor(QPalette::Window, colours::silver);
    setPalette(silver);
    przegladarka = new QTextBrowser(this);
    przegladarka->setObjectName("przegladarka");
    // Stops the browser from following links itself, so a click arrives only as anchorClicked and
    // followLink decides where it goes.
    przegladarka->setOpenLinks(false);
    connect(przegladarka, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { followLink(url); });
    SpeedButton1 = namedButton(this, "SpeedButton1", "Zamknij");
    SBDrukuj = namedButton(this, "SBDrukuj", "Drukuj");
    CheckBox1 = new QCheckBox("Pokaż na starcie programu.", this);
    CheckBox1->setObjectName("CheckBox1");
    QFont bold = SpeedButton1->font();
    bold.setBold(true);
    for (QWidget* control : std::initializer_list<QWidget*>{SpeedButton1, SBDrukuj, CheckBox1}) {
        control->setFont(bold);
        QPalette navy = control->palette();
        navy.setColor(QPalette::ButtonText, colours::navy);
        navy.setColor(QPalette::WindowText, colours::navy);
        control->setPalette(navy);
    }
    for (QPushButton* button : {SpeedButton1, SBDrukuj})
        button->setFlat(true);
    connectCommand(SpeedButton1, &TView_NewInfo::BCloseClick);
    connectCommand(SBDrukuj, &TView_NewInfo::SBDrukujClick);
    setCancelButton(SpeedButton1);
    auto* panel = new QHBoxLayout;
    panel->addWidget(CheckBox1);
    panel->addStretch(1);
    panel->addWidget(SBDrukuj);
    panel->addWidget(SpeedButton1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(przegladarka, 1);
    layout->addLayout(panel);
    resize(750, 515);
}

// A DataVersion of 7 gives "index_7.htm" directly in ProgramDir.
QString TView_NewInfo::PagePath()
{
    return RiskStore->ProgramDir + "/index_" + QString::number(RiskStore->DataVersion) + ".htm";
}

void TView_NewInfo::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    // Qt sends a show event each time a hidden window reappears. Loading again would drop a tick
    // not yet saved and leave the page the user had moved to.
    if (!m_shown) {
        m_shown = true;
        runCommand([this] { FormShow(); });
    }
}

void TView_NewInfo::FormShow()
{
    if (const TOptions* options = RiskStore->Options)
        CheckBox1->setChecked(options->WhatsNew);
    const QString page = PagePath();
    // Without the page file the browser stays empty and the window still opens.
    if (QFileInfo(page).isFile())
        przegladarka->setSource(QUrl::fromLocalFile(page));
}

void TView_NewInfo::followLink(const QUrl& url)
{
    // Pages beside the program open here; any other address goes to the desktop's browser.
    const QUrl target = przegladarka->source().resolved(url);
    // The link was resolved against the page on display, so "a.htm" means a file beside it.
    // toLocalFile leaves out a "#part" ending, so links into a page pass the file test too. A
    // local file that does not exist takes the other branch.
    if (target.isLocalFile() && QFileInfo(target.toLocalFile()).isFile())
        przegladarka->setSource(target);
    else
        openUrlOrTell(target, this);
}

void TView_NewInfo::SBDrukujClick()
{
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        przegladarka->print(&printer);
}

void TView_NewInfo::BCloseClick()
{
    close();
}

void TView_NewInfo::closeEvent(QCloseEvent* event)
{
    FormBase::closeEvent(event);
    // The base class may have refused the close; the window then stays open and nothing is
    // recorded.
    if (!event->isAccepted())
        return;
    if (ViewMain)
        ViewMain->NewInfoShown = true;
    if (TOptions* options = RiskStore->Options) {
        options->WhatsNew = CheckBox1->isChecked();
        runCommand([options] { options->SaveToRegistry(); });
    }
}
