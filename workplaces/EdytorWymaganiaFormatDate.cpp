/*
 * Shows the present moment in several date and time formats and puts the chosen one at the
 * requirements editor's caret. The constructor fills ListBox1 from Formats; the "Wklej" button and
 * a double click both lead to BitBtn1Click, which hands the text to the owner window and closes
 * this one. Cancelling closes without inserting.
 */
#include "workplaces/EdytorWymaganiaFormatDate.h"

#include "platform/gui/Controls.h"
#include "platform/system/DateTime.h"
#include "workplaces/EdytorWymagania.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

QStringList RequirementDateFormats()
{
    return {"yy-mm-dd", "yyyy-mm-dd", "dd-mmm-yyyy", "dd-mmmm-yyyy", "hh:nn:ss"};
}

TViewEdytorWymaganiaFormatDate::TViewEdytorWymaganiaFormatDate(QWidget* owner)
    : FormBase(owner, FormKind::MdiChild), Formats(RequirementDateFormats())
{
    setObjectName("ViewEdytorWymaganiaFormatDate");
    setWindowTitle("Lista formatów ...");
    auto* layout = new QVBoxLayout(this);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    const double now = currentDateTimeValue();
    // Rows are added in the order of Formats because BitBtn1Click uses the row number as an index
    // into it.
    for (const QString& format : Formats)
        ListBox1->addItem(formatDateTime(format, now));
    BitBtn1 = namedButton(this, "BitBtn1", "Wklej");
    BitBtn2 = namedButton(this, "BitBtn2", "Anuluj");
    layout->addWidget(new QLabel("Wybierz format :", this));
    layout->addWidget(ListBox1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    layout->addLayout(buttons);
    connectCommand(BitBtn1, &TViewEdytorWymaganiaFormatDate::BitBtn1Click);
    connectCommand(ListBox1, &QListWidget::itemDoubleClicked, [this] { BitBtn1Click(); });
    connectCommand(BitBtn2, &QPushButton::clicked, [this] { close(); });
    setCancelButton(BitBtn2);
    resize(260, 220);
    placeOnMainWindow(100);
}

void TViewEdytorWymaganiaFormatDate::BitBtn1Click()
{
    const int chosen = ListBox1->currentRow();
    // Without a selection currentRow() is -1, and the window stays open.
    if (chosen < 0 || chosen >= Formats.size())
        return;
    // The clock is read again here, so an inserted time can be later than the one listed.
    if (auto* editor = qobject_cast<TViewEdytorWymagania*>(Owner()))
        editor->InsertAtCaret(formatDateTime(Formats[chosen], currentDateTimeValue()));
    close();
}
