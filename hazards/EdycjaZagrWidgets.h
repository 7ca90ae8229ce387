#pragma once

#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QString>

// The labels of the hazard editor's tabs: bold result labels, red and green by the palette.
namespace edycja_zagr {

inline const QColor clRed{255, 0, 0};
inline const QColor clGreen{0, 128, 0};

inline QLabel* makeLabel(QWidget* parent, const QString& name, bool bold = false)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

inline void setColour(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

inline QColor colourOf(const QLabel* label)
{
    return label->palette().color(QPalette::WindowText);
}

} // namespace edycja_zagr
