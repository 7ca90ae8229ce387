#pragma once

#include "platform/gui/FormBase.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TNazwaOpis;

// The name, description and descriptive texts of a job profile; answers the owner by
// WindowMessage::NameDialogClosed (with the profile grid row) whenever it closes.
class TViewNazwaPP : public FormBase {
    Q_OBJECT
public:
    TViewNazwaPP(QWidget* owner, int row, TNazwaOpis* profile, int mode);

    void ENazwaChange();
    void BOkClick();
    void BAnulujClick();
    void BWymagClick();

    int Mode;
    int Row;
    unsigned char Anulowano = 0;
    TNazwaOpis* Profil = nullptr;

    QLineEdit* ENazwa = nullptr;
    QPlainTextEdit* MOpis = nullptr;
    QPlainTextEdit* MLokal = nullptr;
    QPlainTextEdit* MPrzed = nullptr;
    QPlainTextEdit* MWTrakt = nullptr;
    QPlainTextEdit* MPo = nullptr;
    QPushButton* BWymag = nullptr;
    QPushButton* BOk = nullptr;
    QPushButton* BAnuluj = nullptr;
    QPushButton* BUserSugest = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildUi();
    void FormShow();
    // Whether another profile of the company has the name, letter case aside.
    bool NameTaken(const QString& name) const;
    bool StoreProfile();

    bool m_filled = false;
};
