// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/refinedoverlay.h"

#include "calc/loopform.h"

#include <algorithm>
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

// Lays dashes along a polyline given segment by segment: the pattern goes on
// across the joints of connected segments and starts afresh after a break.
// Selects the curve's pen at the first dash and the old pen again at the end.
class Dasher {
public:
    explicit Dasher(GraphCanvas &canvas) : m_canvas(canvas), m_oldPen(canvas.Pen()) {}
    ~Dasher()
    {
        if (m_penSet)
            m_canvas.SetPen(m_oldPen);
    }
    Dasher(const Dasher &) = delete;
    Dasher &operator=(const Dasher &) = delete;

    void Segment(Point a, Point b)
    {
        if (m_connected && (a.x != m_end.x || a.y != m_end.y))
            Break();
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        double t = 0.0;
        while (t < length) {
            const bool on = m_phase < kRefinedDash;
            const double step = std::min(length - t, (on ? kRefinedDash : kRefinedDash + kRefinedGap) - m_phase);
            if (on) {
                const double t1 = t + step;
                Draw({a.x + (b.x - a.x) * t / length, a.y + (b.y - a.y) * t / length},
                     {a.x + (b.x - a.x) * t1 / length, a.y + (b.y - a.y) * t1 / length});
            } else {
                m_down = false;
            }
            t += step;
            m_phase += step;
            if (m_phase >= kRefinedDash + kRefinedGap)
                m_phase = 0.0;
        }
        m_connected = true;
        m_end = b;
    }

    void Break()
    {
        m_connected = false;
        m_down = false;
        m_phase = 0.0;
    }

private:
    void Draw(Point from, Point to)
    {
        const int fx = Pixel(from.x), fy = Pixel(from.y), tx = Pixel(to.x), ty = Pixel(to.y);
        if (!m_down) {
            if (fx == tx && fy == ty)
                return; // nothing to see yet
            if (!m_penSet) {
                m_canvas.SetPen(kRefinedCurvePen);
                m_penSet = true;
            }
            m_canvas.MoveTo(fx, fy);
            m_down = true;
        } else if (tx == m_x && ty == m_y) {
            return;
        }
        m_canvas.LineTo(tx, ty);
        m_x = tx;
        m_y = ty;
    }

    GraphCanvas &m_canvas;
    GraphPen m_oldPen;
    bool m_penSet = false;
    bool m_connected = false; // the next segment may go on from m_end
    Point m_end{};
    bool m_down = false;      // inside a dash that has been started
    int m_x = 0, m_y = 0;     // where the dash has got to
    double m_phase = 0.0;     // position in the dash-and-gap period
};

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

    Dasher dasher(canvas);
    Point previous{};
    bool havePrevious = false;
    for (const CurveSample &sample : samples) {
        Point current{};
        if (!map(sample, &current)) {
            havePrevious = false;
            dasher.Break();
            continue;
        }
        if (havePrevious) {
            Point a = previous;
            Point b = current;
            if (Clip(a, b, P))
                dasher.Segment(a, b);
            else
                dasher.Break();
        }
        previous = current;
        havePrevious = true;
    }
}

} // namespace quadrix
