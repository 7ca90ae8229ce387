#pragma once

#include "platform/gui/FormBase.h"

#include <memory>

class ImageList;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TDrawGridEx;
class TSetOfUserSugestion;
class TUserSugestion;
class TRaport_Uwagi;

// "Sugestia merytoryczna" (0) or "Sugestia techniczna" (1).
QString suggestionTypeText(int type);
// The suggestions of a status and type that go out (marked current ones, every archived one),
// as mail and file text; systemInfo, when given, follows technical ones between hyphen lines.
QString suggestionText(const TSetOfUserSugestion& set, int status, int type, const QString& systemInfo);
// The mail subject of the content (type 0) or technical suggestions of a page.
QString suggestionSubject(int type, bool archive, int programNumber, const QString& organisation);
// The two file names of a page for the day: content first, then technical.
QStringList suggestionFileNames(bool archive, const QDate& day);
// Writes text to path whole, UTF-8 with CR LF line ends; false with the reason.
bool writeSuggestionFile(const QString& path, const QString& text, QString* error);

// "Sugestie do programu...": the user's suggestions, current and archived.
class TView_Uwagi : public FormBase {
    Q_OBJECT
public:
    explicit TView_Uwagi(QWidget* owner);
    ~TView_Uwagi() override;

    std::unique_ptr<TSetOfUserSugestion> Set;

    void FillGrids();
    void DrawUwagiDblClick();
    void BAppendClick();
    void BEditClick();
    void BDelClick();
    void BitBtn8Click();
    void BPrintClick();
    void BitBtn7Click();
    void BitBtn1Click();
    void BitBtn9Click();
    void BitBtn4Click();
    void BitBtn2Click();
    void CB_SendSystemInfoClick();
    void CB_SendDataWithMailClick();
    // The editor's two calls: a new suggestion (copied into the set) and a changed one.
    void AddSuggestion(const TUserSugestion& suggestion);
    void ShowChanged();
    // Writes the set back; false, after saying why, when it could not.
    bool WriteBack();

    // Mails (0 current, 1 archive page).
    void MailPage(int status);
    // Saves the page's texts into folder.
    void SaveToFolder(int status, const QString& folder);

    QTabWidget* PageControl1 = nullptr;
    TDrawGridEx* DrawUwagi = nullptr;
    TDrawGridEx* DrawUwagiArch = nullptr;
    QCheckBox* CB_SendSystemInfo = nullptr;
    QCheckBox* CB_SendDataWithMail = nullptr;
    std::unique_ptr<ImageList> ImageList1;
    std::unique_ptr<TRaport_Uwagi> Report;

protected:
    bool canClose() override;
    void showEvent(QShowEvent* event) override;

private:
    void buildUi();
    QPushButton* addButton(const QString& name, const QString& caption, void (TView_Uwagi::*handler)());
    TUserSugestion* selectedSuggestion() const;
    QString systemInfoFor(int type) const;
    void printPage(int status);
    void savePage(int status);
    bool m_shown = false;
};

// "Dodanie sugestii..." / "Edycja sugestii...": one suggestion.
class TView_UwagiEdit : public FormBase {
    Q_OBJECT
public:
    TView_UwagiEdit(QWidget* owner, TUserSugestion* suggestion);

    TUserSugestion* Suggestion = nullptr;
    QLineEdit* ETitle = nullptr;
    QComboBox* CBTyp = nullptr;
    QPlainTextEdit* MOpis = nullptr;
    QPushButton* BCancel = nullptr;
    QPushButton* BSave = nullptr;

    void FormShow();
    void BSaveClick();
    void BCancelClick();

private:
    void buildUi();
};
