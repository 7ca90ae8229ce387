#pragma once

#include "platform/gui/FormBase.h"

#include <QString>

#include <memory>

class ImageList;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;
class TDrawGridEx;
class TZagr;

// The catalogue of template hazards: kept in catalogue mode, or one template picked into the
// opener's pair (a company hazard, or a neutral group for the neutral activity).
class TViewGlobalneZZ : public FormBase {
    Q_OBJECT
public:
    static constexpr int ModePick = 1;
    static constexpr int ModeCatalogue = 5;

    TViewGlobalneZZ(QWidget* owner, TZagr* pairZagr, int firmId, int mode);
    ~TViewGlobalneZZ() override;

    void LoadList();
    void SaveMarks();
    void CBFiltrSelect();
    void BSzukajClick();
    void ToggleMark();
    void BAllVisibleClick();
    void BHideAllClick();
    void BEditClick();
    void BAddClick();
    void BDeleteClick();
    void BDrukujClick();
    void PickAndSave();
    // Type-ahead: answers whether the key was taken.
    void SgZagrozKeyPress(QChar key);

    int FirmId = 0;
    TZagr* PairZagr = nullptr;
    int Mode = ModeCatalogue;
    int ShowAll = 1;
    int ClickedCol = -1;
    int TypeRow = 0;
    QString TypedText;
    bool Shown = false;

    TDrawGridEx* SgZagroz = nullptr;
    QComboBox* CB_KatZagr = nullptr;
    QComboBox* CBFiltr = nullptr;
    QGroupBox* GBSzukaj = nullptr;
    QLineEdit* ESzukajNazwa = nullptr;
    QPushButton* BSzukaj = nullptr;
    QRadioButton* RBPoczatek = nullptr;
    QRadioButton* RBDowolne = nullptr;
    QWidget* PEdit = nullptr;
    QPushButton* BDelete = nullptr;
    QPushButton* BEdit = nullptr;
    QPushButton* BAdd = nullptr;
    QPushButton* BWidoczne = nullptr;
    QPushButton* BDrukuj = nullptr;
    QPushButton* BAllVisible = nullptr;
    QPushButton* BHideAll = nullptr;
    QPushButton* BAnuluj = nullptr;
    QPushButton* BWybierz = nullptr;
    // Shown in the pick mode while no template exists at all: where templates are made.
    QLabel* LPustyKatalog = nullptr;

protected:
    int Perform(int message, int code, void* pointer) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildUi();
    void buildGrid();
    QWidget* buildSearch();
    QWidget* buildEditPanel();
    void FormShow();
    void fillCategories();
    QString listFilter() const;
    void showMethodColumns(int row, const TZagr& zagr, bool hasMetoda);
    void setRowMark(int row, bool visible);
    int rowOfId(int idZagr) const;
    int dataRows() const;
    void enableRowCommands(bool on);
    void sortByName();
    bool ownerKnowsName(const QString& name);
    // False when the chosen template could not be written into the pair.
    bool writeIntoPair(int templateId);
    bool findFrom(int firstRow);
    void openEditor(int editMode, int idZagr, bool methodPage = false);
    void editCurrent(bool methodPage);
    void editFromGrid();
    void onTemplateSaved(int code, TZagr* zagr);
    void setColumnWidths();

    int m_method = 0;
    bool m_hasMetoda = false;
    std::unique_ptr<ImageList> m_images;
};
