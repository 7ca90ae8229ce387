#pragma once

class QLabel;
class QPushButton;
class QString;
class QWidget;

// The plain controls windows make in buildUi(), each named after the member its handlers use.

// A push button with its caption.
QPushButton* namedButton(QWidget* parent, const QString& name, const QString& caption);
// A label with its text in the parent's font, bold.
QLabel* boldLabel(QWidget* parent, const QString& text);
// Sets the widget's own font bold.
void makeBold(QWidget* widget);
