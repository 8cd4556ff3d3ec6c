// SPDX-License-Identifier: GPL-3.0-or-later
// GraphCanvas: the few drawing operations the graph needs, in device pixels
// with y growing downwards.
//
// The tuning-curve drawing and the font fitting speak only to this interface.
// QtCanvas paints with a QPainter; the tests' RecordingCanvas
// (tests/support) writes every call down so they can check exact pixel
// positions.
//
// Pens and fonts are values: Pen()/Font() report what is selected now and
// SetPen()/SetFont() select another one, so a caller that wants to leave the
// canvas as it found it keeps the old value and selects it again.
#pragma once

#include <cstdint>
#include <string>

namespace quadrix {

struct GraphRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    friend bool operator==(const GraphRect &a, const GraphRect &b)
    {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
};

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
    friend bool operator!=(Rgb a, Rgb b) { return !(a == b); }
};

enum class PenStyle { Solid, Dot, Dash };

// A cosmetic pen: width in pixels whatever the transformation.
struct GraphPen {
    PenStyle style = PenStyle::Solid;
    int width = 1;
    Rgb color;
    friend bool operator==(const GraphPen &a, const GraphPen &b)
    {
        return a.style == b.style && a.width == b.width && a.color == b.color;
    }
    friend bool operator!=(const GraphPen &a, const GraphPen &b) { return !(a == b); }
};

// A font as the graph asks for it. height > 0 is the cell height in pixels
// (ascent plus descent), not the em size; height 0 with an empty face is the
// canvas's own default font. escapement is the angle of the baseline in
// tenths of a degree, counter-clockwise.
struct GraphFont {
    std::string face;
    int height = 0;
    int escapement = 0;
    friend bool operator==(const GraphFont &a, const GraphFont &b)
    {
        return a.face == b.face && a.height == b.height && a.escapement == b.escapement;
    }
    friend bool operator!=(const GraphFont &a, const GraphFont &b) { return !(a == b); }
};

// Alignment of DrawText in its rectangle; 0 is top-left, several lines allowed.
enum TextFlags : unsigned {
    kTextSingleLine = 1u << 0,
    kTextRight = 1u << 1,
    kTextBottom = 1u << 2,
    kTextVCenter = 1u << 3,
};

class GraphCanvas {
public:
    virtual ~GraphCanvas() = default;

    // Fills r with a solid colour; the colour also becomes the background
    // colour behind opaque text and the gaps of dotted lines.
    virtual void FillRect(const GraphRect &r, Rgb color) = 0;

    virtual GraphPen Pen() const = 0;
    virtual void SetPen(const GraphPen &pen) = 0;
    virtual GraphFont Font() const = 0;
    virtual void SetFont(const GraphFont &font) = 0;

    // Moves the current position; LineTo draws from it to (x, y), the end
    // pixel excluded, and makes (x, y) the current position.
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;

    virtual void SetTextColor(Rgb color) = 0;
    // Transparent text leaves what lies behind it; opaque text first fills its
    // cell with the background colour.
    virtual void SetTransparent(bool transparent) = 0;

    // Width in pixels of text in the selected font, unrotated.
    virtual int TextWidth(const std::string &text) = 0;
    // Whether the widths of a text grow in proportion to the font's height
    // (unhinted fonts, to within a third at the smallest heights, where
    // glyphs are sized in whole pixels), which lets the font fitting skip
    // heights that are surely too wide.
    virtual bool WidthsScaleWithHeight() const { return false; }
    // Draws text inside r, aligned by flags (TextFlags).
    virtual void DrawText(const std::string &text, const GraphRect &r, unsigned flags) = 0;
    // Draws text whose cell's top-left corner (before rotation) is (x, y).
    virtual void TextOut(int x, int y, const std::string &text) = 0;
};

} // namespace quadrix
