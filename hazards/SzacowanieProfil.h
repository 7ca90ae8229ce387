#pragma once

#include "hazards/ProfileAggregation.h"
#include "platform/gui/FormBase.h"

#include <QHash>
#include <QIcon>

#include <memory>

class QLabel;
class QModelIndex;
class QPushButton;
class QStackedWidget;
class QStandardItem;
class QStandardItemModel;
class QToolButton;
class QTreeView;
class TDrawGridEx;
class TOcenaParams;
class TSetTreeData;
class TZagr;

// One job profile at a time: its works that have hazards, the places of the chosen work and
// the hazards of the pair with their risk as the profile sees it.
class TViewSzacowanieProfil : public FormBase, public ProfileAggregation {
    Q_OBJECT
public:
    // firmId below 0 takes the main window's current company.
    explicit TViewSzacowanieProfil(QWidget* owner, int firmId = -1);
    ~TViewSzacowanieProfil() override;

    // Item role of a place node's image index: 0 an ordinary place, 2 one where the chosen work has hazards.
    static constexpr int NodeImageRole = 0x0100 + 2;

    void LoadAll();
    void FillProfiles();
    void FillWorks();
    void LoadPlaces();
    void SelectWork(int idPzp);
    void CheckPair();
    // The occurrences and the hazard grid of the chosen pair.
    void LoadPairGrid();
    void DrawProfilClick();
    void DrawPzpClick();
    void ViewMOPClick(const QModelIndex& index);
    void SBAppendClick();
    void SBEditClick();
    void SBDelClick();
    void OcenyClick();
    void BSumaClick();
    void BStanKartaClick(bool detailed);
    void BProfileClick();
    int FindName(const QString* name) const;
    void ZagrChanged(int code);

    int CurrentProfil = 0;
    int CurrentMop = 0;
    int CurrentPzp = 0;
    bool PairInProfile = false;
    std::unique_ptr<TOcenaParams> Params;
    std::unique_ptr<TZagr> WorkZagr;
    std::unique_ptr<TSetTreeData> TreeData;

    TDrawGridEx* DrawProfil = nullptr;
    QPushButton* Oceny = nullptr;
    TDrawGridEx* DrawPzp = nullptr;
    QTreeView* ViewMOP = nullptr;
    QStandardItemModel* MopModel = nullptr;
    QLabel* LPzp = nullptr;
    QLabel* LMop = nullptr;
    QLabel* LProf = nullptr;
    QToolButton* SBAppend = nullptr;
    QToolButton* SBEdit = nullptr;
    QToolButton* SBDel = nullptr;
    QStackedWidget* PairStack = nullptr;
    TDrawGridEx* DrawZagr = nullptr;
    QPushButton* BProfile = nullptr;
    QPushButton* BSuma = nullptr;
    QPushButton* BOszacuj = nullptr;
    QPushButton* BStanKarta = nullptr;
    QPushButton* BSzczegolKarta = nullptr;
    QPushButton* BZamknij = nullptr;

protected:
    int Perform(int message, int code, void* pointer) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildUi();
    QWidget* buildLeft();
    QWidget* buildRight();
    QWidget* buildPairPanel();
    void fillPairRow(int row, TZagrProf& occurrence);
    void writePairTitles();
    // Frees the occurrences and loads them again; the grid lets go of them first.
    void reloadPairGrid();
    TZagrProf* currentOccurrence() const;
    void setColumnWidths();
    bool buildAggregate();
    void fillParams();
    void setNodeImage(QStandardItem* item, int image) const;
    bool m_shown = false;
    // The place tree's pictures by image index.
    QHash<int, QIcon> m_treeImages;
};
