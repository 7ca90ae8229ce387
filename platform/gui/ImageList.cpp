/*
 * Keeps pixmaps at one common size and hands them out or paints them by index, treating an index
 * outside the list as no image.
 */
#include "platform/gui/ImageList.h"

#include <QPainter>

ImageList::ImageList(int width, int height) : m_width(width), m_height(height)
{
}

int ImageList::add(const QPixmap& image)
{
    // Proportions are not kept: a 32x16 picture added to a 16x16 list is squeezed to half its
    // width.
    m_images.append(image.size() == QSize(m_width, m_height)
                        ? image
                        : image.scaled(m_width, m_height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return m_images.size() - 1;
}

QPixmap ImageList::image(int index) const
{
    return index >= 0 && index < m_images.size() ? m_images[index] : QPixmap();
}

void ImageList::draw(QPainter& painter, int x, int y, int index) const
{
    if (index >= 0 && index < m_images.size())
        painter.drawPixmap(x, y, m_images[index]);
}
