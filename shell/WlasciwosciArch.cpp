/*
 * Lets the user choose where automatic archives go and how often they are made, and deletes old
 * ones on request. A reusable panel holds the controls and reports user edits through a signal,
 * while the dialog around it loads the stored options into the panel and writes them back to both
 * the options in memory and the settings key. Small free functions convert the interval, tidy the
 * folder and refuse one that lies in a data set. An accepted close passes the folder text on to an
 * owner other than the main window.
 */
#include "shell/WlasciwosciArch.h"

#include "data/Options.h"
#include "data/RiskStore.h"
#include "platform/gui/Controls.h"
#include "platform/gui/MainWindowLink.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/system/Exception.h"
#include "platform/system/Settings.h"
#include "shell/RiskArchiwizacja.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Days by radio index, in the order of the panel's captions; 0 stands for switched off.
// archTimeIndex is the inverse and has to change together with this array.
const int archTimes[] = {7, 30, 120, 0};

} // namespace

int archTimeIndex(int archTime)
{
    switch (archTime) {
    case 0: return 3;
    case 30: return 1;
    case 120: return 2;
    default: return 0;
    }
}

int archTimeValue(int index)
{
    return index >= 0 && index < 4 ? archTimes[index] : archTimes[0];
}

QString withTrailingSeparator(const QString& folder)
{
    if (folder.isEmpty() || folder.endsWith('/') || folder.endsWith('\\'))
        return folder;
    return folder + '/';
}

bool archiveFolderInsideData(const QString& folder)
{
    if (folder.trimmed().isEmpty() || !RiskStore)
        return false;
    // Both sides are made absolute and cleaned, so a trailing slash or a ".." in the typed text
    // cannot hide a match.
    const QString path = QDir::cleanPath(QFileInfo(folder.trimmed()).absoluteFilePath());
    for (const QString& set : {RiskStore->DataDir, RiskStore->ClipBoardDir}) {
        const QString data = QDir::cleanPath(QFileInfo(set).absoluteFilePath());
        // The slash is added so that only whole folder names count: with data in /p/data,
        // /p/data/arch is inside but /p/data_old is not.
        if (path == data || path.startsWith(data + '/'))
            return true;
    }
    return false;
}

void refuseArchiveFolder(const QString& folder, QWidget* parent)
{
    messageBox("Folder archiwum nie może być folderem danych programu ani leżeć wewnątrz niego:\n" + folder
                   + "\nOdtworzenie lub import danych usunęłyby archiwa razem z danymi. Wybierz inny folder.",
               "Informacja", MsgButtons::Ok, MsgIcon::Warning, parent);
}

int deleteOldArchives(const QString& folder, const QDateTime& threshold, QStringList* failed)
{
    int count = 0;
    const QDir dir(folder);
    for (const ArchiveListEntry& entry : listArchives(folder, 0)) {
        // An archive stamped exactly at the threshold is deleted too; only later ones stay.
        if (entry.stamp > threshold)
            continue;
        // A file that cannot be removed does not stop the loop; its name is kept only if the
        // caller passed a list.
        if (QFile::remove(dir.filePath(entry.name)))
            ++count;
        else if (failed)
            failed->append(entry.name);
    }
    return count;
}

// ---------------------------------------------------------------- shared controls

ArchiveControls::ArchiveControls(QWidget* parent) : QWidget(parent)
{
    RArchwizacja = new QGroupBox(" Automatyczna archiwizacja ", this);
    RArchwizacja->setObjectName("RArchwizacja");
    Items = new QButtonGroup(this);
    auto* items = new QHBoxLayout(RArchwizacja);
    const QStringList captions = {"co tydzień", "co miesiąc", "co kwartał", "wyłączona"};
    // The loop index is also the button id, which archTimeValue takes as its index.
    for (int i = 0; i < captions.size(); ++i) {
        auto* radio = new QRadioButton(captions[i], RArchwizacja);
        radio->setObjectName("RArchwizacja_" + QString::number(i));
        Items->addButton(radio, i);
        items->addWidget(radio);
    }
    Items->button(0)->setChecked(true);
    // idClicked and textEdited below fire for the user's actions but not for setChecked or
    // setText, so loading stored values does not raise changed().
    connect(Items, &QButtonGroup::idClicked, this, [this] { emit changed(); });

    auto* place = new QGroupBox(" Lokalizacja plików archiwów: ", this);
    EPath = new QLineEdit(place);
    EPath->setObjectName("EPath");
    connect(EPath, &QLineEdit::textEdited, this, [this] { emit changed(); });
    Button1 = namedButton(place, "Button1", "Przeglądaj...");
    connect(Button1, &QPushButton::clicked, this, [this] { runGuarded([this] { Button1Click(); }); });
    auto* placeRow = new QHBoxLayout(place);
    placeRow->addWidget(new QLabel("Folder:", place));
    placeRow->addWidget(EPath, 1);
    placeRow->addWidget(Button1);

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->addItems({"12 miesięcy", "11 miesięcy", "10 miesięcy", "9  miesięcy", "8  miesięcy", "7  miesięcy",
                         "6  miesięcy", "5  miesięcy", "4  miesiące", "3  miesiące", "2  miesiące", "1  miesiąc"});
    Button2 = namedButton(this, "Button2", "Usuń");
    connect(Button2, &QPushButton::clicked, this, [this] { runGuarded([this] { Button2Click(); }); });
    auto* ageRow = new QHBoxLayout;
    ageRow->addWidget(new QLabel("Usuń archiwa starsze niż:", this));
    ageRow->addWidget(ComboBox1);
    ageRow->addWidget(Button2);
    ageRow->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(RArchwizacja);
    layout->addWidget(place);
    layout->addLayout(ageRow);
}

int ArchiveControls::itemIndex() const
{
    return Items->checkedId();
}

void ArchiveControls::setItemIndex(int index)
{
    // An index without a button leaves the current choice as it is.
    if (QAbstractButton* button = Items->button(index))
        button->setChecked(true);
}

int ArchiveControls::months() const
{
    // Follows the order of the combo items: index 0 gives 12, index 11 gives 1. No selection,
    // index -1, counts as the first item.
    return 12 - qMax(0, ComboBox1->currentIndex());
}

void ArchiveControls::Button1Click()
{
    const QString folder = QFileDialog::getExistingDirectory(window(), "Wybierz katalog archiwizacji danych",
                                                             EPath->text(), QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return;
    // setText does not emit textEdited, so the change has to be announced here by hand.
    EPath->setText(withTrailingSeparator(folder));
    emit changed();
}

void ArchiveControls::Button2Click()
{
    const TOptions* options = RiskStore->Options;
    if (!options || !askYesNo("Czy na pewno usunąć archiwa?", "Usuń archiwa", MsgIcon::Question, window()))
        return;
    // The saved folder, not the one being typed; without one there is nothing to clean.
    const QString folder = options->ArchPath;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    // A month counts as 30 days, so "12 miesięcy" reaches back 360 days from now.
    const QDateTime threshold = QDateTime::currentDateTime().addDays(-30LL * months());
    QStringList failed;
    const int count = deleteOldArchives(folder, threshold, &failed);
    // Two boxes can follow one another when some files went and others did not; the one about
    // finding nothing appears only if no deletion was even tried.
    if (!failed.isEmpty())
        messageBox("Nie udało się usunąć plików:\n" + failed.join("\n"), "Usuń archiwa", MsgButtons::Ok,
                   MsgIcon::Warning, window());
    if (count > 0)
        informationBox("Usunięto " + QString::number(count) + " plików.", "Informacja", window());
    else if (failed.isEmpty())
        informationBox("Nie znaleziono plików spełniających podany warunek.", "Informacja", window());
}

// ---------------------------------------------------------------- the dialog

void sendArchiveFolder(QWidget* owner, const QString& folder)
{
    if (!owner || isMainWindow(owner))
        return;
    // The message carries the address of this local copy, which is valid only until the function
    // returns.
    QString text = folder;
    sendMessage(owner, WindowMessage::ArchiveStep, WindowMessage::ArchiveFolderChosen, &text);
}

TViewWlasciwosciArch::TViewWlasciwosciArch(QWidget* owner) : FormBase(owner, FormKind::MdiChild)
{
    setObjectName("ViewWlasciwosciArch");
    buildUi();
    placeOnMainWindow(0);
    lockOwner();
    runCommand([this] { LoadSettings(); });
}

void TViewWlasciwosciArch::buildUi()
{
    setWindowTitle("Właściwości archiwizacji");
    Controls = new ArchiveControls(this);
    BAnuluj = namedButton(this, "BAnuluj", "Anuluj");
    BClose = namedButton(this, "BClose", "Zapisz i zamknij");
    QFont bold = BClose->font();
    bold.setBold(true);
    BClose->setFont(bold);
    connectCommand(BAnuluj, &TViewWlasciwosciArch::BAnulujClick);
    connectCommand(BClose, &TViewWlasciwosciArch::BCloseClick);
    setCancelButton(BAnuluj);
    QHBoxLayout* buttons = buttonRow({createSuggestionButton()}, {BAnuluj, BClose});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Controls);
    layout->addStretch(1);
    layout->addLayout(buttons);
    resize(420, 230);
}

void TViewWlasciwosciArch::LoadSettings()
{
    if (const TOptions* options = RiskStore->Options) {
        Controls->EPath->setText(options->ArchPath);
        Controls->setItemIndex(archTimeIndex(options->ArchTime));
    }
}

void TViewWlasciwosciArch::BCloseClick()
{
    // An empty field stays empty here and skips the whole save, interval included; the dialog then
    // just closes. A refused folder returns early and keeps the dialog open for another choice.
    const QString folder = withTrailingSeparator(Controls->EPath->text().trimmed());
    if (archiveFolderInsideData(folder)) {
        refuseArchiveFolder(folder, this);
        return;
    }
    if (!folder.isEmpty()) {
        const int archTime = archTimeValue(Controls->itemIndex());
        // Without an existing key neither the options in memory nor the stored values change, so
        // the two stay alike.
        if (const auto key = SettingsKey::open(RiskStore->RegistryKey, SettingsKey::Mode::Existing)) {
            Controls->EPath->setText(folder);
            if (TOptions* options = RiskStore->Options) {
                options->ArchPath = folder;
                options->ArchTime = archTime;
            }
            key->writeString("ArchPath", folder);
            key->writeInteger("ArchTime", archTime);
        }
    }
    close();
}

void TViewWlasciwosciArch::BAnulujClick()
{
    close();
}

void TViewWlasciwosciArch::closeEvent(QCloseEvent* event)
{
    // The base class decides first whether the window may close. Both buttons end here through
    // close(), so the field's text is sent after Anuluj as well as after saving.
    FormBase::closeEvent(event);
    if (event->isAccepted())
        sendArchiveFolder(Owner(), Controls->EPath->text());
}
