#pragma once

#include "platform/gui/FormBase.h"

class QLineEdit;
class QPushButton;

// The one user of the installation: user name, first name, surname and the login password,
// kept alike in every company record.
class TViewUzytkownik : public FormBase {
    Q_OBJECT
public:
    explicit TViewUzytkownik(QWidget* owner);

    bool Saved = true;

    void LoadUser();
    // Writes the user for the chosen company; true when the dialog may close.
    bool SaveUser(int firmId);
    void ENazwaChange();
    void BZamknijClick();
    void BAnulujClick();

    QLineEdit* ENazwa = nullptr;
    QLineEdit* EImie = nullptr;
    QLineEdit* ENazwisko = nullptr;
    QLineEdit* EHasloOld = nullptr;
    QLineEdit* EHasloNew = nullptr;
    QLineEdit* EHasloNew2 = nullptr;
    QPushButton* BAnuluj = nullptr;
    QPushButton* BZamknij = nullptr;

protected:
    bool canClose() override;
    void showEvent(QShowEvent* event) override;

private:
    void buildUi();
    QLineEdit* addEdit(const QString& name, int maxLength, bool password);
    // Why the typed passwords cannot be saved against the stored one; empty when they can.
    QString passwordRefusal(const QString& stored) const;
    void setOldPasswordEnabled(bool enabled);

    bool m_loaded = false;
};
