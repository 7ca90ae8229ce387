#pragma once

#include "data/Rejestr.h"
#include "platform/gui/FormBase.h"

#include <memory>
#include <vector>

class QPushButton;
class TDrawGridEx;
class TNazwaOpis;

// The register of harmful-factor measurements of the company: its profiles, the entries of the
// chosen profile, and the whole register written back on "Zapisz".
class TView_Rejestr : public FormBase {
    Q_OBJECT
public:
    explicit TView_Rejestr(QWidget* owner);
    ~TView_Rejestr() override;

    void RegisterChanged(int code, TRejestr* entry);

    void LoadProfiles();
    void ShowRegisters();
    void DrawProfilClick();
    void BAppendClick();
    void BEditClick();
    void BUsunClick();
    void BSaveClick();
    // The entry's cards and employment records deleted from the tables are no change to save.
    void ForgetDeleted(const TRejestr& entry);

    std::unique_ptr<TSetOfRejestr> Rejestry;
    std::vector<std::unique_ptr<TNazwaOpis>> Profiles;
    int CurrentProfil = -1;

    TDrawGridEx* DrawProfil = nullptr;
    TDrawGridEx* DrawRejestr = nullptr;
    QPushButton* BAppend = nullptr;
    QPushButton* BEdit = nullptr;
    QPushButton* BUsun = nullptr;
    QPushButton* BClose = nullptr;
    QPushButton* BSave = nullptr;

protected:
    int Perform(int message, int code, void* pointer) override;
    void showEvent(QShowEvent* event) override;
    bool canClose() override;

private:
    void buildUi();
    // Lists the entries of the profile of that row of DrawProfil.
    void showProfileAt(int row);
    void FormShow();
    // False when the register could not be written; the window keeps its records.
    bool saveRegister();
    TRejestr* currentEntry() const;

    // Copies the register as read or last written before the first edit can change it.
    void keepStored();

    // The register as read or last written, kept from the first edit on, to tell whether
    // closing loses anything; none while nothing has been edited.
    std::unique_ptr<TSetOfRejestr> m_stored;
    bool m_shown = false;
    bool m_closing = false;
};
