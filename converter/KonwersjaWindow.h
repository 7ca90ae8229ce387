#pragma once

#include "converter/Unit1.h"

#include <QStringList>
#include <QWidget>

class QLabel;
class QPrinter;
class QProgressBar;
class QPushButton;
class QTextEdit;

// The conversion window: the picture and buttons until OK, then the status strip. It shows
// what the conversion reports and holds nothing of it but the conversion object.
class ConversionWindow : public QWidget, public ConversionView {
    Q_OBJECT
public:
    explicit ConversionWindow(const QStringList& arguments, QWidget* parent = nullptr);

    TKonwersja& Conversion() { return m_conversion; }

    QWidget* Panel1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QWidget* Panel2 = nullptr;
    QLabel* Image1 = nullptr;
    QTextEdit* RichEdit1 = nullptr;
    QWidget* Panel3 = nullptr;
    QPushButton* OK = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Anuluj = nullptr;

    // Whether the table layer works here; false after the engine box was shown.
    static bool CheckBDE();
    // Prints the information text on printer with its document title.
    void PrintInformation(QPrinter& printer);

    // ConversionView
    void ShowStatusStrip() override;
    void SetStatus(const QString& text) override;
    void SetProgress(int position, int maximum) override;
    void Repaint() override;
    void Close() override;

signals:
    // The window has closed for good: the program may end.
    void Closed();

public slots:
    void OKClick();
    void Button1Click();
    void AnulujClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildUi();
    void FormCreate();
    void FormShow();

    TKonwersja m_conversion;
    QStringList m_arguments;
    bool m_shown = false;
};

// The information text of the window, its lines as the window shows them.
QString ConversionInformationText();
