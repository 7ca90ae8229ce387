#pragma once

#include <QFont>
#include <QRect>
#include <QString>

#include <vector>

class QWidget;

// What a widget and the children it shows look like: their geometry, visibility, enabled state,
// font, palette, style sheet and shown text or picture. Two equal looks mean a picture taken of
// the widget would not differ, so a kept picture of it can be reused.
class WidgetLook {
public:
    bool operator==(const WidgetLook&) const = default;

    struct Part {
        bool shown = false;
        QRect geometry;
        bool enabled = false;
        bool focused = false;
        QFont font;
        qint64 palette = 0;
        QString styleSheet;
        QString text;
        qint64 picture = 0;
        bool checked = false;
        bool down = false;
        int horizontalScroll = 0;
        int verticalScroll = 0;
        bool operator==(const Part&) const = default;
    };
    std::vector<Part> parts;
};

WidgetLook widgetLook(const QWidget& widget);
