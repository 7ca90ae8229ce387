/*
 * Edits one task through a pointer. The first show copies the task into the controls, and BOkClick
 * copies them back once its checks pass, so cancelling has nothing to undo here. The list of codes
 * is shared with the caller, may be null and gains each new code that is accepted. Marking a task
 * as done runs through the owner instead: the form sends it a message and then reads the status
 * back from the task.
 */
#include "workplaces/EdycjaZadan.h"

#include "data/Pracownik.h"
#include "platform/gui/Controls.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/system/DateTime.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

// The row number is the stored code, so the order must not change: Status 1 shows "wykonane na
// czas", and Okres 4 shows "pół roku" in the list below. A reordered list would relabel existing
// tasks.
const QStringList& TaskStatusTexts()
{
    static const QStringList texts{"do wykonania", "wykonane na czas", "nie wykonane na czas"};
    return texts;
}

const QStringList& TaskPeriodTexts()
{
    static const QStringList texts{"1 dzień", "tydzień", "miesiąc", "kwartał", "pół roku", "rok",
                                   "2 lata",  "3 lata",  "4 lata",  "5 lat",   "6 lat",    "10 lat"};
    return texts;
}

// The task must not be null and must outlive the form, since FormShow and BOkClick use the pointer
// without a check.
TViewZadanie::TViewZadanie(QWidget* owner, QStringList* codes, TZadanie* task)
    : FormBase(owner), Zadanie(task), Kody(codes)
{
    setObjectName("ViewZadanie");
    buildUi();
    setWindowFlag(Qt::Tool);
    resize(420, 330);
}

void TViewZadanie::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QGridLayout;
    CKod = new QComboBox(this);
    CKod->setObjectName("CKod");
    CKod->setEditable(true);
    // A typed code does not join the list here; BOkClick adds it to Kody once the task is
    // accepted.
    CKod->setInsertPolicy(QComboBox::NoInsert);
    CKod->lineEdit()->setMaxLength(TZadanie::KodWidth);
    ENazwa = new QLineEdit(this);
    ENazwa->setObjectName("ENazwa");
    ENazwa->setMaxLength(TZadanie::NazwaWidth);
    EData = new QLineEdit(this);
    EData->setObjectName("EData");
    LOkres = new QLabel("okresowe co ", this);
    COkres = new QComboBox(this);
    COkres->setObjectName("COkres");
    COkres->addItems(TaskPeriodTexts());
    CStatus = new QComboBox(this);
    CStatus->setObjectName("CStatus");
    CStatus->addItems(TaskStatusTexts());
    const QColor backgrounds[3] = {Qt::yellow, Qt::green, Qt::red};
    for (int item = 0; item < 3; ++item)
        CStatus->setItemData(item, backgrounds[item], Qt::BackgroundRole);
    CStatus->setItemData(0, QColor(Qt::blue), Qt::ForegroundRole);
    // The closed list shows the chosen status in its colour too.
    connect(CStatus, &QComboBox::currentIndexChanged, this, [this](int index) {
        QPalette colours = CStatus->palette();
        colours.setColor(QPalette::Button, CStatus->itemData(index, Qt::BackgroundRole).value<QColor>());
        colours.setColor(QPalette::ButtonText, index == 0 ? QColor(Qt::blue) : QColor(Qt::black));
        CStatus->setPalette(colours);
    });
    RUwagi = new QTextEdit(this);
    RUwagi->setObjectName("RUwagi");
    RUwagi->setAcceptRichText(false);
    fields->addWidget(new QLabel("Kod:", this), 0, 0);
    fields->addWidget(CKod, 0, 1, 1, 3);
    fields->addWidget(new QLabel("Nazwa:", this), 1, 0);
    fields->addWidget(ENazwa, 1, 1, 1, 3);
    fields->addWidget(new QLabel("Data wykonania:", this), 2, 0);
    fields->addWidget(EData, 2, 1);
    fields->addWidget(LOkres, 2, 2);
    fields->addWidget(COkres, 2, 3);
    fields->addWidget(new QLabel("Status:", this), 3, 0);
    fields->addWidget(CStatus, 3, 1, 1, 3);
    fields->addWidget(new QLabel("Uwagi:", this), 4, 0, Qt::AlignTop);
    fields->addWidget(RUwagi, 4, 1, 1, 3);
    layout->addLayout(fields, 1);
    BUserSugest = createSuggestionButton(this);
    BOdznacz = namedButton(this, "BOdznacz", "Odznacz jako wykonane");
    BAnuluj = namedButton(this, "BAnuluj", "Anuluj");
    BOk = namedButton(this, "BOk", "Ok");
    layout->addLayout(buttonRow({BUserSugest, BOdznacz}, {BAnuluj, BOk}));
    connectCommand(BOk, &TViewZadanie::BOkClick);
    connectCommand(BAnuluj, &TViewZadanie::BAnulujClick);
    connectCommand(BOdznacz, &TViewZadanie::BOdznaczClick);
    // activated fires only for a choice made by the user, so FormShow can set the status without
    // running CStatusChange and hides the button itself.
    connectCommand(CStatus, &QComboBox::activated, [this] { CStatusChange(); });
    // Cutting the text fires textChanged again; the nested call finds the length within the limit
    // and stops. setPlainText leaves the caret at the start, hence the move to the end.
    connectCommand(RUwagi, &QTextEdit::textChanged, [this] {
        const QString text = RUwagi->toPlainText();
        if (text.size() > TZadanie::UwagiWidth) {
            RUwagi->setPlainText(text.left(TZadanie::UwagiWidth));
            RUwagi->moveCursor(QTextCursor::End);
        }
    });
    setCancelButton(BAnuluj);
}

// The hidden period box also marks the task as one-time: BOdznaczClick reads it to choose the
// message code.
void TViewZadanie::HidePeriod()
{
    LOkres->hide();
    COkres->hide();
}

void TViewZadanie::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    // Only the first show loads the task; a later one would overwrite what the user has typed.
    if (!m_shown) {
        m_shown = true;
        runCommand([this] { FormShow(); });
    }
}

void TViewZadanie::FormShow()
{
    // The items go in before the text, because the first item added to an empty box becomes
    // current and would replace the task's own code.
    if (Kody && !Kody->isEmpty())
        CKod->addItems(*Kody);
    CKod->setEditText(Zadanie->Kod);
    // A Data of 0 or less means that no date is set, and today is offered instead.
    EData->setText(shortDateText(Zadanie->Data > 0 ? dateFromValue(Zadanie->Data) : QDate::currentDate()));
    COkres->setCurrentIndex(Zadanie->Okres);
    CStatus->setCurrentIndex(Zadanie->Status);
    if (Zadanie->Status > 0)
        BOdznacz->hide();
    ENazwa->setText(Zadanie->Nazwa);
    RUwagi->setPlainText(Zadanie->Uwagi);
}

// Each refused check returns without a modal result, so the form stays open and the task is still
// untouched.
void TViewZadanie::BOkClick()
{
    if (CKod->currentText().isEmpty()) {
        informationBox("Należy wypełnić kod zadania", "Informacja", this);
        return;
    }
    if (ENazwa->text().isEmpty()) {
        informationBox("Należy podać nazwę zadania", "Informacja", this);
        return;
    }
    const QDate date = readShortDate(EData->text());
    if (!date.isValid() || toDateTimeValue(date) == 0) {
        informationBox("Niepoprawna data", "Informacja", this);
        EData->setText(shortDateText(QDate::currentDate()));
        return;
    }
    const QString code = CKod->currentText().left(TZadanie::KodWidth);
    if (Kody && !Kody->contains(code)) {
        Kody->append(code);
        Kody->sort();
    }
    Zadanie->Kod = code;
    Zadanie->Nazwa = ENazwa->text().left(TZadanie::NazwaWidth);
    Zadanie->Uwagi = RUwagi->toPlainText().left(TZadanie::UwagiWidth);
    // A date whose text was not edited keeps its stored value, time of day included.
    if (Zadanie->Data <= 0 || EData->text() != shortDateText(dateFromValue(Zadanie->Data)))
        Zadanie->Data = toDateTimeValue(date);
    // currentIndex is -1 when no row is chosen, and such a value is stored as code 0.
    Zadanie->Okres = std::max(0, COkres->currentIndex());
    Zadanie->Status = std::max(0, CStatus->currentIndex());
    setModalResult(mrOk);
}

void TViewZadanie::BAnulujClick()
{
    setModalResult(mrCancel);
}

void TViewZadanie::BOdznaczClick()
{
    // The status is read after the message returns, so a change made by its receiver shows in the
    // list.
    sendMessage(Owner(), WindowMessage::TaskSaved,
                COkres->isHidden() ? WindowMessage::OneTimeTask : WindowMessage::PeriodicTask);
    CStatus->setCurrentIndex(Zadanie->Status);
    BOdznacz->hide();
}

// Only row 0, a task still to be done, offers the button. The task itself keeps its status until
// Ok.
void TViewZadanie::CStatusChange()
{
    BOdznacz->setVisible(CStatus->currentIndex() == 0);
}
