#pragma once

#include <QList>
#include <QObject>
#include <QPixmap>

// A numbered set of small pictures that controls draw by index; it belongs to its owner and the
// controls only refer to it.
class ImageList : public QObject {
    Q_OBJECT

public:
    explicit ImageList(QObject* parent = nullptr);

    void add(const QPixmap& image);
    // A null pixmap when `index` names no image.
    [[nodiscard]] QPixmap image(int index) const;

private:
    QList<QPixmap> m_images;
};
