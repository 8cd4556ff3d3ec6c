// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/recordingcanvas.h"

#include <utility>

namespace quadrix {

namespace {

std::string Num(int v) { return std::to_string(v); }

std::string RectName(const GraphRect &r)
{
    return Num(r.left) + " " + Num(r.top) + " " + Num(r.right) + " " + Num(r.bottom);
}

} // namespace

// By default a text is 6 pixels per byte, whatever the font; size() counts bytes, so "µH" measures
// 18.
RecordingCanvas::RecordingCanvas()
    : RecordingCanvas([](const GraphFont &, const std::string &text) { return static_cast<int>(text.size()) * 6; })
{
}

RecordingCanvas::RecordingCanvas(Measure measure) : m_measure(std::move(measure)) {}

std::string RecordingCanvas::ColorName(Rgb color)
{
    static const char digits[] = "0123456789abcdef";
    std::string s = "#";
    // Each channel becomes two lowercase hex digits, high nibble first; r 255, g 0, b 16 give
    // "#ff0010".
    for (int c : {color.r, color.g, color.b}) {
        s += digits[(c >> 4) & 15];
        s += digits[c & 15];
    }
    return s;
}

std::string RecordingCanvas::PenName(const GraphPen &pen)
{
    // Any style other than Dot or Dash is written as "solid".
    const char *style = pen.style == PenStyle::Dot ? "dot" : pen.style == PenStyle::Dash ? "dash" : "solid";
    return std::string(style) + " " + Num(pen.width) + " " + ColorName(pen.color);
}

std::string RecordingCanvas::FontName(const GraphFont &font)
{
    // An empty face is written "default", so face "", height 12 and escapement 0 give "default 12
    // 0".
    return (font.face.empty() ? std::string("default") : font.face) + " " + Num(font.height) + " " +
           Num(font.escapement);
}

void RecordingCanvas::FillRect(const GraphRect &r, Rgb color)
{
    m_calls.push_back("FillRect " + RectName(r) + " " + ColorName(color));
}

void RecordingCanvas::SetPen(const GraphPen &pen)
{
    // The pen is kept so that Pen() returns the last one set.
    m_pen = pen;
    m_calls.push_back("SetPen " + PenName(pen));
}

void RecordingCanvas::SetFont(const GraphFont &font)
{
    // The font is kept because TextWidth measures with the last font set.
    m_font = font;
    m_calls.push_back("SetFont " + FontName(font));
}

void RecordingCanvas::MoveTo(int x, int y) { m_calls.push_back("MoveTo " + Num(x) + " " + Num(y)); }

void RecordingCanvas::LineTo(int x, int y) { m_calls.push_back("LineTo " + Num(x) + " " + Num(y)); }

void RecordingCanvas::SetTextColor(Rgb color) { m_calls.push_back("SetTextColor " + ColorName(color)); }

void RecordingCanvas::SetTransparent(bool transparent)
{
    m_calls.push_back(std::string("SetTransparent ") + (transparent ? "1" : "0"));
}

// Measuring records no call, so asking for widths leaves Calls() unchanged.
int RecordingCanvas::TextWidth(const std::string &text) { return m_measure(m_font, text); }

void RecordingCanvas::DrawText(const std::string &text, const GraphRect &r, unsigned flags)
{
    // The flags go in as a decimal number and the text comes last, so a text with blanks stays
    // whole at the end of the line.
    m_calls.push_back("DrawText " + RectName(r) + " " + Num(static_cast<int>(flags)) + " " + text);
}

void RecordingCanvas::TextOut(int x, int y, const std::string &text)
{
    m_calls.push_back("TextOut " + Num(x) + " " + Num(y) + " " + text);
}

std::vector<std::string> RecordingCanvas::CallsStartingWith(const std::string &prefix) const
{
    std::vector<std::string> out;
    for (const std::string &call : m_calls) {
        // Matches on the line's start only. An empty prefix returns every call, and "SetT" matches
        // both SetTextColor and SetTransparent.
        if (call.compare(0, prefix.size(), prefix) == 0)
            out.push_back(call);
    }
    return out;
}

} // namespace quadrix
