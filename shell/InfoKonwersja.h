#pragma once

#include "platform/gui/FormBase.h"

class QPushButton;

// The notice before the login that data of an earlier edition lie beside the program: the user
// converts them or goes on without. It only tells the login window the choice.
class TViewKonwersja : public FormBase {
    Q_OBJECT
public:
    // owner: the login window, which the notice keeps from use while it is open.
    explicit TViewKonwersja(QWidget* owner);
    ~TViewKonwersja() override;

    bool ConvertChosen = false;

    void Button2Click();
    void Button1Click();

    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildUi();
};
