// SPDX-License-Identifier: GPL-3.0-or-later
// Touchstone files of tanks of known L, C and R, written in any of the
// formats a vector network analyser may use, for the reader's and the
// resonance finder's tests.
#pragma once

#include <charconv>
#include <cmath>
#include <complex>
#include <string>

namespace quadrix::test {

// A tank: a series R-L-C, or a coil of inductance L and loss R in parallel
// with C (a loop and its tuning capacitor, seen across the capacitor).
struct Tank {
    bool parallel = true;
    double inductanceH = 10e-6;
    double capacitanceF = 100e-12;
    double resistanceOhm = 1;

    double ResonanceHz() const { return 1 / (2 * M_PI * std::sqrt(inductanceH * capacitanceF)); }
    double Q() const { return 2 * M_PI * ResonanceHz() * inductanceH / resistanceOhm; }
    std::complex<double> Impedance(double f) const
    {
        const double w = 2 * M_PI * f;
        const std::complex<double> coil(resistanceOhm, w * inductanceH);
        const std::complex<double> cap(0, -1 / (w * capacitanceF));
        return parallel ? coil * cap / (coil + cap) : coil + cap;
    }
};

struct FileFormat {
    const char *unit = "MHZ";   // HZ, KHZ, MHZ, GHZ
    char parameter = 'S';       // S, Y, Z
    const char *format = "RI";  // MA, DB, RI
    int version = 1;            // 1 or 2
    double referenceOhm = 50;
};

inline std::string Number(double x)
{
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, x);
    return std::string(buffer, r.ptr);
}

// `count` frequencies evenly from `fromHz` to `toHz`, with comments in the
// places files have them.
inline std::string TankFile(const Tank &tank, const FileFormat &ff, double fromHz, double toHz, int count)
{
    const std::string unit = ff.unit;
    const double scale = unit == "HZ" ? 1 : unit == "KHZ" ? 1e3 : unit == "MHZ" ? 1e6 : 1e9;
    std::string text = "! A tank written by the tests\n";
    if (ff.version == 2)
        text += "[Version] 2.0\n";
    text += std::string("# ") + ff.unit + " " + ff.parameter + " " + ff.format + " R " + Number(ff.referenceOhm) +
            " ! the option line\n";
    if (ff.version == 2) {
        text += "[Number of Ports] 1\n[Number of Frequencies] " + std::to_string(count) + "\n";
        text += "[Reference] " + Number(ff.referenceOhm) + "\n[Network Data]\n";
    }
    text += "! freq value value\n";
    const std::string format = ff.format;
    for (int i = 0; i < count; ++i) {
        const double f = fromHz + (toHz - fromHz) * i / (count - 1);
        const std::complex<double> z = tank.Impedance(f);
        std::complex<double> v;
        // Version 1 normalises Z and Y to the reference resistance.
        const double norm = ff.version == 1 ? ff.referenceOhm : 1.0;
        if (ff.parameter == 'S')
            v = (z - ff.referenceOhm) / (z + ff.referenceOhm);
        else if (ff.parameter == 'Z')
            v = z / norm;
        else
            v = (1.0 / z) * norm;
        double a = v.real(), b = v.imag();
        if (format == "MA" || format == "DB") {
            a = std::abs(v);
            b = std::arg(v) * 180 / M_PI;
            if (format == "DB")
                a = 20 * std::log10(a);
        }
        text += Number(f / scale) + " " + Number(a) + "\t" + Number(b) + "\n";
    }
    if (ff.version == 2)
        text += "[End]\n";
    return text;
}

} // namespace quadrix::test
