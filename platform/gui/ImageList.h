#pragma once

#include <QList>
#include <QPixmap>

class QPainter;

// A list of equally sized images drawn by index: the grids' cell images and sort icons.
class ImageList {
public:
    ImageList(int width = 16, int height = 16);

    int width() const { return m_width; }
    int height() const { return m_height; }
    int count() const { return m_images.size(); }

    // Adds the image, scaled to the list's size; answers its index.
    int add(const QPixmap& image);
    QPixmap image(int index) const;
    // Draws the image with its top-left corner at (x, y); an index the list does not hold draws nothing.
    void draw(QPainter& painter, int x, int y, int index) const;

private:
    int m_width;
    int m_height;
    QList<QPixmap> m_images;
};
