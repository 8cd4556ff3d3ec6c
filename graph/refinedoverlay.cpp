// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/refinedoverlay.h"

#include "calc/loopform.h"

#include <cmath>

namespace quadrix {

namespace {

struct Point {
    double x, y;
};

// Liang–Barsky: cuts the segment a–b to the rectangle; false when nothing of
// it lies inside.
bool Clip(Point &a, Point &b, const GraphRect &r)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return false;
    double t0 = 0.0;
    double t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - r.left, r.right - a.x, a.y - r.top, r.bottom - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) {
            if (t > t1)
                return false;
            if (t > t0)
                t0 = t;
        } else {
            if (t < t0)
                return false;
            if (t < t1)
                t1 = t;
        }
    }
    const Point start{a.x + t0 * dx, a.y + t0 * dy};
    const Point end{a.x + t1 * dx, a.y + t1 * dy};
    a = start;
    b = end;
    return true;
}

// A coordinate inside the plot (after clipping) as a pixel.
int Pixel(double v) { return static_cast<int>(std::floor(v + 0.5)); }

} // namespace

void DrawRefinedCurve(const LoopForm &form, GraphCanvas &canvas, const GraphRect &P,
                      const std::vector<CurveSample> &samples)
{
    const double cmax = form.GetNumber(IDC_CMAX) / 1e12;
    const double cmin = form.GetNumber(IDC_CMIN) / 1e12;
    const double fmin = form.GetNumber(IDC_FMIN) * 1000;
    const double fmax = form.GetNumber(IDC_FMAX) * 1000;
    if (!(cmin > 0 && cmax > 0 && fmin > 0 && fmax > 0 && cmax != cmin && fmin != fmax))
        return;

    // The picture's own mapping, with its two separate truncations, so the
    // refined curve meets the standard one exactly where they agree.
    const double kx = (static_cast<double>(P.right) - P.left) / (cmax - cmin);
    const double ky = (static_cast<double>(P.bottom) - P.top) / (fmax - fmin);
    const double x0 = std::trunc(kx * cmin);
    const double y0 = std::trunc(ky * fmin);
    const auto map = [&](const CurveSample &s, Point *p) {
        if (!std::isfinite(s.capacitanceF) || !std::isfinite(s.frequencyHz) || !(s.frequencyHz > 0))
            return false;
        p->x = P.left + (std::trunc(kx * s.capacitanceF) - x0);
        p->y = P.bottom - (std::trunc(ky * s.frequencyHz) - y0);
        return std::isfinite(p->x) && std::isfinite(p->y);
    };

    const GraphPen oldPen = canvas.Pen();
    bool penSet = false;
    bool down = false; // the current position is the end of the last segment
    int lastX = 0;
    int lastY = 0;
    Point previous{};
    bool havePrevious = false;
    for (const CurveSample &sample : samples) {
        Point current{};
        if (!map(sample, &current)) {
            havePrevious = false;
            down = false;
            continue;
        }
        if (havePrevious) {
            Point a = previous;
            Point b = current;
            if (Clip(a, b, P)) {
                if (!penSet) {
                    canvas.SetPen(kRefinedCurvePen);
                    penSet = true;
                }
                const int ax = Pixel(a.x), ay = Pixel(a.y), bx = Pixel(b.x), by = Pixel(b.y);
                if (!down || ax != lastX || ay != lastY)
                    canvas.MoveTo(ax, ay);
                canvas.LineTo(bx, by);
                down = true;
                lastX = bx;
                lastY = by;
            } else {
                down = false;
            }
        }
        previous = current;
        havePrevious = true;
    }
    if (penSet)
        canvas.SetPen(oldPen);
}

} // namespace quadrix
