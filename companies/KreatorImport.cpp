/*
 * Leads the user from choosing an exchange file to a new company in the data set in use. Choosing
 * a file shows its header facts, and leaving step 1 checks the file again and decides whether a
 * password step follows. That decision, held in PasswordNeeded, controls SetStep and the final
 * password check. The import handler settles password, edition and company name in turn, then runs
 * the engine under a progress window. Engine is shared by these steps and released when the window
 * closes, at which point an owner other than the main window is told of the new company.
 */
#include "companies/KreatorImport.h"

#include "companies/ExportFirma.h"
#include "companies/ImportFirma.h"
#include "companies/KreatorExport.h"
#include "companies/Progress.h"
#include "companies/StaleLoad.h"
#include "data/FirmSession.h"
#include "data/Options.h"
#include "data/PasswordVerifier.h"
#include "data/RiskStore.h"
#include "platform/gui/Application.h"
#include "platform/gui/MainWindowLink.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/system/DateTime.h"
#include "platform/system/SystemInfo.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString noInformation = QStringLiteral("brak informacji");

// Ignores case, so "Alfa" and "ALFA" count as the same company name, both when a clash is detected
// and when a copy name is chosen.
bool contains(const QStringList& names, const QString& name)
{
    return names.contains(name, Qt::CaseInsensitive);
}

} // namespace

// Counts upwards until a name is free. With "Alfa" and "Kopia (1) Alfa" taken, "Alfa" becomes
// "Kopia (2) Alfa". The loop ends because the list is finite and each number gives a different
// candidate.
QString importCopyName(const QString& name, const QStringList& names)
{
    for (int n = 1;; ++n) {
        const QString candidate = "Kopia (" + QString::number(n) + ") " + name;
        if (!contains(names, candidate))
            return candidate;
    }
}

// True when the file's folder is missing or read-only, or lies on a volume that is not fixed. The
// folder is judged, not the file itself.
bool needsLocalCopy(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    const PathInfo info = pathInfo(folder);
    if (!info.exists || info.isReadOnly)
        return true;
    QString root;
    VolumeType type = VolumeType::Fixed;
    // The longest matching root wins, because volumes nest: for "/media/usb/firmy" both "/" and
    // "/media/usb" match, and the second one decides. If no root matches, the volume counts as
    // fixed and no copy is made.
    for (const VolumeInfo& volume : volumes()) {
        // The closing slash makes the comparison stop at whole folder names; without it the root
        // "/media/usb" would also claim "/media/usb2".
        const QString prefix = volume.root.endsWith('/') ? volume.root : volume.root + "/";
        if ((folder + "/").startsWith(prefix) && volume.root.size() > root.size()) {
            root = volume.root;
            type = volume.type;
        }
    }
    return type != VolumeType::Fixed;
}

TView_KreatorImport::TView_KreatorImport(QWidget* owner)
    : FormBase(owner, FormKind::MdiChild), Engine(std::make_unique<TImportFirma>()), m_load(RiskStore->CurrentLoad())
{
    buildUi();
    placeOnMainWindow();
    const TLoginData login = loginData(currentFirmId());
    Haslo = login.Haslo;
    Uzytkownik = login.Uzytkownik;
    Imie = login.Imie;
    Nazwisko = login.Nazwisko;
    // Names is filled once, here, and BImportClick compares against this list. If the company
    // table can't be opened, the list stays empty and no name counts as taken.
    TFirmSession firms(true);
    if (firms.Opened && firms.Table && firms.Table->Active()) {
        for (firms.Table->First(); !firms.Table->Eof() && !firms.Table->IsEmpty(); firms.Table->Next())
            Names.append(firms.Table->FieldByName("Nazwa")->AsString());
    }
}

// Defined here, where the include makes TImportFirma a complete type, as destroying Engine
// requires.
TView_KreatorImport::~TView_KreatorImport() = default;

void TView_KreatorImport::buildUi()
{
    setObjectName("View_KreatorImport");
    setWindowTitle("Kreator importu przedsiębiorstwa...");
    useToolWindowBorder();
    setMinimumSize(486, 237);
    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName("PageControl1");
    // The order of these three calls matters: SetStep shows the page at index step - 1, so the
    // password page has to come last as step 3.
    PageControl1->addWidget(buildFilePage());
    PageControl1->addWidget(buildOptionsPage());
    PageControl1->addWidget(buildPasswordPage());

    const WizardButtons buttons = layOutWizard(this, PageControl1, "BImport", "Importuj przedsiębiorstwo");
    BClose = buttons.close;
    BPrior = buttons.prior;
    BNext = buttons.next;
    BImport = buttons.run;
    connectCommand(BPrior, &TView_KreatorImport::BPriorClick);
    connectCommand(BNext, &TView_KreatorImport::BNextClick);
    connectCommand(BImport, &TView_KreatorImport::BImportClick);
    connectCommand(SpeedButton1, &QToolButton::clicked, [this] { SpeedButton1Click(); });
}

QWidget* TView_KreatorImport::buildFilePage()
{
    auto* page = new QWidget;
    page->setObjectName("Spep_1");
    LFirmaName = new QLabel(noInformation, page);
    LFirmaName->setObjectName("LFirmaName");
    LData = new QLabel(noInformation, page);
    LData->setObjectName("LData");
    MOpis = new QPlainTextEdit(noInformation, page);
    MOpis->setObjectName("MOpis");
    MOpis->setReadOnly(true);
    MOpis->setFrameShape(QFrame::NoFrame);
    QHBoxLayout* file = fileChooser(page, EFileName, SpeedButton1);
    auto* facts = new QGridLayout;
    facts->addWidget(wizardLabel("Importowane przedsiębiorstwo:", page), 0, 0);
    facts->addWidget(LFirmaName, 0, 1);
    facts->addWidget(wizardLabel("Data utworzenia pliku:", page), 1, 0);
    facts->addWidget(LData, 1, 1);
    facts->addWidget(wizardLabel("Opis:", page), 2, 0, Qt::AlignTop);
    facts->addWidget(MOpis, 2, 1);
    facts->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(wizardLabel("Krok 1 - Wybierz plik importu przedsiębiorstwa", page, "navy"));
    layout->addWidget(new QLabel("Ścieżka i nazwa pliku importu", page));
    layout->addLayout(file);
    layout->addLayout(facts, 1);
    return page;
}

QWidget* TView_KreatorImport::buildOptionsPage()
{
    auto* page = new QWidget;
    page->setObjectName("Spep_2");
    CBImportRiskScore =
        new QCheckBox("Zaktualizuj puste ustawienia dla metody RiskScore w zagrożeniach wzorcowych", page);
    CBImportRiskScore->setObjectName("CBImportRiskScore");
    CBImportPN = new QCheckBox("Zaktualizuj puste ustawienia dla metody PN-N-18002 w zagrożeniach wzorcowych", page);
    CBImportPN->setObjectName("CBImportPN");
    CBDefault = new QCheckBox("Zapamiętaj opcje importu", page);
    CBDefault->setObjectName("CBDefault");
    P1 = wizardLabel("przeczytaj...", page, "red");
    P1->setObjectName("P1");
    P1->setCursor(Qt::PointingHandCursor);
    // P1 is a plain label without a click signal, so eventFilter supplies both its hover colours
    // and its click.
    P1->installEventFilter(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(wizardLabel("Krok 2 - Wybierz opcje importu", page, "navy"));
    layout->addWidget(CBImportRiskScore);
    layout->addWidget(CBImportPN);
    layout->addWidget(CBDefault);
    layout->addWidget(P1, 0, Qt::AlignRight);
    layout->addStretch();
    return page;
}

QWidget* TView_KreatorImport::buildPasswordPage()
{
    auto* page = new QWidget;
    page->setObjectName("Spep_3");
    EHaslo = new QLineEdit(page);
    EHaslo->setObjectName("EHaslo");
    EHaslo->setEchoMode(QLineEdit::Password);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(wizardLabel("Krok 3 - Podaj hasło dostępu", page, "navy"));
    layout->addWidget(new QLabel("Hasło dostępu do pliku importowanego przedsiębiorstwa", page));
    layout->addWidget(EHaslo);
    auto* note = new QLabel(
        "Tabele przedsiębiorstwa w pliku zaszyfrowanym odczytuje się tylko z hasłem nadanym przy eksporcie.", page);
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addStretch();
    return page;
}

bool TView_KreatorImport::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == P1) {
        if (event->type() == QEvent::Enter)
            P1->setStyleSheet("color: blue;");
        else if (event->type() == QEvent::Leave)
            P1->setStyleSheet("color: red;");
        else if (event->type() == QEvent::MouseButtonRelease)
            runCommand([this] { P1Click(); });
    }
    // The event is passed on after the colour change or click, so the label and the base form
    // still handle it as usual.
    return FormBase::eventFilter(watched, event);
}

void TView_KreatorImport::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    // Loads the remembered options on the first show only, while Step is still -1; a later show
    // keeps the user's choices.
    if (Step != -1)
        return;
    HourglassCursor hourglass;
    LData->setText(noInformation);
    MOpis->setPlainText(noInformation);
    if (RiskStore->Options) {
        CBImportRiskScore->setChecked(RiskStore->Options->ImportRiskScore);
        CBImportPN->setChecked(RiskStore->Options->ImportPN);
    }
    SetStep(1);
}

void TView_KreatorImport::SetStep(int step)
{
    // Step 3 exists only while PasswordNeeded is set. Because a call with the current step returns
    // early, a change of PasswordNeeded reaches the buttons only with the next change of step, so
    // BNextClick sets it before moving on.
    if (step == Step || step < 1 || step > 3 || (step == 3 && !PasswordNeeded))
        return;
    Step = step;
    PageControl1->setCurrentIndex(step - 1);
    BPrior->setEnabled(step > 1);
    // Without a password step 2 is the last one, so it shows the import button and disables "Dalej
    // >>". With a password step 2 still leads on, and the import button appears on step 3.
    const bool last = step == 3 || (step == 2 && !PasswordNeeded);
    BNext->setEnabled(!last);
    BImport->setVisible(step > 1 && last);
}

void TView_KreatorImport::SpeedButton1Click()
{
    // Cleared before a file is chosen because ChooseFile returns early when copying or checking
    // fails; the facts of the previous file would otherwise stand beside the new name.
    LData->setText(noInformation);
    MOpis->setPlainText(noInformation);
    LFirmaName->setText(noInformation);
    QFileDialog dialog(this, "Import przedsiębiorstwa...", massExportFolder());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter("Spakowany plik eksportu przedsiębiorstwa (*.zip)");
    dialog.setDefaultSuffix("zip");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    ChooseFile(QDir::cleanPath(dialog.selectedFiles().first()));
}

void TView_KreatorImport::ChooseFile(const QString& path)
{
    HourglassCursor hourglass;
    EFileName->setText(path);
    // From here on the path in EFileName counts: the later steps read that edit, so once it holds
    // the copy's path they work on the copy instead of the original medium.
    if (needsLocalCopy(path)) {
        const QString folder = RiskStore->ProgramDir + "/Eksport";
        const QString copy = folder + "/" + QFileInfo(path).fileName();
        QDir().mkpath(folder);
        QFile::remove(copy);
        if (!QFile::copy(path, copy))
            return;
        EFileName->setText(copy);
    }
    Engine->ArchivePassword.clear();
    // A file that fails the check keeps its path in the edit but shows no facts. The user is told
    // on BNextClick, which repeats the check.
    if (Engine->CheckImportFile(EFileName->text()) != 0)
        return;
    Engine->ReadHeader(EFileName->text());
    LData->setText(formatDateTime("yyyy-mm-dd, hh:nn:ss", Engine->ExportDate));
    MOpis->setPlainText(Engine->Description);
    LFirmaName->setText(Engine->ImportName);
}

// Called when leaving step 2 and again by the import. The second call is needed for files without
// a password step, where "Dalej >>" is disabled on step 2 and BNextClick can't run there.
void TView_KreatorImport::SaveOptions()
{
    if (!CBDefault->isChecked() || !RiskStore->Options)
        return;
    RiskStore->Options->ImportRiskScore = CBImportRiskScore->isChecked();
    RiskStore->Options->ImportPN = CBImportPN->isChecked();
    RiskStore->Options->SaveToRegistry();
}

void TView_KreatorImport::BNextClick()
{
    if (Step == 1) {
        // A password typed for another file must not be tried on this one.
        Engine->ArchivePassword.clear();
        QString filePassword;
        // The check is repeated because the edit may still be empty or hold a file that failed in
        // ChooseFile. For a good unencrypted file, an empty password or one equal to Haslo skips
        // step 3, while any other value asks for it.
        const bool good = Engine->CheckImportFile(EFileName->text()) == 0;
        if (good)
            Engine->ReadPassword(EFileName->text(), filePassword);
        // Encrypted tables open with their password alone; files without encryption keep their
        // verifier, which the login's own password passes.
        PasswordNeeded = Engine->Encrypted || (!filePassword.isEmpty() && filePassword != Haslo);
        if (!good) {
            informationBox("Nie wybrano pliku importu przedsiębiorstwa lub plik jest uszkodzony!", "Informacja", this);
            return;
        }
    } else if (Step == 2) {
        SaveOptions();
    }
    SetStep(Step + 1);
}

void TView_KreatorImport::BPriorClick()
{
    SetStep(Step - 1);
}

void TView_KreatorImport::BImportClick()
{
    if (refuseStaleLoad(m_load, StaleLoadWindow::ImportWizard, this))
        return;
    // Encrypted files have to be unlocked before the check and ReadPassword below work on them. A
    // wrong password leaves the wizard open for another try.
    if (Engine->Encrypted && !Engine->Unlock(EFileName->text(), EHaslo->text())) {
        informationBox("Wprowadzono niepoprawne hasło!", "Informacja", this);
        return;
    }
    if (Engine->CheckImportFile(EFileName->text()) == 0) {
        QString filePassword;
        Engine->ReadPassword(EFileName->text(), filePassword);
        // This applies to encrypted files too. The export gives such a file either a verifier of
        // the typed password or the login's verifier that the typed password matched, so the text
        // that unlocks it should pass here as well.
        if (PasswordNeeded && !PasswordVerifier::matches(EHaslo->text(), filePassword)) {
            informationBox("Wprowadzono niepoprawne hasło!", "Informacja", this);
            return;
        }
        if (!AcceptEdition())
            return;
        if (Engine->ImportName.isEmpty())
            Engine->ImportName = Engine->Info.Nazwa;
        // Refusing a new name cancels only this click and leaves the wizard open. Agreeing
        // replaces the engine's ImportName, which then also appears in the progress title and the
        // final message.
        if (contains(Names, Engine->ImportName)) {
            if (!askYesNo("Przedsiębiorstwo o takiej nazwie już istnieje.\nCzy zaimportować firmę pod inną nazwą?",
                          "Import przedsiębiorstwa...", MsgIcon::Question, this))
                return;
            Engine->ImportName = importCopyName(Engine->ImportName, Names);
        }
        // The new company gets the data of the login doing the import, read in the constructor,
        // not the password typed to open the file.
        Engine->Password = Haslo;
        Engine->UserName = Uzytkownik;
        Engine->FirstName = Imie;
        Engine->Surname = Nazwisko;
        Engine->RiskScoreUpdate = CBImportRiskScore->isChecked();
        Engine->PolskaNormaUpdate = CBImportPN->isChecked();
        SaveOptions();
        QWidget* main = findMainWindow();
        auto* progress = new TView_Progress(main ? main : this);
        progress->setWindowTitle("Import przedsiębiorstwa " + Engine->ImportName);
        progress->show();
        Engine->Progress = progress;
        // The window holds the main window's lock: it goes however the import ends.
        const auto finish = qScopeGuard([&] {
            Engine->Progress = nullptr;
            progress->Finish();
        });
        // Declared after the guard, so it is destroyed first: the cursor is restored, then the
        // engine lets go of the progress window and that window finishes.
        HourglassCursor hourglass;
        if (Engine->Import(EFileName->text()) == 0)
            NewFirmId = Engine->NewFirmId;
    }
    // Import can return 0 with an id of -1 when nothing was imported, so success is judged by a
    // positive id. The block above has ended by now, so neither progress window nor hourglass is
    // in the way of the message.
    if (NewFirmId > 0)
        informationBox("Zaimportowano przedsiębiorstwo „" + Engine->ImportName + "” z pliku:\n" + EFileName->text(),
                       "Import przedsiębiorstwa...", this);
    close();
}

// A file of a newer edition loses what this one does not know: only with the user's word.
bool TView_KreatorImport::AcceptEdition()
{
    const int edition = Engine->Info.ProgramNumber;
    // Files of the same or an older edition pass without a question. With the program at 11, a
    // file numbered 11 goes through and one numbered 12 asks first.
    if (edition <= RiskStore->ProgramNumber)
        return true;
    return askYesNo(QString("Plik importu utworzyła nowsza wersja programu (%1) niż używana (%2).\n"
                            "Dane, których ta wersja nie zna, nie zostaną zaimportowane.\n"
                            "Czy zaimportować przedsiębiorstwo?")
                        .arg(edition)
                        .arg(RiskStore->ProgramNumber),
                    "Import przedsiębiorstwa...", MsgIcon::Question, this);
}

void TView_KreatorImport::P1Click()
{
    RiskStore->ShowHelp(15, 1003);
}

void TView_KreatorImport::closeEvent(QCloseEvent* event)
{
    FormBase::closeEvent(event);
    // The base class may refuse the close. The engine has to survive in that case, because the
    // window stays usable and its handlers use Engine without testing for null.
    if (!event->isAccepted())
        return;
    Engine.reset();
    // The new id travels inside the message's pointer argument, so the receiver must turn it back
    // into a number and never dereference it. Nothing is sent when no company was created.
    if (!ownerIsMainWindow() && NewFirmId > 0)
        sendMessage(Owner(), WindowMessage::CompanyChanged, WindowMessage::CompanySaved, numberAsPointer(NewFirmId));
}
