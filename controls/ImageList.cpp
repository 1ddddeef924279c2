/*
 * Numbers pictures from 0 in the order added; lookup through value() is range-checked.
 */
#include "controls/ImageList.h"

ImageList::ImageList(QObject* parent)
    : QObject(parent) {}

void ImageList::add(const QPixmap& image) {
    m_images.append(image);
}

QPixmap ImageList::image(int index) const {
    return m_images.value(index);
}
