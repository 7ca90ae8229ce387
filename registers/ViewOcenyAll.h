#pragma once

#include "platform/gui/FormBase.h"

#include <memory>
#include <vector>

class QPushButton;
class QRadioButton;
class TDrawGridPro;
class TNazwaOpis;
class TOcenyPlan_4;
class TOcenyPlanSession;
class TSetOfOcenyPlan;

// A plan value as the list shows it: "yyyy-mm-dd", or "nie ustalono" when it is not set.
QString PlanDateText(double value);
// Takes an assessment's end date over as the date of the assessment made when it is later;
// the date is never lowered. True when the plan changed.
bool TakeAssessmentDate(TOcenyPlan_4& plan, double dataDo);
// Writes every value of every plan in one transaction; a new value gets its key. False, with
// nothing written and the keys as before, when the table is closed or any write fails.
bool WritePlansAtOnce(TOcenyPlanSession& session, TSetOfOcenyPlan& plans);

// The dates of the last and the next assessments of every job profile of the company.
class TView_OcenyAll : public FormBase {
    Q_OBJECT
public:
    explicit TView_OcenyAll(QWidget* owner);
    ~TView_OcenyAll() override;

    void LoadPlans();
    void FillGrid();
    // False when the dates could not be written: the box is shown and the rows stay changed.
    bool SavePlans();
    void RefreshRow();
    void SetModified(bool modified);
    void FreeData();
    bool Modified() const { return m_modified; }

    void BGetClick();
    void BEditClick();
    void BSaveClick();
    void BPrintClick();

    std::unique_ptr<TSetOfOcenyPlan> Plans;
    std::vector<std::unique_ptr<TNazwaOpis>> Profiles;

    TDrawGridPro* DrawOceny = nullptr;
    QRadioButton* RBZaznaczone = nullptr;
    QRadioButton* RBWszystkie = nullptr;
    QPushButton* BGet = nullptr;
    QPushButton* BEdit = nullptr;
    QPushButton* BSave = nullptr;
    QPushButton* BPrint = nullptr;
    QPushButton* BClose = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool canClose() override;

private:
    void buildUi();
    int widthShowingEveryColumn() const;
    void FormShow();
    TOcenyPlan_4* planOfRow(int row);
    void showPlan(int row, const TOcenyPlan_4& plan);
    void paintRow(int row, const QColor& colour);

    bool m_modified = false;
    bool m_shown = false;
};
