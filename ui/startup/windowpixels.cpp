// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/startup/windowpixels.h"

#include <QBackingStore>
#include <QImage>
#include <QWidget>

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
    QBackingStore *store = window->backingStore();
    if (!store)
        return false;
    // The repaint of the first paint makes the buffer at this very size and
    // keeps one that already has it.
    if (store->size() != window->size())
        store->resize(window->size());
    // Raster backing stores paint into an image; others (or one not made
    // yet) are left alone.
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
