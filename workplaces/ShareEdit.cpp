/*
 * Filters key presses on a share edit before the edit sees them, so the text stays within what
 * ShareKeyAccepted allows. Enter is diverted to a callback, and a typed decimal separator may be
 * replaced by the locale's own.
 */
#include "workplaces/ShareEdit.h"

#include "platform/system/NumberFormat.h"
#include "workplaces/ShareRules.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

namespace {

class ShareKeyFilter : public QObject {
public:
    ShareKeyFilter(QLineEdit* edit, std::function<void()> onEnter)
        : QObject(edit), m_edit(edit), m_onEnter(std::move(onEnter))
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_edit || event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (m_onEnter)
                m_onEnter();
            // Enter is swallowed even when no callback was given.
            return true;
        }
        // Backspace, keys without text such as the arrows, and Ctrl shortcuts go to the edit
        // unchecked.
        if (key->key() == Qt::Key_Backspace || key->text().isEmpty() || key->modifiers() & Qt::ControlModifier)
            return false;
        const QString typed = key->text();
        const QString separator = QLocale().decimalPoint();
        const QString meant = withTypedDecimalSeparator(typed, separator.front());
        if (!ShareKeyAccepted(m_edit->text(), m_edit->cursorPosition(), meant.at(0)))
            return true;
        if (meant == typed)
            return false;
        // The replaced character is inserted by hand, and returning true keeps the original key
        // from being entered as well.
        m_edit->insert(meant);
        return true;
    }

private:
    QLineEdit* m_edit;
    std::function<void()> m_onEnter;
};

} // namespace

void InstallShareKeyFilter(QLineEdit* edit, std::function<void()> onEnter)
{
    // The edit is the filter's parent and deletes it, so nobody else has to hold it.
    edit->installEventFilter(new ShareKeyFilter(edit, std::move(onEnter)));
}
