#pragma once

#include "platform/gui/FormBase.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TZagr;

// The probability calculator of one Risk Score variant: the yearly share of exposed employees
// who had an accident gives the variant's probability. The inputs live in the hazard's record.
class TViewKalkPrawdop : public FormBase {
    Q_OBJECT
public:
    // variant 0, 1, 2 for A, B, C (others write A); zagr is the editor's working hazard.
    TViewKalkPrawdop(QWidget* owner, int variant, TZagr* zagr, const QString& name, int currentYear);

    void EditChange();
    void BCloseClick();
    void BAnulujClick();
    void Label9Click();

    // The probability last derived.
    double Result() const { return m_result; }

    QLabel* LZagrozenieText = nullptr;
    QLineEdit* EN = nullptr;
    QLineEdit* ER = nullptr;
    QLineEdit* EW = nullptr;
    QLabel* LLiczbaLat = nullptr;
    QLabel* LP = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* LDoruza = nullptr;
    QPushButton* BClose = nullptr;
    QPushButton* BAnuluj = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    QLineEdit* makeEdit(const QString& name);
    void FormShow();
    void setLinkColour(const QColor& colour);

    int m_variant;
    TZagr* m_zagr = nullptr;
    int m_year;
    double m_result = 0.1;
    bool m_filled = false;
};
