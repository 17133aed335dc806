#include "app/start/WindowIcon.h"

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
        // The image only borrows the pixels. Kept in their own form, the pixmap shares them
        // instead of converting a copy, and the display server's icon (straight ARGB, as
        // they are compiled) is made from them without a conversion back either.
        icon.addPixmap(QPixmap::fromImage(
            QImage(reinterpret_cast<const uchar*>(pixels), size, size, QImage::Format_ARGB32),
            Qt::NoFormatConversion));
        pixels += size * size;
    }
    QApplication::setWindowIcon(icon);
}
