/*
 * Puts a proxy in front of the application's style that answers requests for title-bar icons from
 * a cache and leaves the rest to the base style. An icon is loaded at its first request and kept
 * as long as the proxy lives.
 */
#include "platform/gui/SharedIcons.h"

#include <QApplication>
#include <QHash>
#include <QIcon>
#include <QProxyStyle>

namespace {

bool isTitleBarIcon(QStyle::StandardPixmap pixmap)
{
    switch (pixmap) {
    case QStyle::SP_TitleBarMenuButton:
    case QStyle::SP_TitleBarMinButton:
    case QStyle::SP_TitleBarMaxButton:
    case QStyle::SP_TitleBarCloseButton:
    case QStyle::SP_TitleBarNormalButton:
    case QStyle::SP_TitleBarShadeButton:
    case QStyle::SP_TitleBarUnshadeButton:
    case QStyle::SP_TitleBarContextHelpButton: return true;
    default: return false;
    }
}

// Every MDI frame asks for these icons when it is made, and the base style decodes their
// pictures anew each time.
class SharedIconStyle : public QProxyStyle {
public:
    explicit SharedIconStyle(const QString& baseName) : QProxyStyle(baseName) {}

    QIcon standardIcon(StandardPixmap pixmap, const QStyleOption* option, const QWidget* widget) const override
    {
        // The cache key is the pixmap number alone, so a request with a style option goes past the
        // cache.
        if (option || !isTitleBarIcon(pixmap))
            return QProxyStyle::standardIcon(pixmap, option, widget);
        auto found = m_icons.constFind(pixmap);
        if (found == m_icons.constEnd())
            found = m_icons.insert(pixmap, QProxyStyle::standardIcon(pixmap, nullptr, widget));
        return *found;
    }

private:
    // Mutable because standardIcon is const and still fills it.
    mutable QHash<int, QIcon> m_icons;
};

} // namespace

void installSharedTitleBarIcons(QApplication& application)
{
    // A repeated call keeps the installed proxy and its filled cache.
    if (dynamic_cast<SharedIconStyle*>(QApplication::style()))
        return;
    // The application takes ownership of the new style.
    application.setStyle(new SharedIconStyle(QApplication::style()->name()));
}
