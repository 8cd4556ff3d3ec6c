// SPDX-License-Identifier: GPL-3.0-or-later
#include "graph/readout.h"

#include "calc/loopform.h"
#include "calc/numbers.h"

namespace quadrix {

// Inverts the plot's linear axes: each value is the low end plus the pixel offset divided by
// pixels per unit. With W = 500 and C from 10 to 510 pF, kx = 500 / 5e-10 = 1e12, so px = 100
// gives (1e-11 + 1e-10) * 1e12 = 110 pF.
std::string ComposeReadout(const LoopForm &form, int marginX, int marginY, int x, int y, const GraphRect &P)
{
    // In double precision from the start: no int arithmetic can overflow.
    const double px = static_cast<double>(x) - marginX;
    const double py = static_cast<double>(y) - marginY;
    const double H = static_cast<double>(P.bottom) - P.top;
    const double W = static_cast<double>(P.right) - P.left;
    // Pixels above the plot's bottom edge, since y grows downwards while frequency and Q grow
    // upwards.
    const double up = H - py;

    const double cmax = form.GetNumber(IDC_CMAX) / 1e12;
    const double cmin = form.GetNumber(IDC_CMIN) / 1e12;
    const double fmin = form.GetNumber(IDC_FMIN) * 1000;
    const double fmax = form.GetNumber(IDC_FMAX) * 1000;
    const double qmin = form.GetNumber(IDC_QMIN);
    const double qmax = form.GetNumber(IDC_QMAX);

    // Either pair of equal ends would make its scale divide by zero.
    if (fmax == fmin || cmax == cmin)
        return {};

    const double kx = W / (cmax - cmin);
    const double cr = (cmin + px / kx) * 1e12;
    const double ky = H / (fmax - fmin);
    const double fr = (fmin + up / ky) / 1000;
    double qr = qmin;
    // Equal Q ends only pin Q at qmin; C and F are still shown.
    if (qmax != qmin) {
        const double kq = H / (qmax - qmin);
        qr = qmin + up / kq;
    }
    return "C  = " + FormatFixed(cr, 3) + " [pF]\nF  = " + FormatFixed(fr, 3) + " [KHz]\nQ  = " +
           FormatFixed(qr, 3);
}

} // namespace quadrix
