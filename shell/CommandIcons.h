#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

// The program's own tool-bar pictures: a rounded tile in the command's colour with a short sign.
QIcon commandIcon(const QString& sign, const QColor& colour);

// The method check pictures of the start panel: a filled or an empty round mark.
QPixmap checkMark(bool checked);
