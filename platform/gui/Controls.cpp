/*
 * Makes the buttons, button rows and labels of windows. Widgets belong to the parent passed in,
 * while the row from buttonRow has no owner until the caller adds it to a layout or a widget.
 */
#include "platform/gui/Controls.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>

namespace {

class NoteLabel : public QLabel {
public:
    NoteLabel(const QString& text, QWidget* parent) : QLabel(text, parent) { setWordWrap(true); }

    int heightForWidth(int width) const override
    {
        // Heights are stored by width alone, so they hold only while the text stays as
        // constructed. The hash is mutable because Qt asks through a const method.
        auto found = m_heights.constFind(width);
        if (found == m_heights.cend())
            found = m_heights.insert(width, QLabel::heightForWidth(width));
        return *found;
    }

protected:
    void changeEvent(QEvent* event) override
    {
        m_heights.clear();
        QLabel::changeEvent(event);
    }

private:
    mutable QHash<int, int> m_heights;
};

} // namespace

QPushButton* namedButton(QWidget* parent, const QString& name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

QHBoxLayout* buttonRow(std::initializer_list<QWidget*> left, std::initializer_list<QWidget*> right)
{
    auto* row = new QHBoxLayout;
    for (QWidget* widget : left)
        row->addWidget(widget);
    row->addStretch();
    for (QWidget* widget : right)
        row->addWidget(widget);
    return row;
}

QLabel* noteLabel(QWidget* parent, const QString& text)
{
    return new NoteLabel(text, parent);
}

QLabel* boldLabel(QWidget* parent, const QString& text)
{
    auto* label = new QLabel(text, parent);
    makeBold(label);
    return label;
}

void makeBold(QWidget* widget)
{
    // Changing a copy of the present font keeps its family and size.
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
}
