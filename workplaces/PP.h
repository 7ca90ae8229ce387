#pragma once

#include "platform/gui/FormBase.h"

#include <QString>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QStandardItem;
class QStandardItemModel;
class QToolButton;
class QTreeView;
class TDrawGridEx;
class TNazwaOpis;
class TSetTreeData;
class TTreeData;

// The work-share record that the profiles window hands to the work share dialog and that
// dialog to the works list in pick mode.
class TPzp {
public:
    int Id_pzp = -1;
    double Udzial = 0.0; // fraction of 1
    // On the way to the dialog the other works' shares; on the way back the profile's new total.
    double Suma = 0.0;
    QString Nazwa;
};


// The job profiles of the company: profiles with their works and shares of working time, and
// each work's share at the places of the company. Every change is written when it is made.
class TViewPP : public FormBase {
    Q_OBJECT
public:
    explicit TViewPP(QWidget* owner);
    ~TViewPP() override;

    void LoadProfList();
    void RefreshProfRow();
    void UpdateUdzialSums();
    void SgPPClick();
    void SgPzpClick();
    void ViewMOPClick();
    void EPzpUdzialChange();
    void BOkClick();
    void BUsunClick();
    void BPzpDodajClick();
    void BPzpZmienClick();
    void BPzpUsunClick();
    void BPPDodajClick();
    void BPPZmienClick();
    void BPPUsunClick();
    void AddPzpToProfil(int code, int row);
    void Kopiuj1Click();
    void Wklejprofil1Click();
    void Wyczyschowek1Click();
    void Podgldprofiluwschowku1Click();
    void PopupClipboardPopup();
    void BDrukujClick();
    void BitBtn1Click();
    void BCloseClick();

    std::unique_ptr<TPzp> Pzp;
    int Id_profil = -1;
    int Id_pzpprofil = -1;
    double ProfilRazem = 0.0; // the profile's total of work shares
    double UdzialRazem = 0.0; // the chosen work's total over the places
    double UdzialInne = 0.0;  // the chosen work's shares at the other places
    bool MoznaDodac = true;   // another work may still be added
    int ReselectPzpRow = 0;
    int ReselectProfil = 0;
    int ReselectPzpProfil = 0;
    std::unique_ptr<TSetTreeData> Nodes;

    QSplitter* Splitter1 = nullptr;
    QWidget* Panel1 = nullptr;
    QWidget* Panel2 = nullptr;
    QWidget* Panel5 = nullptr;
    QWidget* Panel9 = nullptr;
    QWidget* Panel16 = nullptr;
    QWidget* Panel19 = nullptr;
    TDrawGridEx* SgPP = nullptr;
    TDrawGridEx* SgPzp = nullptr;
    QTreeView* ViewMOP = nullptr;
    QStandardItemModel* MopModel = nullptr;
    QLineEdit* EPzpUdzial = nullptr;
    QLabel* LProfil = nullptr;
    QLabel* LPzpRazem = nullptr;
    QLabel* LPzp = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* LMop = nullptr;
    QLabel* LUdzialRazem = nullptr;
    QPushButton* BPPDodaj = nullptr;
    QPushButton* BPPZmien = nullptr;
    QPushButton* BPPUsun = nullptr;
    QPushButton* BPzpDodaj = nullptr;
    QPushButton* BPzpZmien = nullptr;
    QPushButton* BPzpUsun = nullptr;
    QPushButton* BOk = nullptr;
    QPushButton* BUsun = nullptr;
    QToolButton* SBKopiuj = nullptr;
    QToolButton* SBWklej = nullptr;
    QToolButton* SBWyczysc = nullptr;
    QToolButton* SBPodglad = nullptr;
    QMenu* PopupClipboard = nullptr;
    QAction* Kopiuj1 = nullptr;
    QAction* Wklejprofil1 = nullptr;
    QAction* Wyczyschowek1 = nullptr;
    QAction* Podgldprofiluwschowku1 = nullptr;
    QPushButton* BDrukuj = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BClose = nullptr;
    QPushButton* BUserSugest = nullptr;

protected:
    int Perform(int message, int code, void* pointer) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    QWidget* buildProfilePanel();
    QWidget* buildWorksPanel();
    QWidget* buildPlacePanel();
    void FormShow();
    void FormActivate();
    void FormResize();
    void fitColumns();
    void writeWorksHeaders();
    TNazwaOpis* profileAt(int row) const;
    int chosenProfileRow() const;
    void fillProfileRow(int row, TNazwaOpis* profile, bool hasDate);
    void emptyWorksGrid();
    void showProfileTotal();
    void setProfileButtons(bool enabled);
    void setClipboardButtons();
    TTreeData* chosenNode() const;
    void showLoadedShares();
    void replacePlaceTree(bool withPlaces);
    void showPlaceTree();
    void clearPlaceShares();
    QStandardItem* itemOf(const TTreeData* node) const;
    void openShareDialog(int mode);
    void addWork();
    void changeWork();
    void closedNameDialog(int row);
    void freeProfiles();

    bool m_shown = false;
    // The place tree kept between work clicks, read again after the window was activated anew.
    bool m_placesStale = false;
    QStandardItem* m_outside = nullptr;
    std::unique_ptr<QStandardItemModel> m_shownModel;
    std::unique_ptr<TSetTreeData> m_shownNodes;
    bool m_filled = false;
};
