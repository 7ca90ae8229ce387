/*
 * Records how a widget and its descendants look as plain values that can be compared with ==. The
 * widget itself comes first, then its descendants in findChildren order; shownPart fills the
 * common fields and addContent those that depend on the class.
 */
#include "platform/gui/WidgetLook.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QWidget>

namespace {

void addContent(WidgetLook::Part& part, const QWidget& widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        part.text = label->text();
        // Cache keys stand in for pixels: comparing them is cheap, and at worst two identical
        // pictures with different keys count as a change.
        part.picture = label->pixmap().cacheKey();
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        part.text = button->text();
        part.checked = button->isChecked();
        part.down = button->isDown();
        part.picture = button->icon().cacheKey();
    } else if (const auto* plain = qobject_cast<const QPlainTextEdit*>(&widget)) {
        part.text = plain->toPlainText();
    } else if (const auto* rich = qobject_cast<const QTextEdit*>(&widget)) {
        // HTML is taken because a change of formatting alone would not show in the plain text.
        part.text = rich->toHtml();
    }
    // Tested apart from the chain above, since the text editors are scroll areas too.
    if (const auto* scrolled = qobject_cast<const QAbstractScrollArea*>(&widget)) {
        part.horizontalScroll = scrolled->horizontalScrollBar()->value();
        part.verticalScroll = scrolled->verticalScrollBar()->value();
    }
}

WidgetLook::Part shownPart(const QWidget& widget)
{
    WidgetLook::Part part;
    part.shown = true;
    part.geometry = widget.geometry();
    part.enabled = widget.isEnabled();
    part.focused = widget.hasFocus();
    part.font = widget.font();
    part.palette = widget.palette().cacheKey();
    part.styleSheet = widget.styleSheet();
    addContent(part, widget);
    return part;
}

} // namespace

WidgetLook widgetLook(const QWidget& widget)
{
    WidgetLook look;
    look.parts.push_back(shownPart(widget));
    const auto children = widget.findChildren<QWidget*>();
    look.parts.reserve(children.size() + 1);
    // A hidden child still takes a default part, so the parts after it keep their positions.
    for (const QWidget* child : children) {
        // A hidden child is left out whole, so what it holds cannot change the picture.
        look.parts.push_back(child->isVisibleTo(&widget) ? shownPart(*child) : WidgetLook::Part{});
    }
    return look;
}
