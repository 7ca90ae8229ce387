#include "platform/gui/Controls.h"

#include <QLabel>
#include <QPushButton>

QPushButton* namedButton(QWidget* parent, const QString& name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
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
