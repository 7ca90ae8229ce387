#pragma once

#include "platform/gui/FormBase.h"

#include <memory>

class QLabel;
class QPushButton;
class TDrawGridEx;
class TOcena;
class TSetOfOcena;

// The register of assessments made for one job profile of a company: pick mode hands the
// chosen entry to the owner by WindowMessage::AssessmentEntry on closing, browse mode maintains the entries.
class TViewOceny : public FormBase {
    Q_OBJECT
public:
    static constexpr WindowMessage::AssessmentEntryCode ModePick = WindowMessage::AssessmentPicked;
    static constexpr int ModeBrowse = 24;

    // firmId below 0 takes the main window's current company.
    TViewOceny(QWidget* owner, int* mode, QString* profileName, int* profileId, int firmId = -1);
    ~TViewOceny() override;

    void LoadRegister();
    // False when the entry was not stored.
    bool OcenaSaved(int code, TOcena* edited);
    void DodajClick();
    void EdytujClick();
    void UsunClick();
    void BDrukujClick();
    void OKClick();

    QString ProfileName;
    int ProfileId = 0;
    int Mode = ModeBrowse;
    bool Chosen = false;
    std::unique_ptr<TSetOfOcena> Oceny;

    QLabel* Label1 = nullptr;
    TDrawGridEx* DrawOceny = nullptr;
    QPushButton* Dodaj = nullptr;
    QPushButton* Edytuj = nullptr;
    QPushButton* Usun = nullptr;
    QPushButton* BDrukuj = nullptr;
    QPushButton* BClose = nullptr;
    QPushButton* OK = nullptr;

protected:
    // WindowMessage::AssessmentEntry from the editor answers 1 when the entry was stored.
    int Perform(int message, int code, void* pointer) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildUi();
    void buildGrid();
    void FormShow();
    TOcena* currentEntry() const;
    void showRow(int row, TOcena* entry);
    void enableEntryCommands(bool on);
    void sortByDate();
    void openEditor(WindowMessage::AssessmentEntryCode mode, const TOcena* entry);
    // Writes the entry; false, with the box shown, when it was not stored.
    bool writeEntry(TOcena& entry);
    int indexOf(const TOcena* entry) const;

    int m_firmId = -1;
    bool m_shown = false;
};
