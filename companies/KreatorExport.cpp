/*
 * Builds the two-step window that saves one company to a zip exchange file, together with the
 * layout, label and file-row helpers that the import wizard shares. The constructor creates both
 * pages and fetches the stored login value; the first show loads the remembered options and enters
 * step 1. From then on SetStep decides which page and buttons are in use. The run button goes
 * through the stale-load check and passwordRefusal before a TExportFirma engine receives the
 * choices and writes the file. The handlers share their state through the check boxes, the
 * password edit and Step.
 */
#include "companies/KreatorExport.h"

#include "companies/ExportFirma.h"
#include "companies/StaleLoad.h"
#include "data/Options.h"
#include "data/PasswordVerifier.h"
#include "data/RiskStore.h"
#include "platform/gui/Application.h"
#include "platform/gui/Controls.h"
#include "platform/gui/MainWindowLink.h"
#include "platform/gui/MessageBoxes.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

QLabel* wizardLabel(const QString& text, QWidget* parent, const QString& colour)
{
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    if (!colour.isEmpty())
        label->setStyleSheet("color: " + colour + ";");
    return label;
}

// Both references are overwritten with widgets owned by page, so a wizard passes its own members
// here and may connect the browse button only after its file page has been built.
QHBoxLayout* fileChooser(QWidget* page, QLineEdit*& edit, QToolButton*& browse)
{
    edit = new QLineEdit(page);
    edit->setObjectName("EFileName");
    edit->setReadOnly(true);
    browse = new QToolButton(page);
    browse->setObjectName("SpeedButton1");
    browse->setText("...");
    auto* row = new QHBoxLayout;
    row->addWidget(edit, 1);
    row->addWidget(browse);
    return row;
}

WizardButtons layOutWizard(FormBase* wizard, QStackedWidget* pages, const QString& runName, const QString& runCaption)
{
    const WizardButtons buttons{namedButton(wizard, "BClose", "Zamknij"), namedButton(wizard, "BPrior", "<< Wstecz"),
                                namedButton(wizard, "BNext", "Dalej >>"), namedButton(wizard, runName, runCaption)};
    QHBoxLayout* bottom =
        buttonRow({buttons.close, wizard->createSuggestionButton(wizard)}, {buttons.prior, buttons.next, buttons.run});
    auto* layout = new QVBoxLayout(wizard);
    layout->addWidget(pages, 1);
    layout->addLayout(bottom);
    // Replaces the minimum size each wizard set earlier with what the layout really needs. The
    // default constraint would respect that explicit minimum and could let long button texts be
    // squeezed.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    wizard->setCancelButton(buttons.close);
    wizard->connectCommand(buttons.close, &QPushButton::clicked, [wizard] { wizard->close(); });
    return buttons;
}

QString exportPassword(bool protect, bool sameAsLogin, const QString& typed, const QString& stored)
{
    if (!protect)
        return {};
    // With sameAsLogin the typed text is ignored here and the stored value goes through unchanged.
    // BExportClick hands the typed text to the engine separately, as the archive password.
    return sameAsLogin ? stored : typed;
}

// firmId is read at once and the id copied, so the pointer must not be null but need not outlive
// the constructor. m_load remembers which load that id belongs to, and BExportClick compares
// against it. StoredPassword comes from the login of the current company, while FirmId names the
// company to export.
TView_KreatorExport::TView_KreatorExport(QWidget* owner, const QString& companyName, const int* firmId)
    : FormBase(owner, FormKind::MdiChild),
      FirmId(*firmId),
      ProposedName(fileSafeCompanyName(companyName)),
      m_load(RiskStore->CurrentLoad())
{
    buildUi();
    placeOnMainWindow();
    StoredPassword = loginData(currentFirmId()).Haslo;
}

void TView_KreatorExport::buildUi()
{
    setObjectName("View_KreatorExport");
    setWindowTitle("Kreator eksportu przedsiębiorstwa...");
    useToolWindowBorder();
    // The Polish button texts need more than the form's 459 pixels in the fonts used here.
    setMinimumSize(459, 223);
    PageControl1 = new QStackedWidget(this);
    PageControl1->setObjectName("PageControl1");
    Spep_1 = buildFilePage();
    Spep_2 = buildOptionsPage();
    PageControl1->addWidget(Spep_1);
    PageControl1->addWidget(Spep_2);

    // The signals are connected only after both pages exist. buildOptionsPage ticks its check
    // boxes before it creates LHaslo and EHaslo, so an earlier connection would run CBHasloClick
    // on null pointers.
    const WizardButtons buttons = layOutWizard(this, PageControl1, "BExport", "Eksportuj przedsiębiorstwo");
    BClose = buttons.close;
    BPrior = buttons.prior;
    BNext = buttons.next;
    BExport = buttons.run;
    connectCommand(BPrior, &TView_KreatorExport::BPriorClick);
    connectCommand(BNext, &TView_KreatorExport::BNextClick);
    connectCommand(BExport, &TView_KreatorExport::BExportClick);
    connectCommand(SpeedButton1, &QToolButton::clicked, [this] { SpeedButton1Click(); });
    connectCommand(CBPasswordProtect, &QCheckBox::toggled, [this] { CBHasloClick(); });
    connectCommand(CBHaslo, &QCheckBox::toggled, [this] { CBHasloClick(); });
    connectCommand(MOpis, &QPlainTextEdit::textChanged, [this] { limitDescription(); });
}

QWidget* TView_KreatorExport::buildFilePage()
{
    auto* page = new QWidget;
    page->setObjectName("Spep_1");
    MOpis = new QPlainTextEdit(page);
    MOpis->setObjectName("MOpis");
    MOpis->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QHBoxLayout* file = fileChooser(page, EFileName, SpeedButton1);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(wizardLabel("Krok 1 - Wybierz plik eksportu przedsiębiorstwa", page, "navy"));
    layout->addWidget(new QLabel("Ścieżka i nazwa pliku eksportu", page));
    layout->addLayout(file);
    layout->addWidget(new QLabel("Opis:", page));
    layout->addWidget(MOpis, 1);
    return page;
}

QWidget* TView_KreatorExport::buildOptionsPage()
{
    auto* page = new QWidget;
    page->setObjectName("Spep_2");
    CBPasswordProtect = new QCheckBox("Plik eksportu chroniony hasłem", page);
    CBPasswordProtect->setObjectName("CBPasswordProtect");
    CBPasswordProtect->setChecked(true);
    CBHaslo = new QCheckBox("Hasło identyczne jak przy logowaniu", page);
    CBHaslo->setObjectName("CBHaslo");
    CBHaslo->setChecked(true);
    // Created without text: CBHasloClick supplies the wording, which depends on CBHaslo.
    LHaslo = new QLabel(page);
    LHaslo->setObjectName("LHaslo");
    EHaslo = new QLineEdit(page);
    EHaslo->setObjectName("EHaslo");
    EHaslo->setEchoMode(QLineEdit::Password);
    auto* note = new QLabel("Hasło szyfruje tabele przedsiębiorstwa w pliku eksportu (AES-256): bez hasła nikt ich nie "
                            "odczyta, także innym programem. Nazwa przedsiębiorstwa i opis eksportu pozostają jawne.",
                            page);
    note->setObjectName("LOchrona");
    note->setWordWrap(true);
    CBDefault = new QCheckBox("Zapamiętaj opcje eksportu", page);
    CBDefault->setObjectName("CBDefault");
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(wizardLabel("Krok 2 - Wybierz opcje eksportu", page, "navy"));
    layout->addWidget(CBPasswordProtect);
    layout->addWidget(CBHaslo);
    layout->addWidget(LHaslo);
    layout->addWidget(EHaslo);
    layout->addWidget(note);
    layout->addWidget(CBDefault);
    layout->addStretch();
    return page;
}

// The description field of the record holds 127 characters here, as the form allows.
void TView_KreatorExport::limitDescription()
{
    const QString text = MOpis->toPlainText();
    // setPlainText emits textChanged again and so re-enters this method once; the second pass
    // finds exactly 127 characters and stops. Pasting 130 characters thus keeps the first 127.
    // Replacing the text also puts the cursor at the start, hence the move to the end.
    if (text.size() > 127) {
        MOpis->setPlainText(text.left(127));
        MOpis->moveCursor(QTextCursor::End);
    }
}

void TView_KreatorExport::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    // Step is -1 only until the first show. Later shows, such as after the window was hidden, must
    // not overwrite what the user has chosen meanwhile.
    if (Step != -1)
        return;
    HourglassCursor hourglass;
    if (RiskStore->Options) {
        CBPasswordProtect->setChecked(RiskStore->Options->ExportPasswordProtect);
        CBHaslo->setChecked(RiskStore->Options->ExportHasloSame);
    }
    // Called explicitly because setChecked emits toggled only on a change: when the remembered
    // options equal the boxes' initial state, nothing would have set the label.
    CBHasloClick();
    SetStep(1);
}

void TView_KreatorExport::SetStep(int step)
{
    // Steps outside 1 to 2 are ignored, so the Next and Back handlers can add or subtract one
    // without checking. The initial -1 differs from 1, which lets the first call do its work.
    if (step == Step || step < 1 || step > 2)
        return;
    Step = step;
    PageControl1->setCurrentIndex(step - 1);
    BPrior->setEnabled(step == 2);
    BNext->setEnabled(step == 1);
    BExport->setVisible(step == 2);
}

void TView_KreatorExport::CBHasloClick()
{
    // The stored login value is a verifier: the login password itself is typed to encrypt with.
    EHaslo->setEnabled(CBPasswordProtect->isChecked());
    // Either box changes what the typed text means, so text entered under the former meaning is
    // dropped instead of being used as the other password.
    EHaslo->clear();
    LHaslo->setText(CBHaslo->isChecked() ? "Hasło logowania, którym zostanie zaszyfrowany plik eksportu"
                                         : "Hasło dostępu do pliku eksportowanego przedsiębiorstwa");
}

// Three outcomes with protection on: a password of the file's own must merely be non-empty, a
// login password needs a stored value to be checked against, and it must then match that value.
// Without protection nothing is required.
QString TView_KreatorExport::passwordRefusal() const
{
    if (!CBPasswordProtect->isChecked())
        return {};
    if (!CBHaslo->isChecked())
        return EHaslo->text().isEmpty()
            ? "Nie wpisano hasła pliku eksportu.\nWpisz hasło albo wyłącz ochronę pliku hasłem."
            : QString();
    if (StoredPassword.isEmpty())
        return "Nie określono hasła logowania.\nWpisz hasło pliku albo wyłącz ochronę pliku hasłem.";
    // The typed text becomes the encryption password, so a mistyped login password has to be
    // stopped here; otherwise the file would open only with the typing error.
    if (!PasswordVerifier::matches(EHaslo->text(), StoredPassword))
        return "Wpisano błędne hasło logowania!";
    return {};
}

void TView_KreatorExport::SpeedButton1Click()
{
    ProposedName = fileSafeCompanyName(ProposedName);
    if (ProposedName.size() >= 256)
        ProposedName.truncate(254);
    QFileDialog dialog(this, "Eksport przedsiębiorstwa...");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter("Spakowany plik eksportu przedsiębiorstwa (*.zip)");
    dialog.setDefaultSuffix("zip");
    dialog.selectFile(ProposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    EFileName->setText(withZipSuffix(QDir::cleanPath(dialog.selectedFiles().first())));
}

void TView_KreatorExport::BNextClick()
{
    if (Step == 1) {
        const QString name = EFileName->text();
        // Only the folder has to exist, since the export creates the file: for "/dane/firma.zip"
        // the test is whether "/dane" is a directory. An empty name is caught first because its
        // absolute path would be the working directory.
        if (name.isEmpty() || !QFileInfo(QFileInfo(name).absolutePath()).isDir()) {
            informationBox("Nie wybrano pliku eksportu przedsiębiorstwa lub katalog nie istnieje!", "Informacja", this);
            return;
        }
    }
    SetStep(Step + 1);
}

void TView_KreatorExport::BPriorClick()
{
    SetStep(Step - 1);
}

void TView_KreatorExport::BExportClick()
{
    if (refuseStaleLoad(m_load, StaleLoadWindow::ExportWizard, this))
        return;
    // Protection without a password would write a file anyone can open.
    const QString refusal = passwordRefusal();
    if (!refusal.isEmpty()) {
        informationBox(refusal, "Informacja", this);
        return;
    }
    {
        HourglassCursor hourglass;
        // Options are saved before the export starts, so they are remembered even when the export
        // itself fails.
        if (CBDefault->isChecked() && RiskStore->Options) {
            RiskStore->Options->ExportPasswordProtect = CBPasswordProtect->isChecked();
            RiskStore->Options->ExportHasloSame = CBHaslo->isChecked();
            RiskStore->Options->SaveToRegistry();
        }
        TExportFirma engine;
        engine.PasswordProtect = CBPasswordProtect->isChecked();
        engine.Password = exportPassword(engine.PasswordProtect, CBHaslo->isChecked(), EHaslo->text(), StoredPassword);
        // The two passwords can differ: for "same as login" Password is the stored verifier, while
        // the archive needs the plain text, which passwordRefusal has already checked against it.
        if (engine.PasswordProtect)
            engine.ArchivePassword = EHaslo->text();
        engine.Description = MOpis->toPlainText();
        engine.Export(EFileName->text(), &FirmId);
        // A failed export has told its reason already.
        if (engine.ErrorText.isEmpty()) {
            // The normal cursor returns before the message box waits for the user; the guard
            // itself lives until the end of the block.
            hourglass.restore();
            informationBox("Zapisano eksport przedsiębiorstwa w pliku:\n" + withZipSuffix(EFileName->text()),
                           "Eksport przedsiębiorstwa...", this);
        }
    }
    close();
}
