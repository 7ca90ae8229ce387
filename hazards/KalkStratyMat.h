#pragma once

#include "platform/gui/FormBase.h"

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class TZagr;

// The material-loss calculator of one Risk Score variant: seven kinds of loss in thousand PLN
// give the variant's material-consequence score. The losses live in the hazard's record.
class TViewKalkStratyMat : public FormBase {
    Q_OBJECT
public:
    // variant 0, 1, 2 for A, B, C (others write A); zagr is the editor's working hazard.
    TViewKalkStratyMat(QWidget* owner, int variant, TZagr* zagr, const QString& name);

    void EditChange();
    void BCloseClick();
    void BAnulujClick();

    // The score last derived.
    int Result() const { return m_result; }

    QLabel* LZagrozenieOpis = nullptr;
    QLineEdit* ESL = nullptr;
    QLineEdit* ESW = nullptr;
    QLineEdit* ESP = nullptr;
    QLineEdit* ESC = nullptr;
    QLineEdit* EKA = nullptr;
    QLineEdit* EUK = nullptr;
    QLineEdit* EIS = nullptr;
    QLabel* LStraty = nullptr;
    QLineEdit* EParametr = nullptr;
    QPushButton* BClose = nullptr;
    QPushButton* BAnuluj = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildUi();
    void FormShow();
    std::array<QLineEdit*, 7> edits() const { return {ESL, ESW, ESP, ESC, EKA, EUK, EIS}; }

    int m_variant;
    TZagr* m_zagr = nullptr;
    int m_result = 1;
    bool m_filled = false;
};
