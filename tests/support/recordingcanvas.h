// SPDX-License-Identifier: GPL-3.0-or-later
// RecordingCanvas: a GraphCanvas that draws nothing and writes every call
// down as one line of text, e.g. "MoveTo 50 40" or "TextOut 41 359 10".
// Text widths come from a measuring function (by default 6 pixels a
// character whatever the font), so positions are predictable.
#pragma once

#include "graph/canvas.h"

#include <functional>
#include <string>
#include <vector>

namespace quadrix {

class RecordingCanvas final : public GraphCanvas {
public:
    using Measure = std::function<int(const GraphFont &font, const std::string &text)>;

    RecordingCanvas();
    explicit RecordingCanvas(Measure measure);

    void FillRect(const GraphRect &r, Rgb color) override;
    GraphPen Pen() const override { return m_pen; }
    void SetPen(const GraphPen &pen) override;
    GraphFont Font() const override { return m_font; }
    void SetFont(const GraphFont &font) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void SetTextColor(Rgb color) override;
    void SetTransparent(bool transparent) override;
    int TextWidth(const std::string &text) override;
    void DrawText(const std::string &text, const GraphRect &r, unsigned flags) override;
    void TextOut(int x, int y, const std::string &text) override;

    // Every call in order, one line each (TextWidth is not recorded).
    const std::vector<std::string> &Calls() const { return m_calls; }
    // The calls whose line starts with prefix.
    std::vector<std::string> CallsStartingWith(const std::string &prefix) const;
    void ClearCalls() { m_calls.clear(); }

    static std::string ColorName(Rgb color);
    static std::string PenName(const GraphPen &pen);
    static std::string FontName(const GraphFont &font);

private:
    Measure m_measure;
    GraphPen m_pen;
    GraphFont m_font;
    std::vector<std::string> m_calls;
};

} // namespace quadrix
