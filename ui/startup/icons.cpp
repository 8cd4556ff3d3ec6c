// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/startup/icons.h"

#include "res/rawpictures.h"

#include <QApplication>
#include <QIconEngine>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <QStyle>
#include <QStyleOption>

#include <cstring>
#include <utility>
#include <vector>

namespace quadrix {

namespace {

constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};
// The sizes an icon offers to the window system for a window's icon: those
// Qt offers for a scalable icon (16 to 128 pixels). A bigger picture is
// still decoded when asked for.
constexpr int kWindowIconLargest = 128;

// The picture of that name and size as ready pixels (rawpictures.h), if the
// build made it so, else a null pixmap.
QPixmap ReadyPicture(const char *name, int size)
{
    for (std::size_t i = 0; i < kRawPictureCount; ++i) {
        const RawPicture &raw = kRawPictures[i];
        if (raw.size == size && std::strcmp(raw.name, name) == 0) {
            const QImage pixels(reinterpret_cast<const uchar *>(raw.pixels), size, size, size * 4,
                                raw.alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
            return QPixmap::fromImage(pixels);
        }
    }
    return {};
}

// An icon drawn from square PNG pictures of fixed sizes, each decoded only
// when a pixmap of about its size is first asked for: a window that shows
// the icon at 16 pixels never decodes the 256-pixel picture. Sizes the build
// turned into ready pixels are not decoded at all. The sizes,
// picks and scaling are those of an icon built with QIcon::addFile.
class PngFilesIconEngine final : public QIconEngine {
public:
    explicit PngFilesIconEngine(const char *name) : m_name(name)
    {
        for (int size : kIconSizes)
            m_pictures.push_back(
                {size, QStringLiteral(":/quadrix/icons/%1-%2.png").arg(QLatin1String(name)).arg(size), {}});
    }

    QIconEngine *clone() const override { return new PngFilesIconEngine(*this); }

    QString key() const override { return QStringLiteral("quadrix-png-files"); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const Picture &picture : m_pictures) {
            if (picture.size <= kWindowIconLargest)
                sizes.push_back(QSize(picture.size, picture.size));
        }
        return sizes;
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const Picture *picture = BestFor(size);
        if (!picture)
            return {};
        const QSize own(picture->size, picture->size);
        return own.width() <= size.width() && own.height() <= size.height() ? own
                                                                               : own.scaled(size, Qt::KeepAspectRatio);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        Picture *picture = BestFor(size);
        if (!picture)
            return {};
        if (picture->pixmap.isNull()) {
            picture->pixmap = ReadyPicture(m_name, picture->size);
            if (picture->pixmap.isNull())
                picture->pixmap = ReadPngPicture(picture->path);
        }
        QPixmap pixmap = picture->pixmap;
        if (pixmap.isNull())
            return pixmap;
        const QSize wanted = actualSize(size, mode, state);
        if (pixmap.size() != wanted)
            pixmap = pixmap.scaled(wanted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (mode != QIcon::Normal) {
            // Disabled and selected looks come from the style, as for any icon.
            QStyleOption option;
            option.palette = QGuiApplication::palette();
            if (const QStyle *style = QApplication::style()) {
                const QPixmap generated = style->generatedIconPixmap(mode, pixmap, &option);
                if (!generated.isNull())
                    pixmap = generated;
            }
        }
        return pixmap;
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QPaintDevice *device = painter->device();
        const qreal ratio = device ? device->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }

private:
    struct Picture {
        int size;
        QString path;
        QPixmap pixmap; // decoded on first use
    };

    // The smallest picture at least as big as the size asked for, else the
    // biggest.
    Picture *BestFor(const QSize &size)
    {
        const int wanted = qMax(size.width(), size.height());
        Picture *best = nullptr;
        for (Picture &picture : m_pictures) {
            best = &picture;
            if (picture.size >= wanted)
                break;
        }
        return best;
    }

    const char *m_name;
    std::vector<Picture> m_pictures;
};

} // namespace

QPixmap ReadPngPicture(const QString &path)
{
    QImageReader reader(path, QByteArrayLiteral("png"));
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

QIcon AppIcon() { return QIcon(new PngFilesIconEngine("quadrix")); }

QIcon WebIcon() { return QIcon(new PngFilesIconEngine("web")); }

QCursor LinkCursor()
{
    const QPixmap hand = ReadPngPicture(QStringLiteral(":/quadrix/icons/hand-32.png"));
    if (hand.isNull())
        return QCursor(Qt::PointingHandCursor);
    return QCursor(hand, 6, 0);
}

} // namespace quadrix
