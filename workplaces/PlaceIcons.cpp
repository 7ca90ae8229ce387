/*
 * Gives a tree item a folder icon, with a coloured dot added when it has a share.
 */
#include "workplaces/PlaceIcons.h"
#include "platform/gui/Colours.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStandardItem>
#include <QStyle>

namespace {

QIcon markedIcon(const QColor& colour)
{
    QPixmap picture = QApplication::style()->standardIcon(QStyle::SP_DirIcon).pixmap(16, 16);
    QPainter painter(&picture);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(9, 9, 6, 6);
    return QIcon(picture);
}

} // namespace

void SetPlaceIcons(QStandardItem* item, bool withShare)
{
    // Both icons are made on the first call and reused, so the style is asked once and a
    // QApplication must exist by then.
    static const QIcon place = QApplication::style()->standardIcon(QStyle::SP_DirIcon);
    static const QIcon shared = markedIcon(colours::green);
    item->setIcon(withShare ? shared : place);
}
