#pragma once

#include <QByteArray>

class QWidget;

// A key of what a widget and the children it shows look like: their geometry, visibility,
// enabled state, font, palette, style sheet and shown text or picture. Two equal keys mean a
// picture taken of the widget would not differ, so a kept picture of it can be reused.
QByteArray widgetLook(const QWidget& widget);
