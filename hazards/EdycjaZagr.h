#pragma once

#include "platform/gui/FormBase.h"

#include <QStringList>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;
class TDor;
class TDrawGridEx;
class TRiskDataPN;
class TZagr;
class TZagrOpis;

// The editor of one hazard: a template of the catalogue (kind 5) or a hazard occurrence of a
// work-and-place pair or a neutral-activity row (kind 4), estimated by Risk Score in three
// variants or by PN-N-18002, saved with the worst variant in A.
class TViewEdycjaZagr : public FormBase {
    Q_OBJECT
public:
    static constexpr int KindOccurrence = 4;
    static constexpr int KindTemplate = 5;

    // callerZagr: the opener's own hazard in kind 4 (replaced by the saved one), null in kind 5.
    // targetFirm: the company whose hazard table holds the hazard; below 0 the current company
    // (kind 4), 0 the shared table (kind 5 always, and neutral-activity rows).
    TViewEdycjaZagr(QWidget* owner, TZagr* callerZagr, int kind, int editMode, int idZagr, int targetFirm = -1);
    ~TViewEdycjaZagr() override;

    // The page the editor shows first, chosen by the caller before showing it; a page the
    // hazard's method hides is not chosen.
    enum class StartPage { RiskScore, Metoda, PN };
    void SetStartPage(StartPage page) { m_startPage = page; }

    // Window as a whole and the Risk Score tab.
    void SetupScales(int method);
    void ShowZagr();
    void ShowAllRiskScore();
    void ShowRiskScore(int variant);
    void ComputeWariant(int variant);
    bool SaveZagr();
    void ParamPicked(int code, int variant);

    // The PN-N-18002 tabs.
    void ShowPN();
    void ShowWskazniki();
    void UpdateWskazniki();
    void ApplyWskaznik(int indicator);
    void ShowWariantNastep(int variant);
    void ShowWariantNds(int variant);
    void ComputeWariantNastep(int variant);
    void ComputeWariantNds(int variant);
    void ComputeWariantPN(int variant);
    void ClearWariantNastep(int variant);
    void ClearWariantNds(int variant);
    void ShowWynikPN();
    bool CheckWskazniki();
    bool SavePN();
    void NdsListChanged(int code);
    static int FindItemByData(const QComboBox* combo, int value);

    // Characteristic and actions, as loading and saving need them.
    void LoadDorList();

    // Actions, corrective actions and documents.
    void LoadPrzyczyny(QStringList* list);
    // 0 nothing to remind, 1 plan corrective actions, 2 verify them.
    int CheckDzkor() const;
    void LoadOpisList();
    void AddOpis(TZagrOpis* document);
    void RemoveOpis(TZagrOpis* document);
    void BUsunClick();
    void BDodajClick();
    void BCopyDorClick();
    void BCopyDorAllClick();
    void BPastDorClick();
    void BPastDorAllClick();
    void BViewDorClick();
    void BDrukujClick();
    void DzkorClick();
    void Dzkor2Click();
    void DzkorWeryfikacjaClick();
    void DzkorWeryfikacja2Click();
    void DrawOpisDblClick(TDrawGridEx* grid);

    int EditMode() const { return m_editMode; }
    int Kind() const { return m_kind; }
    int Method() const { return m_method; }
    bool Unchanged() const { return m_unchanged; }
    const std::array<double, 3>& VariantValues() const { return m_values; }
    TZagr* WorkingZagr() const { return m_zagr.get(); }

    // Header panels.
    QWidget* PanelView1 = nullptr;
    QWidget* PanelView2 = nullptr;
    QWidget* PanelView3 = nullptr;
    QLabel* LPzp = nullptr;
    QLabel* LMop = nullptr;
    QLabel* LZagroz = nullptr;
    QLineEdit* EZagroz = nullptr;
    QTabWidget* PageControl = nullptr;
    QPushButton* BZapisz = nullptr;
    QPushButton* BZamknij = nullptr;

    // Risk Score tab, one set per variant A, B, C (object names end in 1, 2, 3).
    struct RiskScoreVariant {
        QComboBox* CBLudzie = nullptr;
        QComboBox* CBMoney = nullptr;
        QComboBox* CBEkspo = nullptr;
        QComboBox* CBPrawdop = nullptr;
        QComboBox* CBCzynnikExtra = nullptr;
        QLabel* LPotencjalne = nullptr;
        QLabel* LEkspo = nullptr;
        QLabel* LOcenaPrawdo = nullptr;
        QLabel* LDodatkoweCzynniki = nullptr;
        QLabel* LPoziomAccept = nullptr;
        QLabel* LWartoscRyzyka = nullptr;
        QLabel* LKatRyzyka = nullptr;
        QLabel* LAkcja = nullptr;
        QLabel* LAkccept = nullptr;
        QLabel* P = nullptr; // looked at by the event filter before every variant is built
        QPushButton* BSzacujP = nullptr;
        QPushButton* BSzacujS = nullptr;
    };
    std::array<RiskScoreVariant, 3> RS;
    QTabWidget* PWariantControl = nullptr;
    QWidget* PMaxDoruza = nullptr;
    QLabel* LWariant = nullptr;
    QLabel* LWartoscRyzyka0 = nullptr;
    QLabel* LKatRyzyka0 = nullptr;
    QLabel* LAkcja0 = nullptr;
    QLabel* LAkccept0 = nullptr;
    QPushButton* Dzkor = nullptr;
    QPushButton* DzkorWeryfikacja = nullptr;
    QRadioButton* RBMetoda0 = nullptr;
    QRadioButton* RBMetoda1 = nullptr;
    QRadioButton* RBMetoda2 = nullptr;

    // PN-N-18002 tab, one set per variant A, B, C (object names end in _A, _B, _C).
    struct PNVariant {
        QTabWidget* PC_Wariant = nullptr;
        QWidget* TS_Nastep = nullptr;
        QWidget* TS_NDS = nullptr;
        QComboBox* CBPrawdop = nullptr;
        QComboBox* CB_Nastep = nullptr;
        QComboBox* CB_Czynnik_Dodatkowy = nullptr;
        QLabel* LDoruza1 = nullptr;
        QLabel* LRyzyloDop1 = nullptr;
        QLabel* LPrawdop = nullptr;
        QLabel* LNastep = nullptr;
        QLabel* LCzynnikiExtra = nullptr;
        QPushButton* BOpisPN = nullptr;
        QRadioButton* RB_Wskazik1 = nullptr;
        QRadioButton* RB_Wskazik2 = nullptr;
        QButtonGroup* Wskazniki = nullptr;
        QLabel* LWskNazwa = nullptr;
        QLineEdit* EPom = nullptr;
        TDrawGridEx* DrawJedn = nullptr;
        QLineEdit* EMax_Dop = nullptr;
        QLabel* LMax = nullptr;
        std::array<QRadioButton*, 4> RB_Down; // Tak 1, Tak 2, Nie 1, Nie 2
        QLabel* LDoruza2 = nullptr;
        QLabel* LRyzyloDop2 = nullptr;
    };
    std::array<PNVariant, 3> PN;
    QTabWidget* PageControl1 = nullptr;
    QLabel* LWariantChoice = nullptr;
    QLabel* LDoruza = nullptr;
    QLabel* LRyzyloDop = nullptr;
    QPlainTextEdit* MDzialanie = nullptr;
    QPlainTextEdit* MParam = nullptr;
    QPushButton* Dzkor2 = nullptr;
    QPushButton* DzkorWeryfikacja2 = nullptr;
    // Indicator tab, indicators 1 and 2.
    std::array<QCheckBox*, 2> CBWsk;
    std::array<QComboBox*, 2> ListWsk;
    std::array<QLineEdit*, 2> EMaxDop;
    std::array<QLabel*, 2> LMaxDop;
    std::array<TDrawGridEx*, 2> DrawWsk;
    QPushButton* BListNDN = nullptr;
    QButtonGroup* RG_MAX_Metoda = nullptr;
    std::array<QRadioButton*, 2> RG_MAX_Items;
    QLabel* LOpisLocal = nullptr;
    QLabel* LOpisGlobal = nullptr;

    // Characteristic, actions and documents.
    QPlainTextEdit* RECharakter = nullptr;
    TDrawGridEx* SgZagroz = nullptr;
    QPushButton* BUsun = nullptr;
    QPushButton* BDodaj = nullptr;
    QWidget* Panel_Opis = nullptr;
    QWidget* Panel_Charakter = nullptr;
    TDrawGridEx* DrawOpis = nullptr;
    TDrawGridEx* DrawKartyChar = nullptr;
    QComboBox* CB_OpisList_1 = nullptr;
    QComboBox* CB_OpisList_2 = nullptr;

protected:
    int Perform(int message, int code, void* pointer) override;
    void showEvent(QShowEvent* event) override;
    bool canClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    QWidget* buildHeader();
    QWidget* buildRiskScoreTab();
    QWidget* buildRiskScoreVariant(int variant);
    QWidget* buildMethodTab();
    QWidget* buildPNTab();
    QWidget* buildPNVariant(int variant);
    QWidget* buildIndicatorTab();
    QWidget* buildCharacteristicTab();
    QWidget* buildActionsTab();
    QWidget* buildDocumentTab(const QString& gridName, const QString& comboName, const QString& add,
                              const QString& addName, const QString& remove, const QString& removeName,
                              QWidget** panel);
    void connectRiskScore();
    void connectPN();
    void loadZagr();
    void FormShow();
    void showStartPage();
    double acceptanceLevel() const;
    void setChanged();
    void comboSelected(int kind, int variant);
    void openCalculator(bool probability, int variant);
    void showHelpTopic();
    void fillLimitLists();
    void selectIndicators();
    void indicatorBoxClicked(int indicator);
    void pnInputChanged(int variant);
    void maxDopChanged(int indicator);
    void setNumber(QLineEdit* edit, double value);
    void setIndicatorButtons(int variant, int indicator);
    void writeActionIds();
    void connectAttachmentTabs();
    void planDzkor();
    void verifyDzkor(int mode);
    void deleteRemovedLinks();
    void remindDzkor() const;
    bool saveBeforeClosing();
    QStringList* przyczyny();
    bool writeZagr();
    void tabChanging(int index);

    int m_editMode;
    int m_kind;
    int m_globalMethod = 2;
    int m_method = 0;
    std::array<double, 3> m_values{0.0, 0.0, 0.0};
    bool m_unchanged = true;
    bool m_shown = false;
    std::optional<StartPage> m_startPage;
    bool m_loadFailed = false;
    int m_idZagr;
    int m_targetFirm;
    std::unique_ptr<TZagr> m_zagr;
    std::unique_ptr<TDor> m_pick;
    TZagr* m_callerZagr = nullptr;
    QString m_loadedName;
    std::unique_ptr<TRiskDataPN> m_pnData;
    int m_currentTab = 0;
    bool m_guardTab = false;
    std::unique_ptr<QStringList> m_przyczyny;
    int m_newDzkor = -1;
    // Links taken off the document tabs, deleted from their table once the hazard is saved.
    std::vector<int> m_removedLinks;
};
