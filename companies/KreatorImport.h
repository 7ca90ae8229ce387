#pragma once

#include "data/DataSetLoad.h"
#include "platform/gui/FormBase.h"

#include <QStringList>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class TImportFirma;

// The first "Kopia (n) " + name not in names (compared ignoring letter case).
QString importCopyName(const QString& name, const QStringList& names);
// Whether a file on this path has to be copied before it is read: its folder cannot be
// written or it lies on a volume that is not a fixed disk.
bool needsLocalCopy(const QString& path);

// The three-step window that imports a company from an exchange file.
class TView_KreatorImport : public FormBase {
    Q_OBJECT
public:
    explicit TView_KreatorImport(QWidget* owner);
    ~TView_KreatorImport() override;

    void SetStep(int step);

    QPushButton* BClose = nullptr;
    QPushButton* BPrior = nullptr;
    QPushButton* BNext = nullptr;
    QPushButton* BImport = nullptr;
    QStackedWidget* PageControl1 = nullptr;
    QLineEdit* EFileName = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QLabel* LFirmaName = nullptr;
    QLabel* LData = nullptr;
    QPlainTextEdit* MOpis = nullptr;
    QCheckBox* CBImportRiskScore = nullptr;
    QCheckBox* CBImportPN = nullptr;
    QCheckBox* CBDefault = nullptr;
    QLabel* P1 = nullptr;
    QLineEdit* EHaslo = nullptr;

    QStringList Names;
    int NewFirmId = -1;
    QString Haslo;
    QString Uzytkownik;
    QString Imie;
    QString Nazwisko;
    bool PasswordNeeded = true;
    int Step = -1;
    std::unique_ptr<TImportFirma> Engine;

public slots:
    void SpeedButton1Click();
    void BNextClick();
    void BPriorClick();
    void BImportClick();
    void P1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    QWidget* buildFilePage();
    QWidget* buildOptionsPage();
    QWidget* buildPasswordPage();
    void ChooseFile(const QString& path);
    void SaveOptions();
    bool AcceptEdition();

    // The load the names and the login data were read from; the import goes only into it.
    DataSetLoad m_load;
};
