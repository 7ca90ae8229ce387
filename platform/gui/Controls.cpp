#include "platform/gui/Controls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

QPushButton* namedButton(QWidget* parent, const QString& name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

QHBoxLayout* buttonRow(std::initializer_list<QWidget*> left, std::initializer_list<QWidget*> right)
{
    auto* row = new QHBoxLayout;
    for (QWidget* widget : left)
        row->addWidget(widget);
    row->addStretch();
    for (QWidget* widget : right)
        row->addWidget(widget);
    return row;
}

QLabel* boldLabel(QWidget* parent, const QString& text)
{
    auto* label = new QLabel(text, parent);
    makeBold(label);
    return label;
}

void makeBold(QWidget* widget)
{
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
}
