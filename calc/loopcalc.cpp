// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopcalc.h"

#include <cmath>

namespace quadrix {

using namespace constants;

namespace {

// A result is written only when it can be shown; anything else empties the
// field, like every result that cannot be computed.
void WriteResult(LoopForm &form, int id, double value)
{
    // Infinity and NaN both go to Clear, so a division by zero earlier shows as an empty field and
    // not as a number.
    if (std::isfinite(value))
        form.SetNumber(id, value);
    else
        form.Clear(id);
}

// The field numbers of one end of the tuning range. The same code serves both ends by picking one
// of the two sets.
struct RangeEnd {
    int capacitance;
    int frequency;
    int wavelength;
    int q;
    int frequencyReal;
    int wavelengthReal;
    int qReal;
    int totalCapacitance;
};

const RangeEnd &EndOf(bool lowest)
{
    static const RangeEnd low{IDC_CMAX, IDC_FMIN, IDC_WLMIN, IDC_QMIN,
                              IDC_FMIN_REAL, IDC_WLMIN_REAL, IDC_QMIN_REAL, IDC_CMAX_TOTAL};
    static const RangeEnd high{IDC_CMIN, IDC_FMAX, IDC_WLMAX, IDC_QMAX,
                               IDC_FMAX_REAL, IDC_WLMAX_REAL, IDC_QMAX_REAL, IDC_CMIN_TOTAL};
    // The low end reads IDC_CMAX, since the larger capacitance resonates lower.
    return lowest ? low : high;
}

} // namespace

double CalcInductance(LoopForm &form)
{
    // Turns are taken as a double from here on: n × n, n + 1 and n − 1 stay
    // exact and cannot overflow for any whole number the field can hold.
    const double n = form.GetInt(IDC_TURNS);
    const double a = form.GetNumber(IDC_EDGE);
    const double s = form.GetNumber(IDC_SPACING);
    const double d = form.GetNumber(IDC_WIRE_DIAMETER);
    const double area = (d * (d * kPi)) * 0.25;

    // The negated test also sends NaN inputs to the clearing branch, because every comparison with
    // NaN is false.
    if (!(n >= 1 && a > 0 && s > 0 && area > 0)) {
        form.Clear(IDC_INDUCTANCE);
        form.Clear(IDC_WIRE_LENGTH);
        form.Clear(IDC_WINDING_WIDTH);
        form.Clear(IDC_WINDING_CAP);
        form.Clear(IDC_WINDING_RES);
        return 0.0;
    }

    // b counts the n − 1 gaps between turns, so the example's 7 turns at spacing 5 give b = 5 × 6
    // / 10 = 3. One turn passes the guard with b = 0. The log argument and D4 / b then become
    // infinite, and WriteResult empties the inductance and winding capacitance, while wire length
    // and resistance are still written.
    const double b = s * (n - 1) / 10.0;
    const double p = a * 4.0;
    const double length = n * p;
    const double D = p / kPi;

    const double logArgument = (n * (a * 1.4142)) / ((n + 1) * b);
    const double lastTerm = (((n + 1) * 0.3333) * b) / (n * a);
    const double bracket = (std::log(logArgument) + 0.37942) + lastTerm;
    const double factor = ((0.008 * n) * n) * a;
    const double L = factor * bracket;

    WriteResult(form, IDC_INDUCTANCE, L);
    WriteResult(form, IDC_WIRE_LENGTH, length / 100.0);
    WriteResult(form, IDC_WINDING_WIDTH, b);
    const double D4 = ((D * D) * D) * D;
    const double Cw = std::pow(D4 / b, 0.3333333333333333) * 0.39685;
    WriteResult(form, IDC_WINDING_CAP, Cw);
    // With the example, p = 304 and length = 2128, shown as 21.28. The area is about 0.19635, so R
    // = 2128 × 0.0177 / 19.635 ≈ 1.918.
    const double R = (length * 0.0177) / (area * 100.0);
    WriteResult(form, IDC_WINDING_RES, R);
    return L;
}

double QualityFactor(const LoopForm &form, double frequencyHz)
{
    const double L = form.GetNumber(IDC_INDUCTANCE) / 1e6;
    const double R = form.GetNumber(IDC_WINDING_RES);
    // A field that is not positive gives Q = 0 rather than a division by zero. L is turned from µH
    // into H.
    if (R <= 0 || L <= 0)
        return 0.0;
    return (frequencyHz * kTwoPi * L) / R;
}

double FrequencyForCapacitance(const LoopForm &form, double capacitanceF)
{
    const double L = form.GetNumber(IDC_INDUCTANCE) / 1e6;
    if (capacitanceF <= 0 || L <= 0)
        return 0.0;
    return 1.0 / (std::sqrt(L * capacitanceF) * kTwoPi);
}

double CalcFrequency(LoopForm &form, bool lowest)
{
    const RangeEnd &end = EndOf(lowest);
    // It reads the inductance and winding capacitance as CalcInductance left them, so its results
    // follow whatever those fields hold when it runs.
    const double L = form.GetNumber(IDC_INDUCTANCE);
    const double Cw = form.GetNumber(IDC_WINDING_CAP);
    const double C = form.GetNumber(end.capacitance);
    const double total = C + Cw;
    const double L_H = L / 1e6;
    const double Cw_F = Cw / 1e12;
    const double C_F = C / 1e12;

    // Only L and the tuning capacitance are guarded. The winding capacitance is added as read.
    if (!(L_H > 0 && C_F > 0)) {
        form.Clear(end.frequency);
        form.Clear(end.wavelength);
        form.Clear(end.frequencyReal);
        form.Clear(end.q);
        form.Clear(end.wavelengthReal);
        form.Clear(end.qReal);
        form.Clear(end.totalCapacitance);
        return 0.0;
    }

    // The theoretical f uses the tuning capacitor alone. The real values below add the winding
    // capacitance, so fr ≤ f whenever Cw ≥ 0. Frequencies are written in kHz, and wavelengths in
    // metres as c / f.
    const double f = 1.0 / (std::sqrt(L_H * C_F) * kTwoPi);
    const double q = QualityFactor(form, f);
    WriteResult(form, end.frequency, f / 1000.0);
    WriteResult(form, end.wavelength, kLightSpeed / f);
    WriteResult(form, end.q, q);

    const double fr = 1.0 / (std::sqrt((C_F + Cw_F) * L_H) * kTwoPi);
    const double wr = kLightSpeed / fr;
    const double qr = QualityFactor(form, fr);
    WriteResult(form, end.frequencyReal, fr / 1000.0);
    WriteResult(form, end.wavelengthReal, wr);
    WriteResult(form, end.qReal, qr);

    WriteResult(form, end.totalCapacitance, total);
    return fr;
}

double CapacitanceForFrequency(LoopForm &form, bool lowest)
{
    const RangeEnd &end = EndOf(lowest);
    const double L = form.GetNumber(IDC_INDUCTANCE) / 1e6;
    const double f = form.GetNumber(end.frequency) * 1000.0;
    if (!(f > 0 && L > 0)) {
        form.Clear(end.capacitance);
        return 0.0;
    }
    // C = 1 / (4π² f² L) in farads, times 1e12 for pF. f is taken from the kHz field.
    const double C = 1e12 / (((f * kFourPiSquared) * f) * L);
    WriteResult(form, end.capacitance, C);
    return C;
}

double InductanceForFrequency(LoopForm &form)
{
    const double C = form.GetNumber(IDC_CMAX) / 1e12;
    const double f = form.GetNumber(IDC_FMIN) * 1000.0;
    if (!(f > 0 && C > 0)) {
        form.Clear(IDC_INDUCTANCE);
        return 0.0;
    }
    // The same relation is solved for L, then multiplied by 1e6 to give µH.
    const double L = 1e6 / (((f * kFourPiSquared) * f) * C);
    WriteResult(form, IDC_INDUCTANCE, L);
    return L;
}

void OnFrequencyChanged(LoopForm &form, bool lowest)
{
    const RangeEnd &end = EndOf(lowest);
    // The program's own writes also raise change notifications. The focus test keeps them from
    // chaining, so the frequency written by OnWavelengthChanged does not rewrite the wavelength.
    if (!form.HasFocus(end.frequency))
        return;
    const double x = form.GetNumber(end.frequency);
    // x is in kHz, so c in km/s over x gives metres: 1000 kHz gives 299.7925 m.
    if (x > 0)
        WriteResult(form, end.wavelength, kLightSpeedKm / x);
    else
        form.Clear(end.wavelength);
    WriteResult(form, end.q, QualityFactor(form, x * 1000.0));
}

void OnWavelengthChanged(LoopForm &form, bool lowest)
{
    const RangeEnd &end = EndOf(lowest);
    if (!form.HasFocus(end.wavelength))
        return;
    const double w = form.GetNumber(end.wavelength);
    // e stays 0 for a wavelength that is not positive, so Q is then written as 0 rather than
    // cleared.
    double e = 0.0;
    if (w > 0) {
        e = kLightSpeedKm / w;
        WriteResult(form, end.frequency, e);
    } else {
        form.Clear(end.frequency);
    }
    WriteResult(form, end.q, QualityFactor(form, e * 1000.0));
}

void FillExampleInputs(LoopForm &form)
{
    form.SetText(IDC_TURNS, "7");
    form.SetText(IDC_EDGE, "76");
    form.SetText(IDC_SPACING, "5");
    form.SetText(IDC_WIRE_DIAMETER, "0.5");
    form.SetText(IDC_CMAX, "360");
    form.SetText(IDC_CMIN, "10");
}

void OnFieldChanged(LoopForm &form, int id)
{
    switch (id) {
    case IDC_FMIN:
        OnFrequencyChanged(form, true);
        break;
    case IDC_WLMIN:
        OnWavelengthChanged(form, true);
        break;
    case IDC_FMAX:
        OnFrequencyChanged(form, false);
        break;
    case IDC_WLMAX:
        OnWavelengthChanged(form, false);
        break;
    default:
        // A changed inductance (or any other field) updates nothing else.
        break;
    }
}

} // namespace quadrix
