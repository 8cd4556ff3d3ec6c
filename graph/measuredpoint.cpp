// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/measuredpoint.h"

#include "calc/loopform.h"

#include <cmath>

namespace quadrix {

bool DrawMeasuredPoint(const LoopForm &form, GraphCanvas &canvas, const GraphRect &P, double capacitanceF,
                       double frequencyHz)
{
    // The fields hold picofarads and kilohertz. They are turned into farads and hertz to match the
    // arguments.
    const double cmax = form.GetNumber(IDC_CMAX) / 1e12;
    const double cmin = form.GetNumber(IDC_CMIN) / 1e12;
    const double fmin = form.GetNumber(IDC_FMIN) * 1000;
    const double fmax = form.GetNumber(IDC_FMAX) * 1000;
    // The negated test also rejects NaN fields.
    if (!(cmin > 0 && cmax > 0 && fmin > 0 && fmax > 0 && cmax != cmin && fmin != fmax))
        return false;
    if (!std::isfinite(capacitanceF) || !std::isfinite(frequencyHz))
        return false;
    // The picture's own mapping, as the refined curve takes it.
    const double kx = (static_cast<double>(P.right) - P.left) / (cmax - cmin);
    const double ky = (static_cast<double>(P.bottom) - P.top) / (fmax - fmin);
    // Each product is truncated before the subtraction, as the refined curve does. So 10.2 and 3.7
    // give 10 - 3 = 7 pixels, where truncating the difference 6.5 would give 6.
    const double x = P.left + (std::trunc(kx * capacitanceF) - std::trunc(kx * cmin));
    const double y = P.bottom - (std::trunc(ky * frequencyHz) - std::trunc(ky * fmin));
    // Only a point inside the plot (and so well inside int) is drawn.
    if (!(x >= P.left && x <= P.right && y >= P.top && y <= P.bottom))
        return false;
    // The bounds check above keeps x and y within the plot's int coordinates, so the conversions
    // keep the exact pixel.
    const int cx = static_cast<int>(x);
    const int cy = static_cast<int>(y);
    const GraphPen old = canvas.Pen();
    canvas.SetPen(kMeasuredPointPen);
    canvas.MoveTo(cx - kMeasuredPointArm, cy - kMeasuredPointArm);
    // Each stroke ends one pixel past its arm because the end pixel of a line is not drawn under
    // QtCanvas's flat cap.
    canvas.LineTo(cx + kMeasuredPointArm + 1, cy + kMeasuredPointArm + 1);
    canvas.MoveTo(cx - kMeasuredPointArm, cy + kMeasuredPointArm);
    canvas.LineTo(cx + kMeasuredPointArm + 1, cy - kMeasuredPointArm - 1);
    // The caller's pen is put back, so later lines keep their own style.
    canvas.SetPen(old);
    return true;
}

} // namespace quadrix
