/*
 * Lets the user pick the date printed on a report and builds the texts that go with it: the date
 * caption and the program line with its dotted version. ApplyPrintDate ties them together: it
 * starts from today, may hand the address of that value to the dialog, and turns whatever the
 * value then holds into the label's caption. The dialog writes through that pointer only when the
 * choice is confirmed, so the pointer must stay valid while the dialog is open.
 */
#include "reports/ViewChoiceDate.h"

#include "data/Options.h"
#include "platform/gui/Controls.h"
#include "platform/report/QRText.h"
#include "platform/system/DateTime.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

int dateWidth(const QDateEdit& box, const QString& text)
{
    return QFontMetrics(box.font()).horizontalAdvance(text + QLatin1Char(' '));
}

// Qt sizes a date box by its first and last date cut to 18 characters, too narrow for a long
// Polish date: it gets the room of the widest date of a year, every weekday and month name met.
int dateBoxWidth(const QDateEdit& box)
{
    // The size hint less the measured text leaves the room of the frame and the drop-down button;
    // adding the widest date gives the full width. With a hint of 150, a measured text of 110 and
    // a widest date of 170 the box gets 150 - 110 + 170 = 210.
    int measured = 0;
    for (const QDate& day : {box.minimumDate(), box.maximumDate()})
        measured = std::max(measured, dateWidth(box, box.locale().toString(day, box.displayFormat()).left(18)));
    int widest = 0;
    for (QDate day(2026, 1, 1); day.year() == 2026; day = day.addDays(1))
        widest = std::max(widest, dateWidth(box, box.locale().toString(day, box.displayFormat())));
    return box.sizeHint().width() - measured + widest;
}

} // namespace

TView_ChoiceDate::TView_ChoiceDate(QWidget* owner, double* date) : FormBase(owner), m_date(date)
{
    buildUi();
    placeOnMainWindow(0);
}

void TView_ChoiceDate::buildUi()
{
    setObjectName(QStringLiteral("View_ChoiceDate"));
    setWindowTitle(QStringLiteral("Wybierz datę..."));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Wybierz datę na wydruk"), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setStyleSheet(QStringLiteral("font-weight: bold; color: navy;"));
    layout->addWidget(label);
    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));
    // The width is measured with the box's display format, so the format has to be set first.
    DateTimePicker1->setMinimumWidth(dateBoxWidth(*DateTimePicker1));
    layout->addWidget(DateTimePicker1);
    auto* buttons = new QHBoxLayout;
    BitBtn1 = namedButton(this, QStringLiteral("BitBtn1"), QStringLiteral("Wybierz"));
    BitBtn2 = namedButton(this, QStringLiteral("BitBtn2"), QStringLiteral("Anuluj"));
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    setDefaultButton(BitBtn1);
    setCancelButton(BitBtn2);
    connectCommand(BitBtn1, &TView_ChoiceDate::BitBtn1Click);
    connectCommand(BitBtn2, &TView_ChoiceDate::BitBtn2Click);
    setMinimumWidth(190);
}

void TView_ChoiceDate::showEvent(QShowEvent* event)
{
    // Each show event puts the box back on today, so a day picked earlier does not carry over.
    FormShow();
    FormBase::showEvent(event);
}

void TView_ChoiceDate::FormShow()
{
    DateTimePicker1->setDate(QDate::currentDate());
}

void TView_ChoiceDate::BitBtn1Click()
{
    if (m_date)
        *m_date = toDateTimeValue(DateTimePicker1->date());
    setModalResult(mrOk);
    close();
}

void TView_ChoiceDate::BitBtn2Click()
{
    setModalResult(mrCancel);
    close();
}

QString DottedProgramNumber(int programNumber)
{
    QString text = QString::number(programNumber);
    // Points go in from the right, so an insertion never shifts the places still to come: 12345
    // becomes 123.45, then 12.3.45, then 1.2.3.45. With 45 only position 1 passes the test, giving
    // 4.5.
    for (int position = 3; position >= 1; --position) {
        if (text.size() > position)
            text.insert(position, QLatin1Char('.'));
    }
    return text;
}

QString PrintVersionText(int programNumber)
{
    return QStringLiteral("Wydruk z programu Ruruvavoved ORBEX  Rovir iravid ozuzudaver (wersja ")
        + DottedProgramNumber(programNumber) + QStringLiteral(")");
}

QString PrintDateCaption(double date)
{
    return QStringLiteral("Data wydruku : ") + dateFromValue(date).toString(QStringLiteral("yyyy-MM-dd"))
        + QStringLiteral(" ");
}

void ApplyPrintDate(TQRLabel* label, QWidget* owner, const TOptions& options)
{
    label->Enabled = options.WydrukData;
    if (!options.WydrukData)
        return;
    double date = currentDateValue();
    if (options.Date_Kind == 1) {
        // The modal result needs no check: cancelling leaves the date at the value of today set
        // above.
        auto dialog = std::make_unique<TView_ChoiceDate>(owner, &date);
        dialog->ShowModal();
    }
    label->Caption = PrintDateCaption(date);
}
