#pragma once

#include "data/DataSetLoad.h"
#include "platform/gui/FormBase.h"

class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QWidget;

// The buttons below the steps of both exchange wizards.
struct WizardButtons {
    QPushButton* close = nullptr;
    QPushButton* prior = nullptr;
    QPushButton* next = nullptr;
    QPushButton* run = nullptr;
};
// Lays the wizard out: its pages above "Zamknij", "Dodaj sugestię", "<< Wstecz", "Dalej >>" and
// the run button (object name runName); "Zamknij" is the cancel button and closes it.
WizardButtons layOutWizard(FormBase* wizard, QStackedWidget* pages, const QString& runName, const QString& runCaption);
// A bold label, coloured when colour is given (the step titles are navy).
QLabel* wizardLabel(const QString& text, QWidget* parent, const QString& colour = QString());

// The step-1 row of both wizards: the read-only file name edit EFileName and the browse
// button SpeedButton1 beside it, made into edit and browse.
QHBoxLayout* fileChooser(QWidget* page, QLineEdit*& edit, QToolButton*& browse);

// The value the exchange file's Haslo gets: none without protection, the stored login value
// for "same as login", else the typed text (the engine keeps a verifier of it).
QString exportPassword(bool protect, bool sameAsLogin, const QString& typed, const QString& stored);

// The two-step window that exports one company to an exchange file.
class TView_KreatorExport : public FormBase {
    Q_OBJECT
public:
    TView_KreatorExport(QWidget* owner, const QString& companyName, const int* firmId);

    void SetStep(int step);

    QPushButton* BClose = nullptr;
    QPushButton* BPrior = nullptr;
    QPushButton* BNext = nullptr;
    QPushButton* BExport = nullptr;
    QStackedWidget* PageControl1 = nullptr;
    QWidget* Spep_1 = nullptr;
    QWidget* Spep_2 = nullptr;
    QLineEdit* EFileName = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QPlainTextEdit* MOpis = nullptr;
    QCheckBox* CBPasswordProtect = nullptr;
    QCheckBox* CBHaslo = nullptr;
    QLabel* LHaslo = nullptr;
    QLineEdit* EHaslo = nullptr;
    QCheckBox* CBDefault = nullptr;

    QString StoredPassword;
    int FirmId = -1;
    QString ProposedName;
    int Step = -1;

public slots:
    void CBHasloClick();
    void SpeedButton1Click();
    void BNextClick();
    void BPriorClick();
    void BExportClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildUi();
    QWidget* buildFilePage();
    QWidget* buildOptionsPage();
    void limitDescription();
    // Why the export may not run with the password as typed; empty when it may.
    QString passwordRefusal() const;

    // The load the company's id was taken from.
    DataSetLoad m_load;
};
