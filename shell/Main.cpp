/*
 * Builds the program's main window and carries it from the start checks through login, company
 * choice and daily commands to the close. The constructor builds menus, tool bar and start panel,
 * largely from the table that mainCommands() gives, registers the lock and company callbacks and
 * runs FormCreate. The first Show event then runs FormShow and queues FormActivate, which runs the
 * login and, once it is accepted, the company choice. LoggedIn, CurrentFirmId (-1 for no company)
 * and LockCount together decide which commands are usable. Folders, options and the data set in
 * use live in RiskStore, which must exist before the window is constructed.
 */
#include "shell/Main.h"

#include "companies/WyborFirmy.h"
#include "data/FirmSession.h"
#include "data/Options.h"
#include "data/RiskStore.h"
#include "hazards/LokalnePZP.h"
#include "platform/db/Table.h"
#include "platform/gui/Application.h"
#include "platform/gui/Colours.h"
#include "platform/gui/Controls.h"
#include "platform/gui/FormBase.h"
#include "platform/gui/LinkLabel.h"
#include "platform/gui/MainWindowLink.h"
#include "platform/gui/MenuBarBatch.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/gui/WindowOpening.h"
#include "platform/system/DateTime.h"
#include "platform/system/Exception.h"
#include "platform/system/InstanceLock.h"
#include "platform/system/Paths.h"
#include "platform/system/Settings.h"
#include "shell/Archives.h"
#include "shell/CommandIcons.h"
#include "shell/Login.h"
#include "shell/MainDocuments.h"
#include "shell/Versions.h"
#include "workplaces/PP.h"
#include "workplaces/UdzialPZP.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

// Set early in the constructor and cleared in FormDestroy, but only while it still points at the
// window being destroyed.
TViewMain* ViewMain = nullptr;

namespace {

// The title at the start and after ClearCurrentFirm; UpdateTitle replaces it with one made from
// the version, method, company and data set.
const QString designedCaption = QStringLiteral("Ruruvavoved ORBEX Rovir iravid ozuzudaver");
const QString mainDataText = QStringLiteral("Pracujesz na głównych danych");
const QString clipboardDataText = QStringLiteral("UWAGA! Pracujesz na danych w schowku");
// A new installation archives weekly (days).
constexpr int firstRunArchiveInterval = 7;

// A null menu is passed over, because setCommandsEnabled asks MM.value() for numbers and gets null
// for one that has no menu.
void setMenuEnabled(QMenu* menu, bool enabled)
{
    if (menu)
        menu->menuAction()->setEnabled(enabled);
}

// Changes only the text colour on a copy of the label's own palette, so its other colours stay as
// they were.
void setLabelColour(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

// The order matters: the widgets exist before the callbacks that use them are registered, and both
// stand before FormCreate, which already shows and hides menu items and may open message boxes.
// The callbacks capture this window, so FormDestroy has to take them back.
TViewMain::TViewMain(QWidget* owner) : QMainWindow(owner)
{
    setObjectName(mainWindowName);
    ViewMain = this;
    StartPanelSnapshot = std::make_unique<QPixmap>();
    buildUi();
    setMainCommandsHandler([this](bool enable) { applyCommandLock(enable); });
    setFirmLink({.currentId = [this] { return CurrentFirmId; },
                 .chosen = [this](int id, const QString& name, int method) { takeChosenFirm(id, name, method); },
                 .renamed = [this](const QString& name) { takeFirmName(name); },
                 .choiceClosed = [this] { showCompanyCommands(); }});
    FormCreate();
}

TViewMain::~TViewMain()
{
    // Runs while the members and child widgets still exist, which FormDestroy relies on.
    FormDestroy();
}

void TViewMain::FormDestroy()
{
    // Work windows still open are freed with the frame; their lock releases must not reach it.
    setMainCommandsHandler({});
    // The assistant closes before the company link is emptied, so anything it triggers while
    // closing still finds the link in place.
    closeAssistant();
    setFirmLink({});
    // A failed start leaves the company table alone. The work goes through runGuarded because this
    // runs inside the destructor, where an escaping exception would end the program.
    if (!StartFailed && RiskStore && RiskStore->Options) {
        runGuarded([this] {
            TFirmSession firms(false);
            if (firms.Opened)
                firms.SetBranza(CurrentFirmId, *RiskStore->Options);
        });
    }
    if (ViewMain == this)
        ViewMain = nullptr;
}

// ---------------------------------------------------------------- the window

void TViewMain::buildUi()
{
    setWindowTitle(designedCaption);
    MdiArea = new QMdiArea(this);
    MdiArea->setObjectName("MdiArea");
    setCentralWidget(MdiArea);
    // Must be filled before the menus and the tool bar are built, as both walk this table. The
    // command helpers walk it again later, so it stays for the life of the window.
    m_commands = mainCommands();
    buildMenus();
    buildToolBar();
    buildStartPanel();
    // The start panel lies on the viewport without a layout, so its size has to follow the
    // viewport's resize events through eventFilter.
    MdiArea->viewport()->installEventFilter(this);
    connectCommands();
}

// A number above 0 names the menu "MM" plus that number, the name by which the command table
// refers to it, and files it in MM for enabling by number. With 0 neither happens, and the caller
// gives the menu a name of its own.
QMenu* TViewMain::addMenu(int number, const QString& caption)
{
    QMenu* menu = menuBar()->addMenu(caption);
    if (number > 0) {
        menu->setObjectName("MM" + QString::number(number));
        MM.insert(number, menu);
    }
    return menu;
}

QAction* TViewMain::addItem(QMenu* menu, const QString& name, const QString& caption)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
}

// The three builders come before placeCommands, which finds its target menus by name, and
// placeCommands comes before the group below, which needs the members it fills in.
void TViewMain::buildMenus()
{
    buildFileMenu();
    buildCompanyMenus();
    buildListMenus();
    placeCommands();
    m_dataSetCommands = new QActionGroup(this);
    // The group serves only to enable and disable these commands together, in showDataSetCommands;
    // without this policy it would also treat checkable members as alternatives.
    m_dataSetCommands->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    for (QAction* item :
         {Odtworzenie1, Odtworzenie2, KonwerjaOldData, RunOldWersja, Wyczyschowek1, Sprawdintegralnodanych1})
        m_dataSetCommands->addAction(item);
    // Hidden only for the time of construction: FormShow brings back Odtworzenie2,
    // OpcjeArchiwizacji1 and menu 6, while NDSNDS1 appears through ShowMethodCommands for the
    // method other than 0.
    Odtworzenie2->setVisible(false);
    OpcjeArchiwizacji1->setVisible(false);
    NDSNDS1->setVisible(false);
    MM[6]->menuAction()->setVisible(false);
}

// Turns each row of the command table into a separator, a submenu or a plain item. Rows are placed
// in table order, so a submenu's row has to stand before the rows that name it as their menu; a
// menu that is not found ends the program.
void TViewMain::placeCommands()
{
    for (const MainCommand& command : m_commands) {
        auto* menu = findChild<QMenu*>(command.menu);
        if (!menu)
            qFatal("The main window has no menu %s for %s", command.menu, command.name);
        QAction* item = nullptr;
        if (command.separator())
            item = menu->addSeparator();
        else if (command.submenu())
            item = menu->addMenu(QString::fromUtf8(command.caption))->menuAction();
        else
            item = menu->addAction(QString::fromUtf8(command.caption));
        // A submenu's name goes to the QMenu and not to its action, so later lookups must ask for
        // a QMenu, as commandItems does. An item with an empty name stays unnamed.
        if (command.submenu())
            item->menu()->setObjectName(command.name);
        else if (*command.name)
            item->setObjectName(command.name);
    }
    // These names must match the table's names exactly: findChild gives null for one it does not
    // find, and most of the members are used without a check.
    const auto action = [this](const char* name) { return findChild<QAction*>(name); };
    Uytkownik1 = action("Uytkownik1");
    Logowanie = action("Logowanie");
    Rejestrowaniewskazwek1 = action("Rejestrowaniewskazwek1");
    Archiwizacja1 = action("Archiwizacja1");
    Odtworzenie1 = action("Odtworzenie1");
    Odtworzenie2 = action("Odtworzenie2");
    OpcjeArchiwizacji1 = action("OpcjeArchiwizacji1");
    Narzdzia1 = findChild<QMenu*>("Narzdzia1");
    RunOldWersja = action("RunOldWersja");
    KonwerjaOldData = action("KonwerjaOldData");
    Wyslijdane = action("Wyslijdane");
    N5 = action("N5");
    Sprawdintegralnodanych1 = action("Sprawdintegralnodanych1");
    Zakocz1 = action("Zakocz1");
    WyborFirmy = action("WyborFirmy");
    NowaFirma = action("NowaFirma");
    Informacjeoprzedsiebiorstwie1 = action("Informacjeoprzedsiebiorstwie1");
    MiejscaObszary = action("MiejscaObszary");
    PraceIZadania = action("PraceIZadania");
    ProfilePracy = action("ProfilePracy");
    Eksportprzedsibiorstwa1 = action("Eksportprzedsibiorstwa1");
    Importprzedsibiorstwa1 = action("Importprzedsibiorstwa1");
    Kartypomiarw1 = action("Kartypomiarw1");
    NDSNDS1 = action("NDSNDS1");
    Wyczyschowek1 = action("Wyczyschowek1");
    Oprogramie1 = action("Oprogramie1");
}

void TViewMain::buildFileMenu()
{
    addMenu(1, "&Plik");
    QMenu* method = addMenu(2, "&Metoda");
    // A QActionGroup is exclusive by default, so checking one method unchecks the other.
    // ShowStartPanel relies on this when it reads the method from RiskScore1 alone.
    auto* methods = new QActionGroup(this);
    RiskScore1 = addItem(method, "RiskScore1", "&Risk Score");
    PNN180021 = addItem(method, "PNN180021", "PN-N-18002");
    for (QAction* item : {RiskScore1, PNN180021}) {
        item->setCheckable(true);
        methods->addAction(item);
    }
    RiskScore1->setChecked(true);
}

void TViewMain::buildCompanyMenus()
{
    addMenu(3, "P&rzedsiębiorstwo");
    addMenu(4, "&Ocena ryzyka");
    addMenu(5, "Re&jestry");
}

void TViewMain::buildListMenus()
{
    addMenu(7, "&Listy");
    // The number is a key and not a position: menu 6 stands after menu 7 because the order of the
    // addMenu calls sets the order on the bar.
    addMenu(6, "Opcje");

    QMenu* documents = addMenu(8, "Dokumenty");
    Akty1 = documents->addMenu("Akty");
    Akty1->setObjectName("Akty1");
    Dyrektywy1 = Akty1->addMenu("Dyrektywy");
    Dyrektywy1->setObjectName("Dyrektywy1");
    Dyrektywy1->setIcon(commandIcon("§", QColor(120, 90, 40)));
    addMenu(0, "Prezentacje")->setObjectName("Prezentacje1");

    QMenu* clipboard = addMenu(9, "Schowek");
    auto* sets = new QActionGroup(this);
    Daneuytkownika1 = addItem(clipboard, "Daneuytkownika1", "Główne dane użytkownika");
    Danewschowku1 = addItem(clipboard, "Danewschowku1", "Dane w schowku");
    for (QAction* item : {Daneuytkownika1, Danewschowku1}) {
        item->setCheckable(true);
        sets->addAction(item);
    }
    Daneuytkownika1->setChecked(true);
    // Kept so that showDataSetCommands can block both data sets at once while a window holds the
    // lock.
    m_dataSets = sets;

    addMenu(0, "Po&moc")->setObjectName("Pomoc1");
}

// The button only triggers the action; it does not share the action's enabled state. That is why
// the code that locks and unlocks commands sets buttons and menu items separately. A null action
// leaves the click unconnected, as for the gaps and for buttons 12, 19 and 20, which get their
// behaviour elsewhere.
QToolButton* TViewMain::addToolButton(int number, const QString& hint, QAction* action)
{
    auto* button = new QToolButton(this);
    button->setObjectName("ToolButton" + QString::number(number));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setIconSize(QSize(24, 24));
    if (action)
        connect(button, &QToolButton::clicked, action, &QAction::trigger);
    ToolButtons.insert(number, button);
    return button;
}

void TViewMain::buildToolBar()
{
    QToolBar* bar = addToolBar("ToolBar1");
    bar->setObjectName("ToolBar1");
    bar->setMovable(false);
    // The bar's own buttons: its gaps (each before the button it is given with), the acts and the two data sets.
    const QList<std::pair<int, int>> gaps = {{3, 4}, {7, 8}, {10, 11}, {18, 19}, {22, 21}};
    struct Button {
        int number;
        QString hint;
        QString sign;
        QColor colour;
        QAction* action;
    };
    // These three have no row in the command table's button column: 12 opens a menu, while 19 and
    // 20 are wired in connectCommands to switch the data set.
    QList<Button> buttons = {{12, "Akty", "§", QColor(120, 90, 40), nullptr},
                             {19, "Aktualne dane użytkownika", "D", colours::green, nullptr},
                             {20, "Dane w schowku", "S", QColor(200, 0, 0), nullptr}};
    for (const MainCommand& command : m_commands) {
        if (const ToolButtonLook& look = command.button; look.number > 0)
            buttons.append({look.number, QString::fromUtf8(look.hint ? look.hint : command.caption),
                            QString::fromUtf8(look.sign), look.colour, findChild<QAction*>(command.name)});
    }
    // The numbers set the places on the bar, whatever the order of the table. When the loop
    // reaches 19, for instance, it first puts in gap 18 and then button 19.
    std::sort(buttons.begin(), buttons.end(), [](const Button& a, const Button& b) { return a.number < b.number; });
    for (const Button& entry : buttons) {
        for (const auto& [gap, before] : gaps) {
            if (before != entry.number)
                continue;
            // The tool bar's gaps are buttons of their own, as on the designed bar.
            QToolButton* button = addToolButton(gap, QString(), nullptr);
            // A gap has no icon, and setCommandsEnabled skips buttons without one, so a gap stays
            // disabled when the commands are unlocked.
            button->setEnabled(false);
            button->setFixedWidth(8);
            bar->addWidget(button);
        }
        QToolButton* button = addToolButton(entry.number, entry.hint, entry.action);
        button->setIcon(commandIcon(entry.sign, entry.colour));
        bar->addWidget(button);
    }
    // Akty1 comes from buildMenus, which therefore has to run before the tool bar is built.
    ToolButtons[12]->setMenu(Akty1);
    ToolButtons[12]->setPopupMode(QToolButton::InstantPopup);
    for (int number : {19, 20})
        ToolButtons[number]->setCheckable(true);
    ToolButtons[19]->setChecked(true);
}

// Files the label under its name, so that showCompanyCommands can find it from the label names a
// command lists in the table.
LinkLabel* TViewMain::addStepLabel(QWidget* parent, const QString& name, const QString& caption)
{
    auto* label = new LinkLabel(caption, parent);
    label->setObjectName(name);
    StepLabels.insert(name, label);
    return label;
}

void TViewMain::buildStartPanel()
{
    // A child of the viewport and not a subwindow of the MDI area, so work windows are not
    // arranged around it; fitStartPanel keeps it as large as the viewport.
    Miara = new QWidget(MdiArea->viewport());
    Miara->setObjectName("Miara");
    Miara->setAutoFillBackground(true);
    auto* columns = new QHBoxLayout(Miara);
    columns->setContentsMargins(24, 16, 24, 16);

    auto* left = new QVBoxLayout;
    left->addWidget(boldLabel(Miara, "Wybór metody"));
    auto* methodRow = new QGridLayout;
    CBRiskScore_1 = new QLabel(Miara);
    CBRiskScore_0 = new QLabel(Miara);
    CBPN_1 = new QLabel(Miara);
    CBPN_0 = new QLabel(Miara);
    const QList<QPair<QLabel*, QString>> marks = {
        {CBRiskScore_1, "CBRiskScore_1"}, {CBRiskScore_0, "CBRiskScore_0"}, {CBPN_1, "CBPN_1"}, {CBPN_0, "CBPN_0"}};
    for (const auto& [mark, name] : marks) {
        mark->setObjectName(name);
        // The suffix chooses the picture: names ending in "_1" get the checked mark, the others
        // the unchecked one.
        mark->setPixmap(checkMark(name.endsWith("_1")));
    }
    LRiskEScore = addStepLabel(Miara, "LRiskEScore", "Risk Score");
    LPN = addStepLabel(Miara, "LPN", "PN-N-18002");
    // Both marks of a method share one grid cell, and showMethod shows exactly one of the two, so
    // the row does not shift when the method changes.
    methodRow->addWidget(CBRiskScore_1, 0, 0);
    methodRow->addWidget(CBRiskScore_0, 0, 0);
    methodRow->addWidget(LRiskEScore, 0, 1);
    methodRow->addWidget(CBPN_1, 1, 0);
    methodRow->addWidget(CBPN_0, 1, 0);
    methodRow->addWidget(LPN, 1, 1);
    methodRow->setColumnStretch(2, 1);
    left->addLayout(methodRow);
    left->addSpacing(12);
    left->addWidget(boldLabel(Miara, "Dotyczy aktywnego przedsiębiorstwa :"));
    const QList<QPair<QString, QString>> companySteps = {{"Label5", "1. Dodanie lub wybór przedsiębiorstwa"},
                                                         {"Label7", "2. Miejsca i obszary przedsiębiorstwa"},
                                                         {"Label8", "3. Prace i zadania pracowników"},
                                                         {"Label9", "4. Konkretne zagrożenia dla prac w obszarach"},
                                                         {"Label11", "5. Profile pracy"},
                                                         {"Label12", "6. Szacowanie ryzyka dla profilu pracy"},
                                                         {"Label23", "7. Karty pomiarów"},
                                                         {"Label13", "8. Rejestr niezgodności i działań korygujących"},
                                                         {"Label14", "9. Eksport przedsiębiorstwa"},
                                                         {"Label15", "10. Import przedsiębiorstwa"}};
    for (const auto& [name, caption] : companySteps)
        left->addWidget(addStepLabel(Miara, name, caption));
    left->addSpacing(12);
    left->addWidget(boldLabel(Miara, "Dotyczy wszystkich przedsiębiorstw :"));
    const QList<QPair<QString, QString>> commonSteps = {
        {"Label10", "1. Lista zagrożeń wzorcowych"},
        {"Label18", "2. Lista prac i zadań pracowników"},
        {"Label19", "3. Lista działań ograniczających ryzyko"},
        {"Label20", "4. Lista kategorii działań ograniczających ryzyko"},
        {"Label21", "5. Lista wykonanych ocen ryzyka"},
        {"Label22", "6. Opcje programu"}};
    for (const auto& [name, caption] : commonSteps)
        left->addWidget(addStepLabel(Miara, name, caption));
    left->addStretch(1);
    columns->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    auto* versionRow = new QHBoxLayout;
    versionRow->addWidget(new QLabel("Wersja programu: ", Miara));
    LVersion = new QLabel(Miara);
    LVersion->setObjectName("LVersion");
    versionRow->addWidget(LVersion);
    versionRow->addStretch(1);
    right->addLayout(versionRow);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(new QLabel("Stan na:", Miara));
    dateRow->addWidget(new QLabel("Listopad 2019", Miara));
    dateRow->addStretch(1);
    right->addLayout(dateRow);
    right->addSpacing(12);
    // Made by hand and not through addStepLabel because it needs a colour of its own; it is still
    // filed in StepLabels so that it is found like the other steps.
    auto* chosen = new LinkLabel("Wybrane przedsiębiorstwo:", Miara, Qt::black);
    chosen->setObjectName("L_8");
    StepLabels.insert("L_8", chosen);
    right->addWidget(chosen);
    LActiveZaklad = boldLabel(Miara, QString());
    LActiveZaklad->setObjectName("LActiveZaklad");
    LActiveZaklad->setWordWrap(true);
    right->addWidget(LActiveZaklad);
    LKatalog = boldLabel(Miara, "Pracujesz na głównych danych...");
    LKatalog->setObjectName("LKatalog");
    setLabelColour(LKatalog, colours::green);
    right->addWidget(LKatalog);
    right->addSpacing(12);
    auto* readMore = new LinkLabel("[przeczytaj]", Miara);
    readMore->setObjectName("Label25");
    right->addWidget(readMore);
    auto* memo = new QPlainTextEdit(Miara);
    memo->setObjectName("Memo1");
    memo->setReadOnly(true);
    memo->setPlainText("Aby znaleźć przykładowe karty oceny w programie należy kliknąć zakładkę  „Przedsiębiorstwo”, "
                       "następnie „Wybór przedsiębiorstwa”, wybrać konkretną branżę i kliknąć OK.  Następnie proszę z "
                       "paska Menu wybrać zakładkę „Ocena ryzyka” i wskazać „Ocena ryzyka dla profilu pracy”. W "
                       "nowym oknie po lewej stronie proszę zaznaczyć interesujące  Państwa stanowisko. Aby "
                       "przeglądać kartę  dla wybranego stanowiska proszę kliknąć poniżej „Sumaryczna ocena ryzyka”, "
                       "a w otwartym oknie „Stanowiskowa karta oceny ryzyka” lub „Szczegółowa karta oceny ryzyka”.");
    memo->setMaximumHeight(120);
    right->addWidget(memo);
    right->addStretch(1);
    columns->addLayout(right, 1);
    // The panel stays hidden until ShowStartPanel shows it, which happens only after a login.
    Miara->hide();
    // Matches RiskScore1, which buildFileMenu checks at the start.
    showMethod(0);
}

void TViewMain::connectCommands()
{
    // An exception escaping a command shows the error box, as around the work windows' commands.
    connectGuarded(RiskScore1, &QAction::triggered, this, [this] { RiskScore1Click(RiskScore1); });
    connectGuarded(PNN180021, &QAction::triggered, this, [this] { RiskScore1Click(PNN180021); });
    // The links pass the menu action as sender and not themselves, because RiskScore1Click tells
    // the methods apart by comparing with PNN180021.
    connectGuarded(LRiskEScore, &LinkLabel::clicked, this, [this] { RiskScore1Click(RiskScore1); });
    connectGuarded(LPN, &LinkLabel::clicked, this, [this] { RiskScore1Click(PNN180021); });
    // Each sender is handed on as it is: SetDataSet recognises the wanted set by which of the two
    // actions or two buttons it receives.
    for (QObject* sender : {static_cast<QObject*>(Daneuytkownika1), static_cast<QObject*>(Danewschowku1)})
        connectGuarded(static_cast<QAction*>(sender), &QAction::triggered, this,
                       [this, sender] { Danewschowku1Click(sender); });
    for (int number : {19, 20}) {
        QToolButton* button = ToolButtons[number];
        connectGuarded(button, &QToolButton::clicked, this, [this, button] { Danewschowku1Click(button); });
    }
    // The work share dialog picks its work from the company's list.
    SetWorksPicker([](QWidget* owner, TPzp* pzp) -> QWidget* {
        auto* list = new TViewLokalnePZP(owner, pzp, 0);
        list->show();
        return list;
    });
    connectMainCommands();
}

// The base class handles the event first, so the window is already shown when FormShow runs. Only
// the first Show event starts the sequence; m_shown keeps a later one, after the window was
// hidden, from repeating it.
bool TViewMain::event(QEvent* event)
{
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::Show && !m_shown) {
        m_shown = true;
        FormShow();
        // FormActivate opens the modal login, so it is queued to run from the event loop and not
        // inside the delivery of the Show event. A start that FormShow has already given up does
        // not queue it.
        if (!m_terminating)
            QTimer::singleShot(0, this, [this] { FormActivate(); });
        // Connected once, at the first show. From then on each return of the application to the
        // foreground comes through FormActivate, whose own guards decide whether there is anything
        // to do.
        connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                QTimer::singleShot(0, this, [this] { FormActivate(); });
        });
    }
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
        fitStartPanel();
    return handled;
}

// Only watches: the event still goes on to the viewport, since the base class's answer is
// returned.
bool TViewMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == MdiArea->viewport() && event->type() == QEvent::Resize)
        fitStartPanel();
    return QMainWindow::eventFilter(watched, event);
}

void TViewMain::fitStartPanel()
{
    // Resize and Show events may arrive before buildStartPanel has made the panel.
    if (Miara)
        Miara->setGeometry(MdiArea->viewport()->rect());
}

// ---------------------------------------------------------------- life cycle

void TViewMain::requestTermination()
{
    // FormActivate reads this flag too, so neither the login nor a company choice opens while the
    // program is on its way out.
    m_terminating = true;
    // Ends a running loop without the closing question; before the loop runs, the program's
    // entry sees the request and does not start it.
    if (QThread::currentThread()->loopLevel() > 0)
        QTimer::singleShot(0, this, [] { QCoreApplication::exit(0); });
}

// Runs inside the constructor, before the window is shown. The steps build on each other: the
// table check comes first, then the version, the options, the stored values and, when those come
// from an older version, their upgrade.
void TViewMain::FormCreate()
{
    m_windowMutex = std::make_unique<InstanceLock>("RiskScore" + QString::number(RiskStore->ProgramNumber));
    if (!m_windowMutex->tryLock()) {
        messageBox("Nie możesz uruchomić drugiej kopii programu", "Informacja", MsgButtons::Ok, MsgIcon::Information,
                   this);
        requestTermination();
    }
    // A true result means failure. The remaining steps are then skipped, and FormActivate later
    // tells the user and ends the program.
    StartFailed = InitBDE();
    if (StartFailed)
        return;
    // Comes before the settings are read, because readRegistryValues compares the stored version
    // with ProgramNumber and InitRegistry writes it.
    ReadFileVersion();
    if (RiskStore->Options) {
        try {
            RiskStore->Options->LoadFromRegistry();
        } catch (const Exception& e) {
            reportSettingsError(e.Message());
        }
    }
    showOlderDataCommands();
    readRegistryValues();
    // m_olderRegistry is set by readRegistryValues just above, so the two calls cannot change
    // places.
    if (m_olderRegistry)
        UpgradeRegistry();
    installShippedPages(RiskStore->ProgramDir);
    BuildVideoMenu();
}

// Tries the table engine out by creating, opening and closing a small table in a temporary folder.
// Returns false when all went well and true when it failed, after showing the reason.
bool TViewMain::InitBDE()
{
    QString reason;
    try {
        QTemporaryDir folder;
        if (!folder.isValid())
            throw Exception("Brak folderu tymczasowego " + folder.path());
        // Declared after the folder, so it is destroyed first and has let go of its file by the
        // time the temporary folder is removed.
        TTable probe;
        probe.SetDirectory(folder.path());
        probe.SetTableName("Probe.db");
        probe.FieldDefs = {{"Id", ftAutoInc, 0, false}, {"Nazwa", ftString, 20, false}};
        probe.CreateTable();
        probe.Open();
        probe.Close();
        return false;
    } catch (const Exception& e) {
        reason = e.Message();
    }
    messageBox("Nie prawidłowa inicjalizacja BDE\n" + reason, "Błąd interfejsu BDE", MsgButtons::Ok, MsgIcon::None,
               this);
    return true;
}

// The version text without its dots becomes the program number, so a text such as "1.2.3" would
// give 123. Text that is not a number after that leaves ProgramNumber unchanged, though the label
// still shows it.
void TViewMain::ReadFileVersion()
{
    const QString version = QStringLiteral(RISK_VERSION_TEXT);
    LVersion->setText(version);
    bool ok = false;
    const int number = QString(version).remove('.').toInt(&ok);
    if (ok)
        RiskStore->ProgramNumber = number;
}

// The commands for an earlier edition, with their separator N5, appear only when olderDataFolder
// finds a folder.
void TViewMain::showOlderDataCommands()
{
    const bool older = !olderDataFolder(RiskStore->ProgramDir, RiskStore->DataVersion).isEmpty();
    for (QAction* item : {KonwerjaOldData, RunOldWersja, Wyslijdane, N5})
        item->setVisible(older);
}

void TViewMain::reportSettingsError(const QString& text)
{
    // One box a start: the settings file that fails the options fails the window's values too.
    if (m_settingsReported)
        return;
    m_settingsReported = true;
    errorBox(text, "Błąd", this);
}

// Runs the read only when the value exists, so the caller has to set the default first; a missing
// value or a failed read leaves that default standing. One bad value is reported and does not stop
// the others from being read.
template <typename Read>
void TViewMain::readSetting(const SettingsKey& key, const QString& name, Read read)
{
    if (!key.valueExists(name))
        return;
    try {
        read();
    } catch (const Exception& e) {
        reportSettingsError(e.Message());
    }
}

// Every field gets its default before its stored value is tried. A missing key means a first run
// and goes to InitRegistry, while a key that cannot be opened leaves the defaults and writes
// nothing.
void TViewMain::readRegistryValues()
{
    ProgramPath = RiskStore->ProgramDir + "/";
    LastUseDate = currentDateTimeValue();
    std::unique_ptr<SettingsKey> key;
    try {
        key = SettingsKey::open(RiskStore->RegistryKey, SettingsKey::Mode::ReadOnly);
    } catch (const Exception& e) {
        // Unreadable settings: the defaults stand and the start goes on.
        reportSettingsError(e.Message());
        return;
    }
    if (!key) {
        InitRegistry();
        return;
    }
    // A key without a version counts as older. If the version exists but cannot be read, the flag
    // stays false and no upgrade runs.
    m_olderRegistry = !key->valueExists("Version");
    readSetting(*key, "Version", [&] {
        m_olderRegistry = twoDigitVersion(RiskStore->ProgramNumber) > twoDigitVersion(key->readInteger("Version"));
    });
    readSetting(*key, "Path", [&] { ProgramPath = key->readString("Path"); });
    readSetting(*key, "Data1", [&] { LastUseDate = key->readDateTime("Data1"); });
    // Without a stored ArchData both dates are equal, so the difference is 0 days and no automatic
    // archive is due.
    LastArchiveDate = LastUseDate;
    readSetting(*key, "ArchData", [&] { LastArchiveDate = key->readDateTime("ArchData"); });
    // Replaces what LoadFromRegistry put in these two fields with defaults, then reads each again
    // on its own. An ArchTime of 0 means no automatic archives.
    if (TOptions* options = RiskStore->Options) {
        options->ArchPath = RiskStore->ProgramDir + "/Archiwum/";
        options->ArchTime = 0;
        readSetting(*key, "ArchPath", [&] { options->ArchPath = key->readString("ArchPath"); });
        readSetting(*key, "ArchTime", [&] { options->ArchTime = key->readInteger("ArchTime"); });
    }
}

void TViewMain::InitRegistry()
{
    ProgramPath = RiskStore->ProgramDir + "/";
    // Keeps makeAutomaticArchive from archiving in the very run that sets the program up.
    m_firstRun = true;
    // The record holds the weekly interval written below, so that the first save of the options
    // (the assistant saves them at every quit) keeps it.
    if (TOptions* options = RiskStore->Options) {
        options->ArchPath = ProgramPath + "Archiwum/";
        options->ArchTime = firstRunArchiveInterval;
    }
    try {
        // Create makes the key when there is none. If that or a write throws, the user is told and
        // the program ends, unlike a failed read, which lets the start go on.
        const auto key = SettingsKey::open(RiskStore->RegistryKey, SettingsKey::Mode::Create);
        key->writeInteger("Version", RiskStore->ProgramNumber);
        key->writeDateTime("Data1", currentDateTimeValue());
        key->writeInteger("ArchTime", firstRunArchiveInterval);
        key->writeString("Path", ProgramPath);
    } catch (const Exception&) {
        messageBox("Błąd: Brak dostępu do rejestru windows. Dalsze działanie programu jest niemożliwe.", "Informacja",
                   MsgButtons::Ok, MsgIcon::Information, this);
        requestTermination();
    }
}

void TViewMain::UpgradeRegistry()
{
    // The same two values go into the options in memory and into the settings, so that a later
    // save of the options does not bring the old ones back.
    if (TOptions* options = RiskStore->Options) {
        options->EdycjaEkspozycji = true;
        options->ObliczanieEkspozycji = 0;
    }
    runGuarded([] {
        const auto key = SettingsKey::open(RiskStore->RegistryKey, SettingsKey::Mode::Existing);
        if (!key)
            return;
        key->writeBool("EdycjaEkspozycji", true);
        key->writeInteger("ObliczanieEkspozycji", 0);
        // Written last: if an earlier write throws, the old version number remains and the upgrade
        // runs again at the next start.
        key->writeInteger("Version", RiskStore->ProgramNumber);
    });
}

// Undoes the hiding done in buildMenus and then checks the folders. When that fails, termination
// has already been requested, so neither the archive nor the assistant follows.
void TViewMain::FormShow()
{
    for (QAction* item : {OpcjeArchiwizacji1, Odtworzenie2, MM[6]->menuAction()})
        item->setVisible(true);
    setToolButtonVisible(12, true);
    if (!checkFolders())
        return;
    makeAutomaticArchive();
    ShowAssistantAtStart();
    ToolButtons[12]->setIcon(Dyrektywy1->icon());
}

// Makes sure the data and archive folders exist and that an existing data folder can be written
// to. Each failure shows its message, requests termination and returns false.
bool TViewMain::checkFolders()
{
    const QString data = RiskStore->DataDir;
    if (!QFileInfo(data).isDir()) {
        if (!QDir().mkpath(data)) {
            messageBox("Brak dostępu do ścieżki danych!", "Błąd.", MsgButtons::Ok, MsgIcon::Error, this);
            requestTermination();
            return false;
        }
    } else if (!QFileInfo(data).isWritable()) {
        messageBox("Brak dostępu do danych aplikacji, zmień prawa dostępu do katalogu 'data'!", "Błąd.", MsgButtons::Ok,
                   MsgIcon::Error, this);
        requestTermination();
        return false;
    }
    const QString archives = RiskStore->ProgramDir + "/Archiwum";
    // mkpath also succeeds when the folder is already there, so this fails only when it is missing
    // and cannot be made.
    if (!QDir().mkpath(archives)) {
        messageBox("Brak dostępu do katalogu w którym znajduje się archiwum!", "Błąd.", MsgButtons::Ok, MsgIcon::Error,
                   this);
        requestTermination();
        return false;
    }
    // A first start makes the company table, so the login and the company choice find one.
    runGuarded([] { TFirmSession firms(false); });
    return true;
}

// Measures the days between the last archive and the last recorded close, not up to now. With
// ArchTime 7 and a last archive on day 100, a last use on day 106 gives 6 and skips, while day 107
// gives 7 and archives.
void TViewMain::makeAutomaticArchive()
{
    const TOptions* options = RiskStore->Options;
    if (m_firstRun || !options || options->ArchTime <= 0 || LastUseDate - LastArchiveDate < options->ArchTime)
        return;
    QString reason;
    if (CreateArchive("Auto_", false, &reason).isEmpty()) {
        messageBox("Nie udało się utworzyć archiwum automatycznego.\n" + reason, "Informacja", MsgButtons::Ok,
                   MsgIcon::Warning, this);
        return;
    }
    // Held in memory only; FormClose writes it to the settings. A failed archive keeps the old
    // date, so the next start tries again.
    LastArchiveDate = currentDateTimeValue();
}

// May be called at any time the application comes to the front, also from the nested loops of its
// own dialogs; the guards make such calls return at once. Each way out after m_inActivate is set
// has to clear it again, or no later activation would do anything.
void TViewMain::FormActivate()
{
    if (m_inActivate || m_inLogin || m_terminating)
        return;
    m_inActivate = true;
    if (StartFailed) {
        messageBox("Nie udało się poprawnie uruchomić programu, nastąpi jego zamknięcie.", "Informacja", MsgButtons::Ok,
                   MsgIcon::None, this);
        requestTermination();
        m_inActivate = false;
        return;
    }
    ShowWhatsNewAtStart();
    // After a cancelled login LoggedIn is still false, so the next activation offers the login
    // again.
    if (!LoggedIn) {
        RunLoginSequence();
        if (LoggedIn)
            WyborFirmyExecute();
    }
    Logowanie->setVisible(!LoggedIn);
    m_inActivate = false;
}

void TViewMain::RunLoginSequence()
{
    // The application turns active again while the login shows; that must not start another.
    if (m_inLogin)
        return;
    m_inLogin = true;
    TViewLogin* login = nullptr;
    runGuarded([&] { login = new TViewLogin(this); });
    // Still null when the constructor threw. Leaving here, before the commands are locked, keeps
    // the lock count balanced.
    if (!login) {
        m_inLogin = false;
        return;
    }
    // Paired with the release at the end of the method. The lock is counted, so a way out between
    // the two would leave the commands locked.
    EnableMainCommands(false);
    const int result = login->ShowModal();
    const QList<QAction*> items =
        commandItems([](const MainCommand& command) { return command.needs == Needs::Login; });
    // Only an accepted login lets the user in; a dialog ended any other way counts as cancelled.
    if (result != mrOk) {
        // Without a login the user can still reach the first menu and leave the program.
        Zakocz1->setEnabled(true);
        setMenuEnabled(MM[1], true);
        for (QAction* item : items)
            item->setEnabled(false);
    } else {
        for (QAction* item : items)
            item->setEnabled(true);
        LoggedIn = true;
    }
    delete login;
    // The release comes after LoggedIn is set, because applyCommandLock reads it to decide which
    // commands open up.
    EnableMainCommands(true);
    m_inLogin = false;
}

// The way in for a user who cancelled the login at the start; the item hides itself once the login
// succeeds.
void TViewMain::LogowanieClick()
{
    if (LoggedIn)
        return;
    RunLoginSequence();
    if (LoggedIn)
        WyborFirmyExecute();
    Logowanie->setVisible(!LoggedIn);
}

void TViewMain::closeEvent(QCloseEvent* event)
{
    FormClose(event);
}

// Asks, closes the work windows and saves the two dates, in that order, so that a "no" or a window
// left open ends the attempt with nothing written. After a failed start it asks nothing and closes
// straight away.
void TViewMain::FormClose(QCloseEvent* event)
{
    if (!StartFailed
        && !askYesNo("Czy na pewno chcesz zamknąć program?", "Zamknięcie programu", MsgIcon::Question, this)) {
        event->ignore();
        return;
    }
    if (!StartFailed && !closeWorkWindows()) {
        event->ignore();
        return;
    }
    try {
        // Opens only an existing key, so closing does not create settings. Data1 becomes the
        // LastUseDate of the next start, from which the next automatic archive is reckoned.
        if (const auto key = SettingsKey::open(RiskStore->RegistryKey, SettingsKey::Mode::Existing)) {
            key->writeDateTime("Data1", currentDateTimeValue());
            key->writeDateTime("ArchData", LastArchiveDate);
        }
    } catch (const Exception&) {
        // A key that cannot be written at the close is passed over, as one that cannot be opened.
    }
    event->accept();
}

// The list is gathered afresh after each close, since closing one window may close others. If A
// owns B and both are open, the first round passes over A and closes B, and the second closes A.
bool TViewMain::closeWorkWindows()
{
    // Each window closes the way its own close box closes it, so it asks about its changes and
    // saves them; a minimized one is restored first, so that its question is seen. A window over
    // another one goes first, since its owner waits for it.
    for (;;) {
        QList<FormBase*> open;
        for (FormBase* window : findChildren<FormBase*>()) {
            if (window->isOpen())
                open.append(window);
        }
        if (open.isEmpty())
            return true;
        // Stands in when the search finds no window without an open dependant, so that the loop
        // always has one to close.
        FormBase* next = open.first();
        for (FormBase* window : open) {
            const bool owns = std::any_of(open.begin(), open.end(),
                                          [window](const FormBase* other) { return other->Owner() == window; });
            if (!owns) {
                next = window;
                break;
            }
        }
        next->bringToFront();
        // A window left open (it was not answered, or its save failed) keeps the program on.
        if (!next->close()) {
            keptOpenBy(next);
            return false;
        }
    }
}

void TViewMain::keptOpenBy(FormBase* window)
{
    window->bringToFront();
    messageBox("Okno „" + window->windowTitle() + "” jest nadal otwarte. Zamknij je, aby zakończyć pracę z programem.",
               "Zamknięcie programu", MsgButtons::Ok, MsgIcon::Information, window);
}

void TViewMain::Zakocz1Click()
{
    // Goes through closeEvent, so the menu command asks the same questions as the window's close
    // box.
    close();
}

// ---------------------------------------------------------------- services

void TViewMain::EnableMainCommands(bool enable)
{
    ::EnableMainCommands(enable);
}

// Reaches menus 1 to 9 and tool buttons 1 to 20; a button with a higher number keeps its state.
// Buttons without an icon are the gaps and are left disabled.
void TViewMain::setCommandsEnabled(bool enable)
{
    for (int n = 1; n <= 9; ++n)
        setMenuEnabled(MM.value(n), enable);
    for (int n = 1; n <= 20; ++n) {
        if (QToolButton* button = ToolButtons.value(n); button && !button->icon().isNull())
            button->setEnabled(enable);
    }
}

// Called for each change of the command lock. Locking disables everything at once, but unlocking
// waits for the last holder: with two windows open, the first release leaves a count of 1 and
// neither branch below runs, and only the second, at 0, enables the commands again, provided a
// company is chosen.
void TViewMain::applyCommandLock(bool enable)
{
    const MenuBarBatch menus(menuBar());
    LockCount = mainCommandLockCount();
    const bool firmChosen = CurrentFirmId != -1;
    if (LockCount <= 0 && firmChosen)
        setCommandsEnabled(enable);
    else if (!enable)
        setCommandsEnabled(false);
    // Comes after the general locking and overrides it, so that the first menu stays open to a
    // user who has no login or no company yet.
    if (!LoggedIn || !firmChosen)
        setMenuEnabled(MM[1], true);
    if (LockCount <= 0 && !firmChosen && LoggedIn) {
        // A switch of the data set forgets the company, so the way back to the other set stays open.
        for (const MainCommand& command : m_commands) {
            if (command.withoutCompany && command.button.number > 0)
                ToolButtons[command.button.number]->setEnabled(true);
        }
        for (int number : {19, 20})
            ToolButtons[number]->setEnabled(true);
        setMenuEnabled(MM[9], true);
    }
    showDataSetCommands();
    // Button 1 serves as the sign that the commands are open: the start panel shows when it is
    // enabled and gives way to its picture when it is not.
    ShowStartPanel(ToolButtons[1]->isEnabled());
    if (enable && LockCount <= 0)
        UpdateAssistant();
}

void TViewMain::showDataSetCommands()
{
    // A window holding the lock works on ids it read from the set in use: another set in its place
    // would take its writes, a repair rewrites the tables under it, and the older edition takes
    // the folder over without asking it. A company chosen or not, these commands wait for the
    // last window; each keeps its own state for when its group comes back.
    const bool free = LockCount <= 0;
    m_dataSets->setEnabled(free);
    m_dataSetCommands->setEnabled(free);
}

// Method 0 is Risk Score, any other value PN-N-18002. The link of the method in use is disabled,
// so only the other one can be clicked.
void TViewMain::showMethod(int method)
{
    const bool riskScore = method == 0;
    CBRiskScore_1->setVisible(riskScore);
    CBRiskScore_0->setVisible(!riskScore);
    CBPN_1->setVisible(!riskScore);
    CBPN_0->setVisible(riskScore);
    LRiskEScore->setEnabled(!riskScore);
    LPN->setEnabled(riskScore);
}

void TViewMain::ShowStartPanel(bool show)
{
    showMethod(RiskScore1->isChecked() ? 0 : 1);
    // The picture has to be taken before the panel is hidden in the next step, and only from a
    // visible panel; FormPaint then lays it behind the work windows.
    if (!show && StartPanelSnapshot && Miara->isVisible())
        takeStartPanelSnapshot();
    Miara->setVisible(LoggedIn && show);
    FormPaint();
}

void TViewMain::takeStartPanelSnapshot()
{
    // Every work window takes the lock when it opens; drawing the panel each time would cost more
    // than many windows spend on their own rows, so the picture is kept while the panel looks the same.
    WidgetLook look = widgetLook(*Miara);
    if (look == m_startPanelLook && !StartPanelSnapshot->isNull())
        return;
    *StartPanelSnapshot = Miara->grab();
    // Stored only once the picture has been taken, so the look always belongs to the picture kept.
    m_startPanelLook = std::move(look);
}

// Before the login, or while there is no picture, the area gets a plain dark background, so
// nothing of the panel shows to a user who has not logged in.
void TViewMain::FormPaint()
{
    if (StartPanelSnapshot && !StartPanelSnapshot->isNull() && LoggedIn)
        MdiArea->setBackground(QBrush(*StartPanelSnapshot));
    else
        MdiArea->setBackground(palette().brush(QPalette::Dark));
}

// Only brings the window in line with a method and stores nothing, so takeChosenFirm can use it
// for the company's own method. setChecked does not emit triggered, so this does not run
// RiskScore1Click again.
void TViewMain::ShowMethodCommands(int method)
{
    const bool riskScore = method == 0;
    (riskScore ? RiskScore1 : PNN180021)->setChecked(true);
    showMethod(method);
    Kartypomiarw1->setVisible(riskScore);
    setToolButtonVisible(17, riskScore);
    NDSNDS1->setVisible(!riskScore);
}

void TViewMain::setToolButtonVisible(int number, bool visible)
{
    // The tool bar shows its widgets by their actions: a button hidden by itself alone comes back
    // at the next layout.
    QToolButton* button = ToolButtons[number];
    auto* bar = findChild<QToolBar*>("ToolBar1");
    // The action that the tool bar made for the button is found by asking for the widget of each
    // action on the bar.
    for (QAction* action : bar->actions()) {
        if (bar->widgetForAction(action) == button)
            action->setVisible(visible);
    }
    button->setVisible(visible);
}

// Any sender other than PNN180021 means method 0. The options are changed before they are saved,
// and the title is rebuilt from them last.
void TViewMain::RiskScore1Click(QObject* sender)
{
    const int method = sender == PNN180021 ? 1 : 0;
    ShowMethodCommands(method);
    if (TOptions* options = RiskStore->Options) {
        options->SetMethod(method);
        runGuarded([options] { options->SaveToRegistry(); });
        UpdateTitle();
    }
}

void TViewMain::UpdateTitle()
{
    const QString method = RiskStore->Options ? RiskStore->Options->MethodName : QString();
    // The last argument marks the clipboard set, which is data mode 1.
    setWindowTitle(programTitle(RiskStore->ProgramNumber, method, CurrentFirmName, RiskStore->DataMode == 1));
}

void TViewMain::ClearCurrentFirm()
{
    // Has to be -1 before applyCommandLock runs below, as that decides by it which commands stay
    // usable without a company.
    CurrentFirmId = -1;
    CurrentFirmName.clear();
    LActiveZaklad->clear();
    setWindowTitle(designedCaption);
    // Without a company only the file menu and the company buttons stay usable.
    setCommandsEnabled(false);
    applyCommandLock(true);
}

// Takes over a company the choice dialog reports. The id and the name are set before the title,
// which is built from them. The company's commands are not opened up here but in
// showCompanyCommands, when the choice closes.
void TViewMain::takeChosenFirm(int id, const QString& name, int method)
{
    Uytkownik1->setEnabled(true);
    CurrentFirmId = id;
    CurrentFirmName = name;
    ShowMethodCommands(method);
    UpdateTitle();
    LActiveZaklad->setText(name);
}

void TViewMain::takeFirmName(const QString& name)
{
    CurrentFirmName = name;
    UpdateTitle();
}

// Runs when the company choice closes, whether a company was chosen or not, and decides by
// CurrentFirmId alone.
void TViewMain::showCompanyCommands()
{
    const bool chosen = CurrentFirmId != -1;
    if (!chosen) {
        for (QAction* item : {MM[1]->menuAction(), MM[3]->menuAction()})
            item->setEnabled(true);
        for (QAction* item : commandItems([](const MainCommand& command) { return command.withoutCompany; }))
            item->setEnabled(true);
        // The import's button waits for the lock's release, as before a company is chosen.
        for (const char* name : {"WyborFirmy", "NowaFirma"})
            commandButton(name)->setEnabled(true);
        LActiveZaklad->clear();
    }
    for (QAction* item : commandItems([](const MainCommand& command) { return command.needs == Needs::Company; }))
        item->setEnabled(chosen);
    // Every step but the choice and the import follows the company: "7. Karty pomiarów" without one
    // would open the register of company -1.
    for (const MainCommand& command : m_commands) {
        for (const QString& label : command.labels) {
            if (!command.withoutCompany)
                StepLabels[label]->setEnabled(chosen);
        }
    }
}

// Gives the menu actions of the commands the test accepts, in table order. A submenu is looked up
// as a QMenu, since placeCommands put the name there, and stands in the list by its menu action.
QList<QAction*> TViewMain::commandItems(const std::function<bool(const MainCommand&)>& wanted) const
{
    QList<QAction*> items;
    for (const MainCommand& command : m_commands) {
        if (!wanted(command))
            continue;
        if (command.submenu())
            items.append(findChild<QMenu*>(command.name)->menuAction());
        else
            items.append(findChild<QAction*>(command.name));
    }
    return items;
}

// Null for an unknown name and for a command without a tool button. showCompanyCommands uses the
// result unchecked, so WyborFirmy and NowaFirma have to keep their buttons in the table.
QToolButton* TViewMain::commandButton(const char* name) const
{
    for (const MainCommand& command : m_commands) {
        if (qstrcmp(command.name, name) == 0)
            return ToolButtons.value(command.button.number);
    }
    return nullptr;
}

void TViewMain::WyborFirmyExecute()
{
    // The company still in use and the present options go to the company table before another
    // company can be chosen and replace them.
    if (LoggedIn && RiskStore->Options) {
        runGuarded([this] {
            TFirmSession firms(false);
            if (firms.Opened)
                firms.SetBranza(CurrentFirmId, *RiskStore->Options);
        });
    }
    ShowCompanyChoice(WindowMessage::ArchiveRestored);
}

// Acts only on the ArchiveRestored code and ignores others. A choice that is open but does not
// read from the set in use does not count, so a new one opens.
void TViewMain::ShowCompanyChoice(int code)
{
    if (code != WindowMessage::ArchiveRestored)
        return;
    // One choice at a time: one already open on the set in use is brought up instead.
    for (TViewWyborFirmy* open : openCompanyChoices()) {
        if (open->ReadFromLoadInUse()) {
            open->bringToFront();
            return;
        }
    }
    openWindow(this, [this] { return new TViewWyborFirmy(this); });
}

// Receives the messages that sendMessage addresses to the main window; SetDataSet opens the
// company choice this way.
int TViewMain::Perform(int message, int code, void*)
{
    if (message == WindowMessage::ArchiveStep)
        ShowCompanyChoice(code);
    return 0;
}

// Mode 1 is the clipboard set and mode 2 the main data. Any other value gives an empty text, which
// RestoreArchive takes as a reason to refuse.
QString TViewMain::dataSetFolder(int mode) const
{
    if (mode == 1)
        return RiskStore->ClipBoardDir;
    if (mode == 2)
        return RiskStore->DataDir;
    return {};
}

// Choices are closed first, while the old set is still in use; then the mode changes, and the
// company is forgotten last. An unknown sender changes nothing. With reopen false the caller has
// to open the company choice itself.
void TViewMain::SetDataSet(QObject* sender, bool reopen)
{
    int mode = 0;
    if (sender == Daneuytkownika1 || sender == ToolButtons[19])
        mode = 2;
    else if (sender == Danewschowku1 || sender == ToolButtons[20])
        mode = 1;
    else
        return;
    const bool main = mode == 2;
    (main ? Daneuytkownika1 : Danewschowku1)->setChecked(true);
    // The clipboard can be emptied only from the main set, never while it is the set being worked
    // on.
    Wyczyschowek1->setEnabled(main);
    // The two buttons are checkable but not exclusive: a click on the one already checked would
    // uncheck it. Setting both here puts them right whichever control was used.
    ToolButtons[19]->setChecked(main);
    ToolButtons[20]->setChecked(!main);
    // A choice open on the set left would act by id on the other one: it closes the way its
    // "Anuluj" closes it (one that cannot close refuses to act on the new set).
    for (TViewWyborFirmy* open : openCompanyChoices())
        open->close();
    LKatalog->setText(main ? mainDataText : clipboardDataText);
    setLabelColour(LKatalog, main ? colours::green : QColor(Qt::red));
    RiskStore->SetDataMode(mode);
    // The chosen company belongs to the set just left.
    ClearCurrentFirm();
    if (reopen)
        sendMessage(this, WindowMessage::ArchiveStep, WindowMessage::ArchiveRestored);
}

// A closed choice may still exist as a child, hence the isOpen test. The result is a separate
// list, so callers can close windows while walking through it.
QList<TViewWyborFirmy*> TViewMain::openCompanyChoices() const
{
    QList<TViewWyborFirmy*> open;
    for (TViewWyborFirmy* choice : findChildren<TViewWyborFirmy*>()) {
        if (choice->isOpen())
            open.append(choice);
    }
    return open;
}

void TViewMain::Danewschowku1Click(QObject* sender)
{
    SetDataSet(sender, true);
}

// Deletes the files directly in the clipboard folder of the current data version, "ClipBoard_12"
// for version 12, hidden and system ones included. Subfolders stay. A file that cannot be deleted
// does not stop the rest; those left over are listed at the end.
void TViewMain::Wyczyschowek1Click()
{
    const QDir folder(RiskStore->ProgramDir + "/ClipBoard_" + QString::number(RiskStore->DataVersion));
    QStringList kept;
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!QFile::remove(folder.filePath(name)))
            kept.append(name);
    }
    if (!kept.isEmpty())
        messageBox("Nie udało się usunąć plików schowka:\n" + kept.join("\n"), "Wyczyść schowek", MsgButtons::Ok,
                   MsgIcon::Warning, this);
}

// The result always ends in "/", so callers append a file name directly. An empty ArchPath falls
// back to the Archiwum folder beside the program.
QString TViewMain::ArchiveFolder() const
{
    QString folder = RiskStore->ProgramDir + "/Archiwum/";
    if (RiskStore->Options && !RiskStore->Options->ArchPath.isEmpty())
        folder = toNativeSeparators(RiskStore->Options->ArchPath);
    if (!folder.endsWith('/'))
        folder += '/';
    return folder;
}

QString TViewMain::GetArchiveName(const QString& prefix) const
{
    return archiveFileName(prefix, QDateTime::currentDateTime(), RiskStore->ProgramNumber);
}

// Archives the clipboard set for mode 1 and the main data for mode 2; any other mode means the set
// in use. Returns the path of the archive, or an empty text on failure. A given reason is always
// overwritten and is empty after a success.
QString TViewMain::CreateArchive(const QString& prefix, bool, QString* reason, int mode)
{
    HourglassCursor hourglass;
    const QString path = ArchiveFolder() + GetArchiveName(prefix);
    if (mode != 1 && mode != 2)
        mode = RiskStore->DataMode == 1 ? 1 : 2;
    const QString failure = writeDataArchive(dataSetFolder(mode), path);
    if (reason)
        *reason = failure;
    return failure.isEmpty() ? path : QString();
}

// Without a mode, or with one that names no data set, it refuses before any file is touched. The
// archive goes into the folder of that mode, which need not be the set in use.
bool TViewMain::RestoreArchive(const QString&, const QString& file, int* mode, bool, QString* reason)
{
    const QString target = mode ? dataSetFolder(*mode) : QString();
    if (target.isEmpty()) {
        if (reason)
            *reason = "Nieznany zbiór danych";
        return false;
    }
    HourglassCursor hourglass;
    const QString failure = restoreDataArchive(file, target);
    if (reason)
        *reason = failure;
    if (!failure.isEmpty())
        return false;
    // Only when the folder just overwritten is the one in use does the store need to hear of it.
    // Both paths are cleaned first, so a trailing slash or a ".." does not make equal folders look
    // different.
    if (QDir::cleanPath(target) == QDir::cleanPath(RiskStore->CurrentDir))
        RiskStore->DataSetReplaced();
    // The list in memory is saved over its file at exit: it must be the restored one.
    if (TSetNds* limits = RiskStore->NdsList;
        limits && QDir::cleanPath(QFileInfo(limits->FileName).absolutePath()) == QDir::cleanPath(target))
        limits->LoadFromFile();
    return true;
}

void TViewMain::Odtworzenie2Click()
{
    if (!askYesNo("Czy odtworzyć bieżące dane?\nAktualne dane zostaną nadpisane.", "Odtworzenie danych bieżących...",
                  MsgIcon::Question, this)
        || !RiskStore->Options)
        return;
    const QString file = ArchiveFolder() + "Generic.zip";
    if (!QFileInfo::exists(file)) {
        messageBox("Plik z 'danymi bieżącymi' nie istnieje.", "Informacja", MsgButtons::Ok, MsgIcon::None, this);
        return;
    }
    // Mode 1 sends the restored files to the clipboard folder, so the main data are not
    // overwritten.
    int mode = 1;
    QString reason;
    const bool restored = RestoreArchive(QString(), file, &mode, true, &reason);
    if (restored)
        messageBox("Dane bieżące zostały pomyślnie odtworzone.", "Informacja", MsgButtons::Ok, MsgIcon::None, this);
    else
        messageBox("Nie udało się odtworzyć danych z archiwum.\n" + reason, "Informacja", MsgButtons::Ok, MsgIcon::None,
                   this);
    // The restored set is the clipboard set: show it, so the user sees what came back.
    if (restored)
        SetDataSet(Danewschowku1, false);
    else
        ClearCurrentFirm();
    // SetDataSet was told not to reopen the choice, so it opens once here, after a success and
    // after a failure alike; in both cases no company is chosen any more.
    ShowCompanyChoice(WindowMessage::ArchiveRestored);
}
