// Build step: turns the application's icon into pixel arrays compiled into the window,
// so that giving the window its icon loads no image plugin and reads no icon theme.
//   Usage: icon_pixels ICON.png OUTPUT.inc SIZE...
// The output defines kWindowIconSizes and kWindowIconPixels: for each SIZE, SIZE x SIZE
// pixels as 0xAARRGGBB (not premultiplied), rows from the top.
#include <QFile>
#include <QImage>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fputs("usage: icon_pixels ICON.png OUTPUT.inc SIZE...\n", stderr);
        return 2;
    }
    const QImage icon(QString::fromLocal8Bit(argv[1]));
    if (icon.isNull()) {
        std::fprintf(stderr, "icon_pixels: cannot read %s\n", argv[1]);
        return 1;
    }
    QString text;
    QTextStream out(&text);
    out << "// Generated from " << QString::fromLocal8Bit(argv[1]).section('/', -1)
        << " by cmake/IconPixels.cpp; do not edit.\n";
    out << "static constexpr int kWindowIconSizes[] = {";
    for (int i = 3; i < argc; ++i)
        out << (i > 3 ? ", " : "") << argv[i];
    out << "};\n";
    out << "static constexpr unsigned kWindowIconPixels[] = {\n";
    for (int i = 3; i < argc; ++i) {
        const int size = QString::fromLatin1(argv[i]).toInt();
        const QImage scaled =
            icon.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < size; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(scaled.constScanLine(y));
            for (int x = 0; x < size; ++x)
                out << "0x" << QString::number(row[x], 16).rightJustified(8, '0')
                    << ((x % 8 == 7) ? ",\n" : ",");
        }
    }
    out << "};\n";
    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0) {
        std::fprintf(stderr, "icon_pixels: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
