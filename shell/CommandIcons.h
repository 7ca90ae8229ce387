#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

// The program's own tool-bar pictures: the command's pictogram on a tile of its colour, or, for a
// sign without a pictogram, the sign itself on the tile.
QIcon commandIcon(const QString& sign, const QColor& colour);

// The method check pictures of the start panel: a filled or an empty round mark.
QPixmap checkMark(bool checked);
