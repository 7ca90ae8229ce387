#pragma once

#include <QString>

#include <initializer_list>
#include <vector>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;
class TDrawGridEx;

// The controls the windows of the measurement register share.

// A list grid: whole rows, row height 18, bold titles on money green, sky-blue selection.
TDrawGridEx* MakeRegisterGrid(QWidget* parent, const char* name, const std::vector<int>& widths);
// Clears the record pointers of the grid's data rows, before the records go.
void ForgetRowRecords(TDrawGridEx* grid);
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption);
QLabel* MakeBoldLabel(const QString& text, QWidget* parent);
// The buttons of a window's bottom row, left to right, and the suggestion button at the right.
QHBoxLayout* MakeButtonRow(std::initializer_list<QPushButton*> buttons, QPushButton* suggestion);
