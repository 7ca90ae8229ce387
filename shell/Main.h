#pragma once

#include "platform/gui/WidgetLook.h"
#include "platform/gui/WindowMessages.h"
#include "platform/gui/WindowOpening.h"

#include <QColor>
#include <QHash>
#include <QMainWindow>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class InstanceLock;
class QAction;
class QCloseEvent;
class SettingsKey;
class QActionGroup;
class QLabel;
class QMdiArea;
class QMenu;
class QPlainTextEdit;
class QToolButton;
class FormBase;
class LinkLabel;
class TViewWyborFirmy;

// The main window: the MDI frame around the work windows, its menus, tool bar and start panel,
// and the services every other window reaches through ViewMain: the current company, the
// command lock, the data-set switch and the archives.
class TViewMain : public QMainWindow, public MessageReceiver {
    Q_OBJECT
public:
    // What a command needs before it can be used: nothing more than the menu it sits in, an
    // accepted login, or a chosen company.
    enum class Needs { Menu, Login, Company };
    // A command's picture on the tool bar; number 0: none.
    struct ToolButtonLook {
        int number = 0;
        const char* sign = "";
        QColor colour = {};
        const char* hint = nullptr; // the caption when none
    };
    // One command of the menus: the item's object name and caption ("-" a separator), the menu it is
    // placed in (by object name, in the table's order), its tool button, what it needs, whether it
    // stays usable without a company, the start-panel labels that run it too, and the window it opens
    // (with the box shown when that cannot be made) or the handler it runs. A row with neither is a
    // submenu the rows naming it fill.
    struct MainCommand {
        const char* name = nullptr;
        const char* caption = nullptr;
        const char* menu = nullptr;
        ToolButtonLook button = {};
        Needs needs = Needs::Menu;
        bool withoutCompany = false;
        QStringList labels = {};
        FailureBox failure = FailureBox::Plain;
        std::function<QWidget*()> open = {};
        std::function<void()> run = {};
        bool separator() const { return qstrcmp(caption, "-") == 0; }
        bool submenu() const { return !separator() && !open && !run; }
    };
    // The commands in the order of their menus.
    const QList<MainCommand>& Commands() const { return m_commands; }

    explicit TViewMain(QWidget* owner = nullptr);
    ~TViewMain() override;

    // --- state ---
    std::unique_ptr<QPixmap> StartPanelSnapshot;
    unsigned AutoPlayMessage = 0;
    int LockCount = 0;
    QString ProgramPath;
    bool LoggedIn = false;
    bool StartFailed = false;
    double LastUseDate = 0;
    double LastArchiveDate = 0;
    QStringList VideoFiles;
    QString CurrentFirmName;
    bool NewInfoShown = false;
    int CurrentFirmId = -1;

    // True once a step asked the program to end; the program then shows nothing more.
    bool TerminationRequested() const { return m_terminating; }

    // --- services ---
    void EnableMainCommands(bool enable);
    void ShowStartPanel(bool show);
    // Archives the data set in use (or the one mode names: 1 the clipboard set, 2 the main data);
    // the path of the complete archive, or empty with the reason.
    QString CreateArchive(const QString& prefix, bool wait, QString* reason = nullptr, int mode = 0);
    QString GetArchiveName(const QString& prefix) const;
    // Restores file into the clipboard data set (mode 1) or the main data (mode 2); false,
    // with the reason and the set unchanged, when it could not. The limit-value list is read
    // again from a restored main data set, so the exit does not write the old one over it.
    bool RestoreArchive(const QString& drive, const QString& file, int* mode, bool wait, QString* reason = nullptr);
    // Switches the data set by the command that asked (Daneuytkownika1, ToolButton19: main
    // data; Danewschowku1, ToolButton20: the clipboard set); reopen opens the company choice.
    void SetDataSet(QObject* sender, bool reopen);
    // The title for the chosen company, method and data set.
    void UpdateTitle();
    // Forgets the chosen company (id -1, no name, no label, the designed title).
    void ClearCurrentFirm();
    void ShowCompanyChoice(int code);
    // The folder archives go to, with a trailing "/".
    QString ArchiveFolder() const;

    // --- handlers ---
    void FormCreate();
    void FormShow();
    void FormActivate();
    // The closing question and the dates written at the close; ignoring event keeps the program on.
    void FormClose(QCloseEvent* event);
    // The method stored in the chosen company; run by the destructor.
    void FormDestroy();
    void FormPaint();
    void LogowanieClick();
    void WyborFirmyExecute();
    void RiskScore1Click(QObject* sender);
    // The menus, tool buttons and start-panel marks of a method (0 Risk Score, 1 PN-N-18002).
    void ShowMethodCommands(int method);
    void Danewschowku1Click(QObject* sender);
    void Wyczyschowek1Click();
    void Odtworzenie2Click();
    void Zakocz1Click();

    // --- commands of the menus, tool bar and start panel ---
    void Archiwizacja1Click();
    void RunOldWersjaClick();
    void KonwerjaOldDataClick();
    void Sprawdintegralnodanych1Click();
    void Raport2Click();
    void Raport1Click();
    void RaportStukturyClick();
    void Asystent1Click();
    void ORBEX1Click();
    // Opens the suggestion editor about window (its "Dodaj sugestię").
    void ShowSugestEdit(QWidget* window);
    // The documents, help and videos.
    void DocumentItemClick(int index);
    void N30listopada19891Click(QObject* sender);
    void Zasadydokumentowania1Click(int topic);
    void Spis1Click();
    void Licencja1Click();
    void Label25Click();
    void BuildVideoMenu();
    void VideoItemClick(QObject* sender);
    // The what's-new page at the first activation and the assistant at the first show, as the
    // options say.
    void ShowWhatsNewAtStart();
    void ShowAssistantAtStart();
    // Refreshes an open assistant.
    void UpdateAssistant();

    // --- steps ---
    bool InitBDE();
    void ReadFileVersion();
    void InitRegistry();
    void UpgradeRegistry();

    // --- controls the other windows reach ---
    QMdiArea* MdiArea = nullptr;
    QWidget* Miara = nullptr;
    QHash<int, QMenu*> MM;                // "&Plik" is MM[1] ... "Schowek" MM[9]
    QHash<int, QToolButton*> ToolButtons; // ToolButton1 ... ToolButton22, 30, 31
    QAction* Uytkownik1 = nullptr;
    QAction* Logowanie = nullptr;
    QAction* Rejestrowaniewskazwek1 = nullptr;
    QAction* Archiwizacja1 = nullptr;
    QAction* Odtworzenie1 = nullptr;
    QAction* Odtworzenie2 = nullptr;
    QAction* OpcjeArchiwizacji1 = nullptr;
    QMenu* Narzdzia1 = nullptr;
    QAction* RunOldWersja = nullptr;
    QAction* KonwerjaOldData = nullptr;
    QAction* Wyslijdane = nullptr;
    QAction* N5 = nullptr;
    QAction* Sprawdintegralnodanych1 = nullptr;
    QAction* Zakocz1 = nullptr;
    QAction* RiskScore1 = nullptr;
    QAction* PNN180021 = nullptr;
    QAction* WyborFirmy = nullptr;
    QAction* NowaFirma = nullptr;
    QAction* Informacjeoprzedsiebiorstwie1 = nullptr;
    QAction* MiejscaObszary = nullptr;
    QAction* PraceIZadania = nullptr;
    QAction* ProfilePracy = nullptr;
    QAction* Eksportprzedsibiorstwa1 = nullptr;
    QAction* Importprzedsibiorstwa1 = nullptr;
    QAction* Kartypomiarw1 = nullptr;
    QAction* NDSNDS1 = nullptr;
    QAction* Daneuytkownika1 = nullptr;
    QAction* Danewschowku1 = nullptr;
    QAction* Wyczyschowek1 = nullptr;
    QAction* Oprogramie1 = nullptr;
    QMenu* Akty1 = nullptr;
    QMenu* Dyrektywy1 = nullptr;
    QLabel* LVersion = nullptr;
    QLabel* LActiveZaklad = nullptr;
    QLabel* LKatalog = nullptr;
    LinkLabel* LRiskEScore = nullptr;
    LinkLabel* LPN = nullptr;
    QLabel* CBRiskScore_1 = nullptr;
    QLabel* CBRiskScore_0 = nullptr;
    QLabel* CBPN_1 = nullptr;
    QLabel* CBPN_0 = nullptr;
    // The start-panel step labels by their names (Label5 ... Label23, L_8).
    QHash<QString, LinkLabel*> StepLabels;

protected:
    int Perform(int message, int code, void* pointer) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildUi();
    void buildMenus();
    void buildFileMenu();
    void buildCompanyMenus();
    void buildListMenus();
    void buildToolBar();
    void buildStartPanel();
    QAction* addItem(QMenu* menu, const QString& name, const QString& caption);
    QMenu* addMenu(int number, const QString& caption);
    QToolButton* addToolButton(int number, const QString& hint, QAction* action);
    LinkLabel* addStepLabel(QWidget* parent, const QString& name, const QString& caption);
    void connectCommands();
    void connectMainCommands();
    QList<MainCommand> mainCommands();
    void placeCommands();
    void connectCommandRows();
    // The tool button of the command of that name.
    QToolButton* commandButton(const char* name) const;
    // The items (submenus by their menu items) of the commands wanted.
    QList<QAction*> commandItems(const std::function<bool(const MainCommand&)>& wanted) const;
    void closeAssistant();
    // Closes every open work window, minimized or not, through its own close path; false when
    // one stays open, which is then shown.
    bool closeWorkWindows();
    // Brings the window that keeps the program open to the front and says so.
    void keptOpenBy(FormBase* window);
    void buildDocumentMenus();
    void openShippedDocument(const QString& relativePath);
    void showReport(const QString& name);

    // What the company windows tell through the link: a company chosen, the current one renamed,
    // the choice closed (the company commands and start-panel steps follow whether one is chosen).
    void takeChosenFirm(int id, const QString& name, int method);
    void takeFirmName(const QString& name);
    void showCompanyCommands();
    void applyCommandLock(bool enable);
    // The commands that replace, switch or repair the data set, usable only while no window holds
    // the lock.
    void showDataSetCommands();
    void takeStartPanelSnapshot();
    void setCommandsEnabled(bool enable);
    void showMethod(int method);
    void setToolButtonVisible(int number, bool visible);
    void RunLoginSequence();
    void readRegistryValues();
    void reportSettingsError(const QString& text);
    template <typename Read>
    void readSetting(const SettingsKey& key, const QString& name, Read read);
    void showOlderDataCommands();
    bool checkFolders();
    void makeAutomaticArchive();
    void requestTermination();
    void fitStartPanel();
    QString dataSetFolder(int mode) const;
    // The company choices shown now.
    QList<TViewWyborFirmy*> openCompanyChoices() const;

    std::unique_ptr<InstanceLock> m_windowMutex;
    // The commands, made once before the menus and the tool bar that place them.
    QList<MainCommand> m_commands;
    // The choice of the data set in use, and the other commands that replace or switch it or
    // repair its tables in place.
    QActionGroup* m_dataSets = nullptr;
    QActionGroup* m_dataSetCommands = nullptr;
    // What the start panel looked like when StartPanelSnapshot was taken.
    WidgetLook m_startPanelLook;
    bool m_terminating = false;
    bool m_shown = false;
    bool m_inActivate = false;
    bool m_inLogin = false;
    bool m_olderRegistry = false;
    // No settings were found at this start: a new installation, with nothing to archive yet.
    bool m_firstRun = false;
    bool m_settingsReported = false;
};

extern TViewMain* ViewMain;
