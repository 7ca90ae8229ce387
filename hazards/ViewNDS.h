#pragma once

#include "hazards/NdsListApply.h"
#include "platform/gui/FormBase.h"

#include <QStringList>

#include <vector>

class QPushButton;
class TDrawGridEx;
class TNds;

// The list of exposure limit values (NDS/NDN) of NDS.txt: rows edit copies of the active
// entries, marked new, changed or deleted in colour; a save applies the marks to the store's
// list and writes the file.
class TView_NDS : public FormBase {
    Q_OBJECT
public:
    explicit TView_NDS(QWidget* owner);
    ~TView_NDS() override;

    void LoadList();
    // False when the file could not be written (the window stays unsaved).
    bool SaveList();
    void FreeRows();
    void SetUnchanged(bool flag);
    void ApplyEdit(TNds* entry);

    void BAppendClick();
    void BEditClick();
    void BDeleteClick();
    void BSaveClick();

    QStringList Units;
    bool Unchanged = true;
    bool SavedOnce = false;

    TDrawGridEx* DrawNDS = nullptr;
    QPushButton* BClose = nullptr;
    QPushButton* BSave = nullptr;
    QPushButton* BDrukuj = nullptr;
    QPushButton* BAppend = nullptr;
    QPushButton* BEdit = nullptr;
    QPushButton* BDelete = nullptr;

protected:
    int Perform(int message, int code, void* pointer) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool canClose() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildUi();
    void FormShow();
    void setColumnWidths();
    void openEditor(TNds* entry, int mode);
    TNds* currentEntry() const;
    void showRow(int row, const TNds& entry, const QColor& colour);
    void addBuiltInUnits();
    void rebuildUnits();

    std::vector<NdsRow> m_rows; // one per data row that holds an entry, in row order
    bool m_filled = false;
};
