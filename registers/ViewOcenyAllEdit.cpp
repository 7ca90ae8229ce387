/*
 * Edits the four dates of one plan in pickers where day 0 stands for no date. The dates are read
 * from the plan when the window is first shown and live in the pickers alone until they are saved,
 * which writes them into the same plan object and then asks the list to refresh its row.
 * SetPickerDay and PickerDay convert between the stored number and the picked day.
 */
#include "registers/ViewOcenyAllEdit.h"

#include "data/Ocena.h"
#include "platform/gui/Controls.h"
#include "platform/system/DateTime.h"
#include "registers/ViewOcenyAll.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Day 0 of the tables; the picker shows it as unset.
const QDate unsetDay(1899, 12, 30);

// While unset the field shows "nie ustalono": a typed digit starts a date of today at the first
// section instead of joining that text, and the calendar opens at today's month, not at day 0.
class DayPicker : public QDateEdit {
public:
    explicit DayPicker(QWidget* parent) : QDateEdit(parent)
    {
        // The popup has to be switched on first: without it calendarWidget() returns null and
        // there is nothing to filter.
        setCalendarPopup(true);
        calendarWidget()->installEventFilter(this);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const QString typed = event->text();
        const bool digit = typed.size() == 1 && typed.front().isDigit();
        if (digit && date() <= unsetDay) {
            setDate(QDate::currentDate());
            setSelectedSection(sectionAt(0));
        }
        // A full section moves on by itself; the separator typed after it must not skip the next.
        if (m_movedOn && typed.size() == 1 && !digit && typed.front().isPunct()) {
            // Swallowed once: when the "2" of "12" has moved the cursor on, the "-" typed next is
            // dropped here, while a second "-" goes to the base class.
            m_movedOn = false;
            event->accept();
            return;
        }
        // Read after the jump to the first section, so the comparison below sees just the move
        // made by the base class. An arrow key that changes the section leaves the flag false,
        // since it is no digit.
        const int section = currentSectionIndex();
        QDateEdit::keyPressEvent(event);
        m_movedOn = digit && currentSectionIndex() != section;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The popup turns its calendar to the field's date just before it shows. Today is marked
        // without a signal, so the unset day stays unset until a day is picked.
        if (event->type() == QEvent::Show && date() <= unsetDay) {
            const QSignalBlocker quiet(calendarWidget());
            calendarWidget()->setSelectedDate(QDate::currentDate());
        }
        return QDateEdit::eventFilter(watched, event);
    }

private:
    bool m_movedOn = false;
};

} // namespace

QDateEdit* MakeDayPicker(QWidget* parent, const QString& name)
{
    auto* picker = new DayPicker(parent);
    picker->setObjectName(name);
    picker->setDisplayFormat(shortDateFormat());
    // The special text appears when the date equals the minimum, so the minimum must be day 0.
    picker->setMinimumDate(unsetDay);
    picker->setSpecialValueText(QStringLiteral("nie ustalono"));
    return picker;
}

void SetPickerDay(QDateEdit* picker, double value)
{
    const QDate day = value > 0 ? dateFromValue(value) : unsetDay;
    // QDateEdit ignores an invalid date and would keep the previous one, so a value that gives no
    // valid day is shown as unset.
    picker->setDate(day.isValid() ? day : unsetDay);
}

double PickerDay(const QDateEdit* picker)
{
    const QDate day = picker->date();
    return day <= unsetDay ? 0.0 : toDateTimeValue(day);
}

// The plan is held by pointer and not copied, so it must outlive the window.
TView_OcenyAllEdit::TView_OcenyAllEdit(TView_OcenyAll* owner, TOcenyPlan_4* plan)
    : FormBase(owner, FormKind::MdiChild), m_list(owner), m_plan(plan)
{
    setObjectName(QStringLiteral("View_OcenyAllEdit"));
    buildUi();
    setWindowTitle(QStringLiteral("Edycja oceny ryzyka..."));
    useToolWindowBorder();
    resize(249, 194);
    placeOnMainWindow();
}

void TView_OcenyAllEdit::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Nazwa profilu"), this));
    LProfil = new QLabel(this);
    LProfil->setObjectName(QStringLiteral("LProfil"));
    QFont bold = LProfil->font();
    bold.setBold(true);
    LProfil->setFont(bold);
    LProfil->setWordWrap(true);
    layout->addWidget(LProfil);
    auto* dates = new QGridLayout;
    QDateEdit** pickers[] = {&Data_1, &Data_2, &Data_3, &Data_4};
    for (int k = 0; k < 4; ++k) {
        const QString caption =
            k == 0 ? QStringLiteral("Data wykonania oceny:") : QStringLiteral("Data następnej oceny:");
        dates->addWidget(new QLabel(caption, this), k, 0);
        *pickers[k] = MakeDayPicker(this, QStringLiteral("Data_%1").arg(k + 1));
        dates->addWidget(*pickers[k], k, 1);
    }
    layout->addLayout(dates);
    BCancel = namedButton(this, QStringLiteral("BCancel"), QStringLiteral("Anuluj"));
    BSave = namedButton(this, QStringLiteral("BSave"), QStringLiteral("Zapisz"));
    layout->addLayout(buttonRow({createSuggestionButton(this)}, {BCancel, BSave}));
    connectCommand(BSave, &TView_OcenyAllEdit::BSaveClick);
    connectCommand(BCancel, &TView_OcenyAllEdit::BCancelClick);
    setCancelButton(BCancel);
}

QDateEdit* TView_OcenyAllEdit::picker(int index) const
{
    QDateEdit* const pickers[] = {Data_1, Data_2, Data_3, Data_4};
    return pickers[index];
}

void TView_OcenyAllEdit::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    // A later show event must not load the plan again over dates already changed in the pickers.
    if (!m_shown) {
        const HourglassCursor hourglass;
        ShowDates();
    }
    m_shown = true;
}

void TView_OcenyAllEdit::ShowDates()
{
    for (int k = 0; k < 4; ++k)
        SetPickerDay(picker(k), m_plan->Values.at(std::size_t(k))->Value);
    LProfil->setText(m_plan->Nazwa);
}

void TView_OcenyAllEdit::StoreDates()
{
    for (int k = 0; k < 4; ++k) {
        TOcenaPlan& value = *m_plan->Values.at(std::size_t(k));
        value.Value = PickerDay(picker(k));
        // The type follows from the position: 0 to 3 become types 1 to 4, for unset dates too.
        value.Type = k + 1;
    }
    m_list->RefreshRow();
}

void TView_OcenyAllEdit::BSaveClick()
{
    StoreDates();
    close();
}

void TView_OcenyAllEdit::BCancelClick()
{
    // Nothing has to be undone, because the plan is written in StoreDates alone.
    close();
}
