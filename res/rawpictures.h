// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures as ready pixels, made from the PNG pictures of res/icons by the
// build (tools/rawpictures.cpp): those shown at start-up, so that the
// program need not decode them. Each is square, 32 bits a pixel, in the
// layout of a QImage: premultiplied ARGB when it has transparency, else RGB.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quadrix {

struct RawPicture {
    const char *name; // "quadrix": the picture of res/icons/quadrix-<size>.png
    int size;         // pixels a side
    bool alpha;       // premultiplied ARGB (else RGB, alpha 0xff)
    const std::uint32_t *pixels;
};

extern const RawPicture kRawPictures[];
extern const std::size_t kRawPictureCount;

} // namespace quadrix
