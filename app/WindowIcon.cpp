#include "app/WindowIcon.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace {
#include "WindowIconPixels.inc"
} // namespace

void GiveWindowIcon() {
    QIcon icon;
    const unsigned* pixels = kWindowIconPixels;
    for (const int size : kWindowIconSizes) {
        // The image only borrows the pixels; the pixmap copies them.
        icon.addPixmap(QPixmap::fromImage(
            QImage(reinterpret_cast<const uchar*>(pixels), size, size, QImage::Format_ARGB32)));
        pixels += size * size;
    }
    QApplication::setWindowIcon(icon);
}
