#pragma once

#include "platform/gui/FormBase.h"

#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QStatusBar;
class QMenu;
class QTextEdit;
class QToolButton;
class TNazwaOpis;

// The requirements text as it loads into a document: RTF when it is RTF, else the plain text
// of older data (UTF-8, or Windows-1250 when it is not valid UTF-8).
class QTextDocument;
void LoadRequirements(const QByteArray& stored, QTextDocument* into);
// A text file's kind by its suffix, letter case aside.
bool IsRtfFile(const QString& path);

// The rich-text editor of a job position's requirements, a working copy of the profile's
// Wymagania saved back into the record.
class TViewEdytorWymagania : public FormBase {
    Q_OBJECT
public:
    TViewEdytorWymagania(QWidget* owner, TNazwaOpis* profile);

    void LoadWymagania();
    void SaveWymagania();
    void InsertAtCaret(const QString& text);
    void UpdateToolbar();
    void SetIndents();
    // Find forward from the selection, case-sensitive; false when the text is not there.
    bool FindNext(const QString& text);
    // Replaces the first occurrence, or every one when all is set; the count replaced.
    int Replace(const QString& text, const QString& with, bool all);
    // The file handlers after their dialogs: what a chosen file name does.
    void OpenFile(const QString& path);
    void SaveToFile(const QString& path);

    void Dategodzin1Click();
    void Usu1Click();
    void Czcionka2Click();
    void ComboBox1Select();
    void ToolButton5Click();
    void Wypunktowanie2Click();
    void Zapiszdopliku1Click();
    void Otwrzzpliku1Click();
    void Wszystkiewprowadzonezmiany1Click();
    void Znajd1Click();
    void Zamie1Click();
    void ToolButton7Click();
    void SpeedButton1Click();

    unsigned char Zapisano = 1;
    unsigned char OtwartoPlik = 0;
    TNazwaOpis* Profil = nullptr;

    QTextEdit* REEditor = nullptr;
    QMenu* PMGlobal = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QStatusBar* SBPanel = nullptr;
    QLabel* LWiersz = nullptr;
    QLabel* LKolumna = nullptr;
    QToolButton* ToolButton1 = nullptr;  // bold
    QToolButton* ToolButton2 = nullptr;  // italic
    QToolButton* ToolButton3 = nullptr;  // underline
    QToolButton* ToolButton13 = nullptr; // left
    QToolButton* ToolButton14 = nullptr; // centre
    QToolButton* ToolButton15 = nullptr; // right
    QToolButton* Wypunktowanie2 = nullptr;
    QToolButton* SpeedButton1 = nullptr;

protected:
    bool canClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void buildPopupMenu();
    QToolButton* addTool(QWidget* bar, const char* name, const QString& hint, const QString& text,
                         const std::function<void()>& command, bool checkable = false);
    void setAlignment(Qt::Alignment alignment);
    QWidget* m_findDialog = nullptr;
};
