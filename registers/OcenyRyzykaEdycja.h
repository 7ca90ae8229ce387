#pragma once

#include "platform/gui/FormBase.h"

#include <memory>

class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TOcena;

// The editor of one entry of the register of assessments; reports a save to its owner by
// WindowMessage::AssessmentEntry (its mode, the entry, valid during the message only).
class TViewOcenyEdycja : public FormBase {
    Q_OBJECT
public:
    static constexpr WindowMessage::AssessmentEntryCode ModeAdd = WindowMessage::AssessmentAdded;
    static constexpr WindowMessage::AssessmentEntryCode ModeChange = WindowMessage::AssessmentChanged;

    // ModeAdd with null adds, ModeChange with an entry changes a copy of that entry.
    TViewOcenyEdycja(QWidget* owner, const WindowMessage::AssessmentEntryCode* mode, const TOcena* entry);
    ~TViewOcenyEdycja() override;

    void ShowOcena();
    // False when the register did not store the entry: the editor stays open with it.
    bool SaveOcena();
    void BOkClick();
    void DateDoneClick();

    std::unique_ptr<TOcena> Ocena;
    WindowMessage::AssessmentEntryCode Mode = ModeAdd;
    bool Unchanged = true;

    QDateEdit* DateDone = nullptr;
    QLineEdit* EWydzial = nullptr;
    QLineEdit* EHala = nullptr;
    QLineEdit* EMaszyna = nullptr;
    QDateEdit* DateOd = nullptr;
    QDateEdit* DateDo = nullptr;
    QPlainTextEdit* Opis = nullptr;
    QPushButton* BOk = nullptr;
    QPushButton* BAnuluj = nullptr;
    QPushButton* BUserSugest = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool canClose() override;

private:
    void buildUi();
    QDateEdit* makeDatePicker(const QString& name);
    QLineEdit* makeEdit(const QString& name);
    void trackChanges();
    bool m_shown = false;
};
