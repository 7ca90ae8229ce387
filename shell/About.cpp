/*
 * Builds the about window and keeps it current: program and data versions, system, disk and memory
 * facts, a support link and a button that starts the data conversion. The constructor lays out the
 * widgets first, then FillInfo writes into the labels, and last a timer begins to call
 * FillDiskAndMemory, so the labels and Panel4 must exist before any filling. readDataVersion takes
 * the data version from the company table and decides whether Panel4, the old-data warning, is
 * shown. Button1Click runs the conversion and then FillInfo again, so the warning follows the
 * version now stored.
 */
#include "shell/About.h"

#include "data/FirmSession.h"
#include "data/RiskStore.h"
#include "platform/gui/Colours.h"
#include "platform/gui/Controls.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/gui/WindowOpening.h"
#include "platform/system/SystemInfo.h"
#include "shell/ConversionProgram.h"
#include "shell/Main.h"
#include "shell/SystemInfo.h"
#include "shell/Versions.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QStorageInfo>
#include <QTimer>
#include <QVBoxLayout>

#include <pwd.h>
#include <unistd.h>

namespace {

// The support address: red under the mouse, blue otherwise; a click opens it.
class TAboutLink : public QLabel {
public:
    // onClick must hold a callable, since a release calls it without testing for an empty
    // function.
    TAboutLink(const QString& text, QWidget* parent, std::function<void()> onClick)
        : QLabel(text, parent), m_onClick(std::move(onClick))
    {
        QFont bold = font();
        bold.setBold(true);
        setFont(bold);
        setCursor(Qt::PointingHandCursor);
        setColour(Qt::blue);
    }

protected:
    void enterEvent(QEnterEvent*) override { setColour(Qt::red); }
    void leaveEvent(QEvent*) override { setColour(Qt::blue); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Qt sends the release to the widget that took the press, even when the pointer has left
        // it. The rectangle test therefore lets the user cancel a click by dragging off the text.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onClick();
    }

private:
    void setColour(const QColor& colour)
    {
        // The palette is copied, changed in one role and set back, so the label's other colours
        // stay as they were.
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, colour);
        setPalette(palette);
    }

    std::function<void()> m_onClick;
};

// The full name of the account running the program (the first field of its comment), else its name.
QString userFullName()
{
    // getpwuid gives null when the user id has no account entry, and its result lies in static
    // storage that a later call may overwrite, so the text is copied into a QString at once.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_gecos) {
        // The field is split at commas, so "A B,12,34" gives "A B". A first part that is blank
        // after trimming falls through to the logon name.
        const QString name = QString::fromLocal8Bit(entry->pw_gecos).section(',', 0, 0).trimmed();
        if (!name.isEmpty())
            return name;
    }
    return loggedOnUser();
}

// The label starts without text and belongs to its parent; FillInfo and the methods it calls write
// the value later.
QLabel* valueLabel(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

} // namespace

QString FormatBytes(double bytes)
{
    if (bytes <= 0)
        return {};
    struct Unit {
        double size;
        const char* name;
    };
    // The order must stay from largest to smallest, because the loop takes the first unit that
    // fits. 1536 fails GB and MB and gives 1.50 with " kB"; 1048575 is still below one MB and is
    // rounded to 1024 kB.
    const Unit units[] = {{1024.0 * 1024 * 1024, " GB"}, {1024.0 * 1024, " MB"}, {1024.0, " kB"}, {1, " B"}};
    for (const Unit& unit : units) {
        // The test for size 1 makes bytes the last resort, so a fraction below one byte still gets
        // a text.
        if (bytes >= unit.size || unit.size == 1)
            return QLocale().toString(bytes / unit.size, 'f', 2) + unit.name;
    }
    return {};
}

QString dottedVersion(int version)
{
    const QString digits = QString::number(version);
    QStringList parts;
    for (const QChar digit : digits)
        parts.append(digit);
    return parts.join('.');
}

TAbout::TAbout(QWidget* owner) : FormBase(owner, FormKind::MdiChild)
{
    setObjectName("About");
    buildUi();
    placeOnMainWindow(100);
    lockOwner();
    // The first fill happens here so that the figures are present before the timer's first tick, a
    // second later.
    runCommand([this] { FillInfo(); });
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(1000);
    // The tick renews disk and memory only; the versions and system facts are not read again,
    // which spares opening the company table every second. With this as context, the connection
    // ends with the form.
    connect(Timer1, &QTimer::timeout, this, [this] { runCommand([this] { FillDiskAndMemory(); }); });
    Timer1->start();
}

void TAbout::buildUi()
{
    setWindowTitle("o programie ...");
    // subWindow() is null when the form is not inside an MDI frame. The flags name a close button
    // but no minimise or maximise button, which suits the fixed width set below.
    if (QMdiSubWindow* frame = subWindow())
        frame->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowCloseButtonHint);
    Wersja = valueLabel("Wersja", this);
    LDBWersja = valueLabel("LDBWersja", this);
    auto* top = new QFormLayout;
    top->addRow(new QLabel("Listopad 2019", this));
    top->addRow("Wersja programu :", Wersja);
    top->addRow("Wersja baz danych :", LDBWersja);

    auto* system = new QGroupBox("Informacje o systemie :", this);
    SystemNazwa = valueLabel("SystemNazwa", system);
    SystemFirma = valueLabel("SystemFirma", system);
    SystemOsoba = valueLabel("SystemOsoba", system);
    for (QLabel* label : {SystemFirma, SystemOsoba}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colours::green);
        label->setPalette(palette);
    }
    SystemWersja = valueLabel("SystemWersja", system);
    SystemPodwersja = valueLabel("SystemPodwersja", system);
    DyskPoj = valueLabel("DyskPoj", system);
    DyskFree = valueLabel("DyskFree", system);
    DyskName = valueLabel("DyskName", system);
    RamPoj = valueLabel("RamPoj", system);
    RamFree = valueLabel("RamFree", system);
    auto* owner = new QHBoxLayout;
    owner->addWidget(SystemFirma);
    owner->addWidget(SystemOsoba, 1);
    auto* facts = new QFormLayout(system);
    facts->addRow("Nazwa systemu operacyjnego:", SystemNazwa);
    facts->addRow(new QLabel("Firma, osoba, na którą zarejestrowany jest Windows:", system));
    facts->addRow(owner);
    facts->addRow("Nr wersji Windows:", SystemWersja);
    facts->addRow("Nr podwersji Windows:", SystemPodwersja);
    facts->addRow("Pojemność dysku twardego:", DyskPoj);
    facts->addRow("Ilość wolnego miejsca na dysku twardym:", DyskFree);
    facts->addRow("Nazwa dysku twardego:", DyskName);
    facts->addRow("Ilość pamięci  RAM :", RamPoj);
    facts->addRow("Ilość wolnej pamięci  RAM :", RamFree);

    // The warning, the advice and Button1 are children of Panel4, so readDataVersion shows or
    // hides them together with one call.
    Panel4 = new QWidget(this);
    Panel4->setObjectName("Panel4");
    auto* warning = new QLabel("Uwaga: Wersja baz danych jest starsza niż wersja programu", Panel4);
    QFont bold = warning->font();
    bold.setBold(true);
    warning->setFont(bold);
    QPalette red = warning->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    warning->setPalette(red);
    auto* advice = new QLabel("Część danych wprowadzanych w programie może być tracona. Zalecane jest wykonanie "
                              "konwersji danych aby dostosować strukturę danych do wersji programu.",
                              Panel4);
    advice->setWordWrap(true);
    Button1 = namedButton(Panel4, "Button1", "Konwertuj bazy");
    auto* warningLayout = new QVBoxLayout(Panel4);
    warningLayout->setContentsMargins(0, 0, 0, 0);
    warningLayout->addWidget(warning);
    auto* adviceRow = new QHBoxLayout;
    adviceRow->addWidget(advice, 1);
    adviceRow->addWidget(Button1);
    warningLayout->addLayout(adviceRow);

    auto* support = new QLabel("Jeżeli masz problem techniczny z programem, sprawdź czy nie został on opisany i "
                               "rozwiązany na stronie:",
                               this);
    support->setWordWrap(true);
    // The callback captures this, which is sound because the link is a child of the form and is
    // destroyed with it.
    Link = new TAboutLink(QStringLiteral(RISK_SUPPORT_PAGE), this, [this] { runCommand([this] { LinkClick(); }); });
    Link->setObjectName("Link");
    Button2 = namedButton(this, "Button2", "Informacje szczegółowe o systemie");
    BZamknij = namedButton(this, "BZamknij", "Zamknij");
    connectCommand(Button1, &TAbout::Button1Click);
    connectCommand(Button2, &TAbout::Button2Click);
    connectCommand(BZamknij, &TAbout::BZamknijClick);
    setCancelButton(BZamknij);
    auto* linkRow = new QHBoxLayout;
    linkRow->addWidget(Link, 1);
    linkRow->addWidget(Button2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BZamknij);

    auto* picture = new QLabel(this);
    picture->setFixedWidth(90);
    picture->setAutoFillBackground(true);
    QPalette navy = picture->palette();
    navy.setColor(QPalette::Window, colours::navy);
    picture->setPalette(navy);
    auto* right = new QVBoxLayout;
    right->addLayout(top);
    right->addWidget(system);
    right->addWidget(Panel4);
    right->addWidget(support);
    right->addLayout(linkRow);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(picture);
    layout->addLayout(right, 1);
    // With the width fixed, adjustSize is left to settle the height, which depends on how the
    // wrapped texts break at that width.
    setFixedWidth(589);
    adjustSize();
}

void TAbout::readDataVersion()
{
    // The reset matters on a repeated fill: if the table does not open this time, the version read
    // earlier must not remain.
    DbVersion = 0;
    int records = 0;
    bool hasField = false;
    {
        // The inner block ends the session as soon as the values are copied out, so the company
        // table is not held while the labels are updated. table and field must not be used after
        // it.
        TFirmSession firms(true);
        if (firms.Opened) {
            TTable* table = firms.Table;
            table->First();
            records = table->RecordCount();
            TField* field = table->FindField("Wersja");
            hasField = field != nullptr;
            // The version comes from the first record alone, where First() has put the table; the
            // other records are not compared with it.
            if (records > 0 && field)
                DbVersion = field->AsInteger();
        }
    }
    if (records > 0 && hasField && DbVersion > 0)
        LDBWersja->setText(dottedVersion(DbVersion));
    // An unopened or empty table leaves records at 0 and keeps the warning hidden. With records
    // but no "Wersja" field, DbVersion is still 0 and is compared as such.
    Panel4->setVisible(records > 0 && twoDigitVersion(DbVersion) < twoDigitVersion(RiskStore->ProgramNumber));
}

void TAbout::FillInfo()
{
    readDataVersion();
    Wersja->setText(QStringLiteral(RISK_VERSION_TEXT));
    const OperatingSystemInfo os = operatingSystem();
    // The descriptive name is preferred, and the plain one stands in when the system gives none.
    SystemNazwa->setText(os.prettyName.isEmpty() ? os.name : os.prettyName);
    SystemWersja->setText(os.version);
    SystemPodwersja->setText(os.kernel);
    SystemOsoba->setText(userFullName());
    // No company name is read from the system, so this half of the row stays empty and the
    // account's name stands alone.
    SystemFirma->clear();
    FillDiskAndMemory();
}

void TAbout::FillDiskAndMemory()
{
    const QStorageInfo volume(RiskStore->ProgramDir);
    // When the volume holding the program folder cannot be read, the labels keep the figures of
    // the last good reading. The memory block below does the same.
    if (volume.isValid() && volume.isReady()) {
        DyskPoj->setText(FormatBytes(double(volume.bytesTotal())));
        // bytesFree also counts space reserved for the superuser, so the figure can exceed what
        // the current user may fill.
        DyskFree->setText(FormatBytes(double(volume.bytesFree())));
        DyskName->setText(volume.name().isEmpty() ? volume.rootPath() : volume.name());
    }
    if (const std::optional<MemoryInfo> ram = memory()) {
        RamPoj->setText(FormatBytes(double(ram->totalBytes)));
        // Free memory is shown as a share, not an amount: a load of 63 percent gives 37.00 %.
        RamFree->setText(QLocale().toString(100.0 - ram->loadPercent, 'f', 2) + " %");
    }
}

void TAbout::Button1Click()
{
    {
        // The block restores the cursor before the main window is activated and the labels are
        // filled again.
        HourglassCursor hourglass;
        RunConversionProgram(QString(), 500, 500, 120, {ViewMain, this});
    }
    if (QWidget* main = ViewMain) {
        main->activateWindow();
        main->setFocus();
    }
    FillInfo();
}

void TAbout::Button2Click()
{
    // A factory is passed instead of a finished window, so nothing is constructed until openWindow
    // calls it.
    openWindow(
        this, [&] { return new TSystem_Info(this); }, FailureBox::Named);
}

void TAbout::LinkClick()
{
    // The label's text is itself the address that is opened, so changing the text changes the
    // target.
    openUrlOrTell(QUrl(Link->text()), this);
}

void TAbout::BZamknijClick()
{
    close();
}
