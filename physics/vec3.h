// SPDX-License-Identifier: GPL-3.0-or-later
// Small vector helpers and the straight wire pieces the models work on.
#pragma once

#include "refined.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace quadrix::physics {

inline Point3 operator+(const Point3 &a, const Point3 &b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Point3 operator-(const Point3 &a, const Point3 &b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Point3 operator*(double k, const Point3 &a) { return {k * a.x, k * a.y, k * a.z}; }
inline double Dot(const Point3 &a, const Point3 &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Point3 Cross(const Point3 &a, const Point3 &b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double Norm(const Point3 &a) { return std::sqrt(Dot(a, a)); }

// A straight piece of round wire from a to b. Pieces of the same straight
// wire share its number (`wire`), so that the models know which pieces are
// collinear parts of one conductor.
struct Piece {
    Point3 a, b;
    int wire = 0;
    double Length() const { return Norm(b - a); }
    Point3 Direction() const { return (1.0 / Length()) * (b - a); }
    Point3 Centre() const { return 0.5 * (a + b); }
};

// Pieces 0 to count·perRepeat − 1 of a list are `count` repeats of the first
// perRepeat pieces, each the one before it moved by the same shift (the turns
// of a helix). A pair's coefficient then depends only on the two pieces'
// places in their repeats and on how many repeats lie between them, so the
// models compute it once for each such distance instead of once for each pair.
// count 0: no repeats known.
struct PieceRepeats {
    size_t count = 0, perRepeat = 0;
    size_t Pieces() const { return count * perRepeat; }
};

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kMu0 = 4e-7 * kPi;              // H/m (the classical value; 1.3e-10 from CODATA 2018)
inline constexpr double kLightSpeed = 299792458.0;      // m/s
inline constexpr double kEpsilon0 = 1.0 / (kMu0 * kLightSpeed * kLightSpeed); // F/m
inline constexpr double kCopperResistivity = 1.7241e-8; // Ω·m, annealed copper, 100 % IACS

} // namespace quadrix::physics
