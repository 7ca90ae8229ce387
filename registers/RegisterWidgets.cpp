#include "registers/RegisterWidgets.h"

#include "components/DrawGridEx.h"
#include "components/ListGrid.h"
#include "platform/system/Fonts.h"

#include <QHBoxLayout>
#include <QPushButton>

TDrawGridEx* makeRegisterGrid(QWidget* parent, const char* name, const std::vector<int>& widths)
{
    TDrawGridEx* grid = listGrid(parent, QString::fromLatin1(name), int(widths.size()));
    grid->FSetRowCount(2);
    grid->setOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRowSelect);
    grid->setDefaultRowHeight(18);
    TFont title = grid->DefaultFixedFont();
    title.Font = mappedFont(QStringLiteral("Arial"), title.Font.pointSizeF() > 0 ? title.Font.pointSizeF() : 8);
    title.Font.setBold(true);
    grid->FSetFixedFont(title);
    grid->FSetFixedColor(colours::moneyGreen);
    grid->FSetSelectedColor(colours::skyBlue);
    grid->Loaded();
    for (std::size_t col = 0; col < widths.size(); ++col)
        grid->setColWidth(int(col), widths[col]);
    return grid;
}

void forgetRowRecords(TDrawGridEx* grid)
{
    for (int row = grid->FixedRows(); row < grid->RowCount(); ++row)
        grid->FGetCell(0, row)->Data = nullptr;
}

QHBoxLayout* makeButtonRow(std::initializer_list<QPushButton*> buttons, QPushButton* suggestion)
{
    auto* row = new QHBoxLayout;
    for (QPushButton* button : buttons)
        row->addWidget(button);
    row->addStretch();
    row->addWidget(suggestion);
    return row;
}
