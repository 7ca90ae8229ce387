#pragma once

#include "platform/gui/FormBase.h"

class QCheckBox;
class QPushButton;
class QTextBrowser;
class QUrl;

// "Co nowego w programie ...": the what's-new page of this edition.
class TView_NewInfo : public FormBase {
    Q_OBJECT
public:
    explicit TView_NewInfo(QWidget* owner);

    QTextBrowser* przegladarka = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QPushButton* SBDrukuj = nullptr;
    QCheckBox* CheckBox1 = nullptr;

    void FormShow();
    void SBDrukujClick();
    void BCloseClick();
    // The page file of this edition's data version.
    static QString PagePath();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildUi();
    void followLink(const QUrl& url);
    bool m_shown = false;
};
