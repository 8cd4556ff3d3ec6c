// SPDX-License-Identifier: GPL-3.0-or-later
// The printer as the Print command sees it: a device with a resolution, a
// printable area, one selected font, a job made of pages, and text drawn at a
// point. CPrinter drives it; the real one wraps QPrinter (qtprintdevice.h),
// tests use one that records every call.
//
// All lengths are device pixels; (0, 0) is the top left corner of the
// printable area.
#pragma once

#include <string>

namespace quadrix {

// The metrics of the selected font, as a printer driver reports them.
struct PrintTextMetrics {
    int height = 0;          // cell height: ascent plus descent
    int internalLeading = 0; // cell height minus the character (em) height
};

class PrintDevice {
public:
    virtual ~PrintDevice() = default;

    // The name the user knows the printer by (for a file, the file's path).
    virtual std::string Name() const = 0;

    // Pixels per inch across and down, and the printable height in pixels.
    virtual int LogPixelsX() const = 0;
    virtual int LogPixelsY() const = 0;
    virtual int VertRes() const = 0;

    // Makes the font of this face, pixelHeight pixels from the top of its
    // accents to the bottom of its descenders (the em height), the font of
    // all later text. False when no such font could be made.
    virtual bool SelectFont(const std::string &face, int pixelHeight) = 0;
    virtual PrintTextMetrics TextMetrics() const = 0;

    // The job and its pages. Each returns false when the device refused.
    virtual bool StartDoc(const std::string &documentName) = 0;
    virtual bool StartPage() = 0;
    virtual bool EndPage() = 0;
    virtual bool EndDoc() = 0;
    // Drops a job that was started and will not be ended.
    virtual void AbortDoc() = 0;

    // Draws UTF-8 text with the top left corner of its first cell at (x, y).
    virtual void TextOut(int x, int y, const std::string &text) = 0;
};

} // namespace quadrix
