#pragma once

#include <QColor>
#include <QLabel>

// A label that runs a command when clicked: blue (or its own enter colour) under the mouse,
// grey (or its own leave colour) when the mouse leaves.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    LinkLabel(const QString& caption, QWidget* parent, const QColor& leaveColour = QColor(80, 80, 80),
              const QColor& enterColour = Qt::blue);

    void Label1MouseEnter();
    void Label1MouseLeave();

signals:
    void clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setColour(const QColor& colour);

    QColor m_leaveColour;
    QColor m_enterColour;
};
