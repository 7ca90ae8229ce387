#pragma once

#include "data/DataSetLoad.h"
#include "platform/gui/FormBase.h"

#include <QHash>
#include <QString>
#include <QValidator>

#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TDrawGridEx;

// What the threshold field accepts as typed or pasted: digits with at most one decimal
// separator and at most three digits after it.
class ThresholdValidator : public QValidator {
public:
    explicit ThresholdValidator(QObject* parent);
    State validate(QString& input, int& position) const override;
};

// The threshold text as a number in the user's notation; none for text that is not a number.
std::optional<double> thresholdFromText(const QString& text);

// One company record of Firma.db entered or changed: names, address, contact data and the
// Risk Score acceptance threshold. It tells its owner by WindowMessage::CompanyChanged which company it saved.
class TViewFirma : public FormBase {
    Q_OBJECT
public:
    // grid: the company choice's list, or null; firmId -1 for a company not yet stored;
    // mode 0 new, 1 view only, 2 information and change.
    TViewFirma(QWidget* owner, TDrawGridEx* grid, const int* firmId, const int* mode);

    int Mode = 0;
    int FirmId = -1;
    QString LoadedName;
    bool Saved = true;
    bool ThresholdUnchanged = true;

    void LoadFirm();
    bool SaveFirm();
    void BOKClick();
    void BAnulujClick();
    void MNazwaChange();
    void ERiskChange();

    QPlainTextEdit* MNazwa = nullptr;
    QLineEdit* ENazwa = nullptr;
    QLineEdit* ERisk = nullptr;
    QPushButton* BOK = nullptr;
    QPushButton* BAnuluj = nullptr;
    // The single-line fields by their control names, with the column each one stores.
    QHash<QString, QLineEdit*> Edits;

protected:
    bool canClose() override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildUi();
    bool shortNameTaken(const QString& name) const;
    void writeRecord(class TTable* table, double threshold, const QStringList& login);
    void applyToCurrentFirm(double threshold);

    TDrawGridEx* m_grid = nullptr;
    bool m_loaded = false;
    // The load the company's id was taken from; the record is written only while it is in use.
    DataSetLoad m_load;
};
