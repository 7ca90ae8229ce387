#pragma once

#include "platform/gui/FormBase.h"

class QPushButton;
class TDor;
class TDrawGridEx;

// The risk-reducing actions of the program clipboard; in pick mode (0) one of them goes to the
// hazard editor that opened the window, in view mode (1) they are only shown.
class TView_ClipboardDor : public FormBase {
    Q_OBJECT
public:
    TView_ClipboardDor(QWidget* owner, TDrawGridEx* editorGrid, TDor* pick, const int* mode);

    TDrawGridEx* DrawDOR = nullptr;
    QPushButton* BClose = nullptr;
    QPushButton* BCancel = nullptr;
    QPushButton* BClear = nullptr;

    int Mode = 1;
    TDor* Pick = nullptr;              // not owned
    TDrawGridEx* EditorGrid = nullptr; // not owned

public slots:
    void BCloseClick();
    void BCancelClick();
    void BClearClick();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildUi();
    void FillGrid();
};
