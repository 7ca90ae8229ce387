#include "registers/RegisterWidgets.h"

#include "components/DrawGridEx.h"
#include "platform/system/Fonts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

TDrawGridEx* MakeRegisterGrid(QWidget* parent, const char* name, const std::vector<int>& widths)
{
    auto* grid = new TDrawGridEx(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->FSetColCount(int(widths.size()));
    grid->FSetFixedCols(0);
    grid->FSetRowCount(2);
    grid->FSetFixedRows(1);
    grid->FSetAutoNumber(false);
    grid->setOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRowSelect);
    grid->setDefaultRowHeight(18);
    TFont title = grid->DefaultFixedFont();
    title.Font = mappedFont(QStringLiteral("Arial"), title.Font.pointSizeF() > 0 ? title.Font.pointSizeF() : 8);
    title.Font.setBold(true);
    grid->FSetFixedFont(title);
    grid->FSetFixedColor(gridColors::moneyGreen);
    grid->FSetSelectedColor(gridColors::skyBlue);
    grid->Loaded();
    for (std::size_t col = 0; col < widths.size(); ++col)
        grid->setColWidth(int(col), widths[col]);
    return grid;
}

void ForgetRowRecords(TDrawGridEx* grid)
{
    for (int row = grid->FixedRows(); row < grid->RowCount(); ++row)
        grid->FGetCell(0, row)->Data = nullptr;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QLabel* MakeBoldLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

QHBoxLayout* MakeButtonRow(std::initializer_list<QPushButton*> buttons, QPushButton* suggestion)
{
    auto* row = new QHBoxLayout;
    for (QPushButton* button : buttons)
        row->addWidget(button);
    row->addStretch();
    row->addWidget(suggestion);
    return row;
}
