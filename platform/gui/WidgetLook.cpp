#include "platform/gui/WidgetLook.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QDataStream>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QWidget>

namespace {

void addContent(QDataStream& out, const QWidget& widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        out << label->text() << label->pixmap().cacheKey();
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        out << button->text() << button->isChecked() << button->isDown() << button->icon().cacheKey();
    } else if (const auto* plain = qobject_cast<const QPlainTextEdit*>(&widget)) {
        out << plain->toPlainText();
    } else if (const auto* rich = qobject_cast<const QTextEdit*>(&widget)) {
        out << rich->toHtml();
    }
    if (const auto* scrolled = qobject_cast<const QAbstractScrollArea*>(&widget))
        out << scrolled->horizontalScrollBar()->value() << scrolled->verticalScrollBar()->value();
}

void addWidget(QDataStream& out, const QWidget& widget)
{
    out << widget.geometry() << widget.isEnabled() << widget.hasFocus() << widget.font().key()
        << widget.palette().cacheKey() << widget.styleSheet();
    addContent(out, widget);
}

} // namespace

QByteArray widgetLook(const QWidget& widget)
{
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    addWidget(out, widget);
    const auto children = widget.findChildren<QWidget*>();
    for (const QWidget* child : children) {
        // A hidden child is left out whole, so what it holds cannot change the picture.
        const bool shown = child->isVisibleTo(&widget);
        out << shown;
        if (shown)
            addWidget(out, *child);
    }
    return key;
}
