/*
 * Declares the options dialog together with the table that ties its check boxes to members of
 * TOptions. The table lets one loop load or save all the boxes, while the other controls are
 * handled singly. Saved and m_loading steer the dialog: the first tells whether closing must ask,
 * the second mutes change signals while the controls are filled.
 */
#pragma once

#include "platform/gui/FormBase.h"

#include <QList>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class QStackedWidget;
class QTreeWidget;
class ArchiveControls;

class TOptions;

// A check box of the dialog and the option it shows; inverted boxes show the option's opposite.
struct OptionCheck {
    // The object name of the box, used to find it among the dialog's children.
    const char* control = nullptr;
    // A pointer to a member, applied to the TOptions object at hand; it names the field and holds
    // no value itself.
    bool TOptions::*option;
    bool inverted;
};
// Every check box of the dialog with its option.
const QList<OptionCheck>& optionChecks();

// A radio group: its box and its buttons by index.
struct TRadioGroup {
    // Both pointers are null until addRadioGroup fills them. The group may be copied freely: Box
    // belongs to the dialog's widgets and Items to Box, so nothing is freed here.
    QGroupBox* Box = nullptr;
    QButtonGroup* Items = nullptr;
    int itemIndex() const;
    void setItemIndex(int index);
};

// "Opcje programu ...": every option of the program, saved together.
class TViewOpcje : public FormBase {
    Q_OBJECT
public:
    explicit TViewOpcje(QWidget* owner);

    // False from the first edit until the next successful load or save. Change it through
    // setSaved, which also updates BSave.
    bool Saved = true;

    void LoadOptions();
    void SaveOptions();
    void TreeViewOpcjeChange();
    void Changed();
    void CBDateClick();
    void CB_Asystent_BlendClick();
    void TB_AsystentBlendValueChange();
    void BCloseClick();

    QTreeWidget* TreeViewOpcje = nullptr;
    QStackedWidget* PageControl1 = nullptr;
    QPushButton* BClose = nullptr;
    QPushButton* BSave = nullptr;

    TRadioGroup CB_Zgr;
    QCheckBox* CB_Asystent = nullptr;
    QCheckBox* CB_Asystent_Blend = nullptr;
    QSlider* TB_AsystentBlendValue = nullptr;
    QLabel* LAsystentBlendValue = nullptr;
    QCheckBox* CBDate = nullptr;
    TRadioGroup RB_Date;
    TRadioGroup RGWymag;
    QCheckBox* CBChar = nullptr;
    QCheckBox* CBMetodName = nullptr;
    QCheckBox* CBEkspozycja = nullptr;
    QCheckBox* CBZagNewPage = nullptr;
    TRadioGroup RBUniversalRaports;
    QCheckBox* CBFooter = nullptr;
    QCheckBox* CBTytulStanowisko = nullptr;
    QCheckBox* CBTytulSzczegolowa = nullptr;
    QCheckBox* CBOpisMetodyStanowisko = nullptr;
    QCheckBox* CBOpisMetodySzczegolowa = nullptr;
    TRadioGroup RGSkala;
    QRadioButton* RBEkspOld = nullptr;
    QRadioButton* RBEkspNew = nullptr;
    QCheckBox* WEkspozycji = nullptr;
    ArchiveControls* Archive = nullptr;
    QCheckBox* CBImportRiskScore = nullptr;
    QCheckBox* CBImportPN = nullptr;
    QCheckBox* CBPasswordProtect = nullptr;
    QCheckBox* CBHaslo = nullptr;
    QCheckBox* CB_SendDataWithMail = nullptr;
    QCheckBox* CB_SendSystemInfo = nullptr;

protected:
    bool canClose() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildUi();
    QWidget* generalPage();
    QWidget* printPage();
    QWidget* pnPage();
    QWidget* riskScorePage();
    QWidget* archivePage();
    QWidget* checkPage(const QList<QCheckBox*>& boxes);
    QCheckBox* addCheck(const QString& name, const QString& caption);
    TRadioGroup addRadioGroup(const QString& name, const QString& caption, const QStringList& items);
    void setSaved(bool saved);
    // True only while LoadOptions fills the controls; Changed does nothing then.
    bool m_loading = false;
};
