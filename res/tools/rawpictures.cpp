// SPDX-License-Identifier: GPL-3.0-or-later
// Turns PNG pictures into C++ tables of ready pixels, as a pixmap holds them
// (premultiplied ARGB, or RGB for a picture without transparency, 32 bits a
// pixel), so that the program shows them without decoding anything. Run by
// the build:
//
//   quadrix_rawpictures <out.cpp> <name>:<size>:<file.png> ...
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QString>

#include <cstdint>
#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fputs("usage: quadrix_rawpictures <out.cpp> <name>:<size>:<file.png> ...\n", stderr);
        return 2;
    }
    QByteArray tables;
    QByteArray index;
    for (int i = 2; i < argc; ++i) {
        const QList<QByteArray> parts = QByteArray(argv[i]).split(':');
        bool sizeOk = false;
        const int size = parts.size() == 3 ? parts[1].toInt(&sizeOk) : 0;
        if (!sizeOk || size <= 0 || size > 1024 || parts[0].isEmpty()) {
            std::fprintf(stderr, "quadrix_rawpictures: bad picture \"%s\"\n", argv[i]);
            return 2;
        }
        QImageReader reader(QString::fromLocal8Bit(parts[2]), QByteArrayLiteral("png"));
        reader.setAutoDetectImageFormat(false);
        QImage image = reader.read();
        if (image.isNull() || image.width() != size || image.height() != size) {
            std::fprintf(stderr, "quadrix_rawpictures: %s is no %d x %d PNG picture\n", parts[2].constData(),
                         size, size);
            return 1;
        }
        const bool alpha = image.hasAlphaChannel();
        image = image.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        const QByteArray table = "kPixels" + QByteArray::number(i - 2);
        tables += "alignas(4) const std::uint32_t " + table + "[] = {";
        for (int y = 0; y < size; ++y) {
            const auto *line = reinterpret_cast<const std::uint32_t *>(image.constScanLine(y));
            for (int x = 0; x < size; ++x)
                tables += ((x % 8) == 0 ? "\n    0x" : " 0x") + QByteArray::number(line[x], 16).rightJustified(8, '0') +
                          ',';
        }
        tables += "\n};\n";
        index += "    {\"" + parts[0] + "\", " + QByteArray::number(size) + ", " + (alpha ? "true" : "false") + ", " +
                 table + "},\n";
    }
    QByteArray out = "// Made by quadrix_rawpictures from the PNG pictures of res/icons; do not edit.\n"
                     "#include \"res/rawpictures.h\"\n\n"
                     "namespace quadrix {\n\nnamespace {\n\n";
    out += tables;
    out += "\n} // namespace\n\nconst RawPicture kRawPictures[] = {\n" + index + "};\n\n";
    out += "const std::size_t kRawPictureCount = sizeof kRawPictures / sizeof kRawPictures[0];\n\n";
    out += "} // namespace quadrix\n";
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(out) != out.size() || !file.flush()) {
        std::fprintf(stderr, "quadrix_rawpictures: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
