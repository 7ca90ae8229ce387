/*
 * Makes a label behave like a link: the pointer entering or leaving recolours the text through the
 * palette, and releasing the left button over it emits clicked().
 */
#include "platform/gui/LinkLabel.h"

#include <QMouseEvent>

LinkLabel::LinkLabel(const QString& caption, QWidget* parent, const QColor& leaveColour, const QColor& enterColour)
    : QLabel(caption, parent), m_leaveColour(leaveColour), m_enterColour(enterColour)
{
    setCursor(Qt::PointingHandCursor);
    setColour(m_leaveColour);
}

void LinkLabel::setColour(const QColor& colour)
{
    // Only the text role of a copied palette is replaced, so the other colours stay.
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, colour);
    setPalette(palette);
}

void LinkLabel::Label1MouseEnter()
{
    setColour(m_enterColour);
}

void LinkLabel::Label1MouseLeave()
{
    setColour(m_leaveColour);
}

void LinkLabel::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    Label1MouseEnter();
}

void LinkLabel::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    Label1MouseLeave();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // Dragging off the label before releasing the button cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
