#pragma once

#include "platform/gui/FormBase.h"

#include <memory>

class QLineEdit;
class QModelIndex;
class QPlainTextEdit;
class QPushButton;
class QStandardItem;
class QStandardItemModel;
class QTreeView;
class TSetTreeData;
class TTreeData;

// The company's tree of places and areas of work: places added, named, described and deleted;
// names and descriptions are written, and new places given their parent's neutral-activity
// rows, when the window closes.
class TViewMOP : public FormBase {
    Q_OBJECT
public:
    explicit TViewMOP(QWidget* owner);
    ~TViewMOP() override;

    void TreeView1Click();
    void BMiejsceClick();
    void BObszarClick();
    void BUsunClick();
    void NazwaChange();
    void OpisChange();
    void BPrintClick();
    void BCloseClick();

    std::unique_ptr<TSetTreeData> Nodes;
    QStandardItem* Remembered = nullptr;

    QTreeView* TreeView1 = nullptr;
    QStandardItemModel* Model = nullptr;
    QLineEdit* Nazwa = nullptr;
    QPlainTextEdit* Opis = nullptr;
    QPushButton* BMiejsce = nullptr;
    QPushButton* BObszar = nullptr;
    QPushButton* BUsun = nullptr;
    QPushButton* BPrint = nullptr;
    QPushButton* BClose = nullptr;
    QPushButton* BUserSugest = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool canClose() override;

private:
    void buildUi();
    void FormShow();
    QStandardItem* selectedItem() const;
    void select(QStandardItem* item);
    // Adds an unnamed place under parent, stored at once, and selects it.
    void addPlaceUnder(QStandardItem* parent);
    // Drops the remembered place when it was left without a name; true when it did.
    bool dropUnnamedRemembered(QStandardItem* selected);
    // A place left without a name that has sub-places: saving would drop it under them.
    QStandardItem* unnamedParent() const;
    // Writes names and descriptions and gives new places their parent's neutral rows; false,
    // with the box shown, when a table the step needs cannot be opened.
    bool SaveTree();

    bool m_filled = false;
    // False when the tree could not be read: there is nothing to write back then.
    bool m_loaded = false;
    bool m_inClick = false;
};
