#pragma once

#include "platform/gui/FormBase.h"

#include <memory>

class QLabel;
class QLineEdit;
class QStandardItem;
class QStandardItemModel;
class QTreeView;
class TClipBoardPzp;
class TDrawGridEx;
class TSetTreeData;
class TTreeData;

// The text of a place node with the shares of the marked work: the name, " - [own %]" when
// either share is above 0, and "[summed %]" when the summed share is.
QString clipboardNodeText(const TTreeData& node);

// The job profile of the program clipboard: its name (which may be changed), its works with
// their shares and, on the current company's place tree, the places of the selected work.
class TView_ClipBoard : public FormBase {
    Q_OBJECT
public:
    explicit TView_ClipBoard(QWidget* owner);
    ~TView_ClipBoard() override;

    QLineEdit* EProfil = nullptr;
    TDrawGridEx* DrawPzp = nullptr;
    QLabel* LPzpRazem = nullptr;
    QTreeView* ViewMOP = nullptr;
    QStandardItemModel* MopModel = nullptr;
    QLabel* LUdzialRazem = nullptr;

    std::unique_ptr<TSetTreeData> Nodes;
    int MarkedRow = -1;

public slots:
    void DrawPzpClick();
    void EProfilChange();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildUi();
    void FillGrid();
    void SetShares(const TClipBoardPzp& work, bool mark);
    void RefreshNodes(bool total);
    QStandardItem* FindNode(int idMop) const;
    bool m_shown = false;
};
