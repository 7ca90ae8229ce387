#pragma once

class QString;
class QWidget;
class TDrawGridEx;

// A grid of a list window, named after its member: the columns under one fixed title row, no
// fixed column and no row numbers. The caller adds its own look and calls Loaded().
TDrawGridEx* listGrid(QWidget* parent, const QString& name, int columns);
