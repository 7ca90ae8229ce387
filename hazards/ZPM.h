#pragma once

#include "platform/gui/FormBase.h"

#include <QString>

#include <memory>
#include <optional>

class ImageList;
class QLabel;
class QModelIndex;
class QPushButton;
class QStandardItem;
class QSplitter;
class QStandardItemModel;
class QTextEdit;
class QToolButton;
class QTreeView;
class TDrawGridEx;
class LinkLabel;
class TSetTreeData;
class TZagr;

// The concrete hazards of every work-and-place pair of a company: works (and the neutral
// activity) beside the place tree, the selected pair's hazards below.
class TViewZPM : public FormBase {
    Q_OBJECT
public:
    // Item roles of the place tree: the node image (0 no hazards, 2 hazards of the work) and
    // the state image (3 not in a profile, 4 in one), drawn side by side.
    static constexpr int NodeImageRole = 0x0100 + 2;
    static constexpr int StateImageRole = 0x0100 + 3;

    // firmId below 0 takes the main window's current company.
    explicit TViewZPM(QWidget* owner, int firmId = -1);
    ~TViewZPM() override;

    void LoadData();
    void LoadPzpList();
    void SelectPzp(int idPzp);
    void SelectMop(int idMop);
    void LoadZagrList();
    void SgPzpClick();
    void ViewMOPClick(const QModelIndex& index);
    void SgZagrClick(int col);
    void BPzpUsunClick();
    void BPzpDodajClick();
    void BZagrDodajClick();
    void BZmienZagrClick();
    void BZagrUsunClick();
    void BProfileClick();
    void ToolButton1Click();
    void ToolButton4Click();
    void ToolButton5Click();
    void ToolButton2Click();
    void ToolButton3Click();
    void BDrukujPzpClick();
    void BDrukujZagrClick();

    int FirmId = -1;
    int MopId = -1;
    int PzpId = -1;
    std::unique_ptr<TZagr> PairZagr;
    int GzagrId = 0;
    int ClickedCol = -1;
    std::unique_ptr<TSetTreeData> TreeData;
    bool Shown = false;

    QTextEdit* RichEdit1 = nullptr;
    TDrawGridEx* SgPzp = nullptr;
    QPushButton* BPzpUsun = nullptr;
    QPushButton* BPzpDodaj = nullptr;
    QPushButton* BDrukujPzp = nullptr;
    QTreeView* ViewMOP = nullptr;
    QStandardItemModel* MopModel = nullptr;
    LinkLabel* LLegenda = nullptr;
    QLabel* LZagroz = nullptr;
    QLabel* LMiejsce = nullptr;
    TDrawGridEx* SgZagr = nullptr;
    QToolButton* ToolButton1 = nullptr;
    QToolButton* ToolButton4 = nullptr;
    QToolButton* ToolButton2 = nullptr;
    QToolButton* ToolButton5 = nullptr;
    QToolButton* ToolButton3 = nullptr;
    QPushButton* BZagrUsun = nullptr;
    QPushButton* BZmienZagr = nullptr;
    QPushButton* BZagrDodaj = nullptr;
    QPushButton* BProfile = nullptr;
    QPushButton* BDrukujZagr = nullptr;
    QPushButton* BClose = nullptr;

protected:
    int Perform(int message, int code, void* pointer) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    QWidget* buildWorksPanel();
    QWidget* buildPlacesPanel();
    QWidget* buildHazardPanel();
    void buildZagrGrid();
    void FormShow();
    void writeHeaders();
    void showHazardRow(int row, TZagr& zagr, int templateId, bool neutral);
    void markTree(int idPzp);
    void setWorkControlsEnabled(bool on);
    void enableHazardCommands(bool on);
    bool neutralRowOfRealWork(int row) const;
    int targetFirm() const;
    void copyToClipboard(bool markedOnly);
    QStandardItem* selectedItem() const;
    void setHazardColumns();
    // The works column: the grid's width less 20 on a panel resize, less 5 after the splitter moved.
    void setWorksColumn(int less);
    int method() const;

    struct Tables;
    // The tables the selection under way shares, or fresh ones in own.
    Tables& tables(std::optional<Tables>& own);

    std::unique_ptr<ImageList> m_marks;
    Tables* m_tables = nullptr;
    QSplitter* m_upper = nullptr;
    QSplitter* m_middle = nullptr;
    QWidget* m_worksPanel = nullptr;
    QWidget* m_hazardPanel = nullptr; // the hazard grid's own panel
};
