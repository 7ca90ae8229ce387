/*
 * Makes the icons of the tool-bar commands and the round check marks. commandIcon first turns the
 * sign into a resource path and loads that picture; when there is no path, no such resource or
 * nothing that can be drawn from it, a tile with the sign's letters is painted instead. The colour
 * goes into the painted tile alone, so a loaded picture brings its own.
 */
#include "shell/CommandIcons.h"
#include "platform/gui/Colours.h"

#include <QFile>
#include <QFont>
#include <QHash>
#include <QPainter>

namespace {

// The picture of each tool-bar sign; a sign without one keeps its lettered tile.
QString pictureOf(const QString& sign)
{
    static const QHash<QString, QString> pictures{
        {"W", "firma"},       {"+", "nowa-firma"}, {"MO", "miejsca"}, {"PZ", "prace"},   {"PP", "profile"},
        {"KZ", "zagrozenia"}, {"R", "ocena"},      {"ZZ", "wzorce"},  {"§", "akty"},     {"RN", "niezgodnosci"},
        {"KP", "pracownicy"}, {"Im", "import"},    {"Ek", "eksport"}, {"KM", "pomiary"}, {"D", "dane"},
        {"S", "schowek"},     {"?", "asystent"},   {"H", "pomoc"},    {"O", "katalog"},
    };
    // An unknown sign gives an empty name, and the empty path returned for it means "no picture"
    // to commandIcon.
    const QString name = pictures.value(sign);
    return name.isEmpty() ? QString() : ":/icons/" + name + ".svg";
}

QIcon letteredTile(const QString& sign, const QColor& colour)
{
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colour.darker(150));
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(2, 2, 28, 28), 6, 6);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    // A sign of three or more characters gets the smaller type so that it fits the 28-pixel tile.
    font.setPixelSize(sign.size() > 2 ? 10 : 14);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, sign);
    return QIcon(picture);
}

} // namespace

// Outside any namespace, as the resource system wants it.
static void loadToolBarPictures()
{
    Q_INIT_RESOURCE(icons);
}

QIcon commandIcon(const QString& sign, const QColor& colour)
{
    // The static is initialised by the first call only, so the resources are registered once, and
    // before QFile::exists looks under ":/icons/".
    static const bool loaded = (loadToolBarPictures(), true);
    Q_UNUSED(loaded);
    const QString picture = pictureOf(sign);
    if (!picture.isEmpty() && QFile::exists(picture)) {
        QIcon icon(picture);
        // A resource that exists can still yield nothing, for instance when Qt has no SVG support
        // at run time; the null pixmap then leads to the lettered tile.
        if (!icon.pixmap(32, 32).isNull())
            return icon;
    }
    return letteredTile(sign, colour);
}

QPixmap checkMark(bool checked)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::darkGray, 1.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(2, 2, 12, 12));
    if (checked) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colours::green);
        painter.drawEllipse(QRectF(5, 5, 6, 6));
    }
    return picture;
}
