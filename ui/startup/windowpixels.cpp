// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/startup/windowpixels.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QImage>
#include <QWidget>
#include <QWindow>

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace quadrix {

bool ClaimWindowPixels(QWidget *window)
{
    if (!window || !window->isWindow())
        return false;
    // Only X11's raster backing store is known to make its image when it is
    // resized, before any paint. Wayland's has no buffer until the first
    // paint begins (asking for it earlier reads a stale pointer), and other
    // platforms are not measured: there the paint touches the pages itself.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    const QWindow *handle = window->windowHandle();
    if (!handle || handle->surfaceType() != QSurface::RasterSurface)
        return false;
    QBackingStore *store = window->backingStore();
    if (!store)
        return false;
    // The repaint of the first paint makes the buffer at this very size and
    // keeps one that already has it.
    if (store->size() != window->size())
        store->resize(window->size());
    // The raster backing store paints into an image; one not made yet is
    // left alone.
    const auto *image = dynamic_cast<const QImage *>(store->paintDevice());
    if (!image || image->isNull())
        return false;
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    const long page = sysconf(_SC_PAGESIZE);
    if (page <= 0)
        return false;
    const auto pageMask = ~(static_cast<std::uintptr_t>(page) - 1);
    const auto first = reinterpret_cast<std::uintptr_t>(image->constBits());
    const auto begin = first & pageMask;
    const auto end = first + static_cast<std::uintptr_t>(image->sizeInBytes());
    return madvise(reinterpret_cast<void *>(begin), end - begin, MADV_POPULATE_WRITE) == 0;
#else
    return false;
#endif
}

} // namespace quadrix
