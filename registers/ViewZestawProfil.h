#pragma once

#include "platform/gui/FormBase.h"
#include "registers/ProfileSummaryData.h"

#include <memory>

class ImageList;
class QPushButton;
class TDrawGridEx;

// The summary of all job profiles: every profile of the company with its check box, the risk of
// every hazard of every profile computed once when shown, and the print of the chosen ones.
class TView_ZestawProfil : public FormBase, public ProfileSummaryData {
    Q_OBJECT
public:
    explicit TView_ZestawProfil(QWidget* owner);
    ~TView_ZestawProfil() override;

    // Column of the last press in the grid; -1 until one, so that a keyboard move toggles nothing.
    int MouseCol = -1;

    QPushButton* BSzczegolKarta = nullptr;
    QPushButton* BZamknij = nullptr;
    TDrawGridEx* DrawProfil = nullptr;

    void LoadProfilList();
    // The chosen profile ids, each followed by ";".
    QString SelectionText() const;
    void BSzczegolKartaClick();
    void BZamknijClick();
    void DrawProfilClick();
    void DrawProfilMouseDown(int x, int y);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void FormShow();

    std::unique_ptr<ImageList> m_images;
    bool m_shown = false;
};
