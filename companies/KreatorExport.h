#pragma once

#include "platform/gui/FormBase.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QWidget;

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
};
