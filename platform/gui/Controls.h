#pragma once

#include <initializer_list>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QString;
class QWidget;

// The plain controls windows make in buildUi(), each named after the member its handlers use.

// A push button with its caption.
QPushButton* namedButton(QWidget* parent, const QString& name, const QString& caption);
// A row of controls: those of left from the left edge, a stretch, those of right at the right edge.
// A window's usual bottom row is
//   layout->addLayout(buttonRow({createSuggestionButton(this)}, {BZapisz, BAnuluj}));
// with any other buttons after the suggestion button in left. The tab order stays the order in
// which the buttons were made.
QHBoxLayout* buttonRow(std::initializer_list<QWidget*> left, std::initializer_list<QWidget*> right);
// A word-wrapped label of a text that stays as it is (a note, a legend). Laying a window out asks
// its height for the same widths again and again: each width is measured once, again only after
// its font or style changes.
QLabel* noteLabel(QWidget* parent, const QString& text);
// A label with its text in the parent's font, bold.
QLabel* boldLabel(QWidget* parent, const QString& text);
// Sets the widget's own font bold.
void makeBold(QWidget* widget);
