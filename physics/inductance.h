// SPDX-License-Identifier: GPL-3.0-or-later
// Inductance of a winding of straight round wires by partial inductances:
// every pair of straight pieces contributes its mutual partial inductance,
// the loop's inductance is the sum over all pairs (A. E. Ruehli, "Inductance
// calculations in a complex integrated circuit environment", IBM J. Res. Dev.
// 16 (1972) 470–481; E. B. Rosa, "The self and mutual inductances of linear
// conductors", Bull. Bur. Standards 4 (1908) 301–344; F. W. Grover,
// "Inductance Calculations", 1946).
#pragma once

#include "vec3.h"

#include <vector>

namespace quadrix::physics {

// The geometric mean distance of a round wire's section from itself: r·e^−1/4
// with the current spread evenly (low frequency), r with all of it on the
// surface (high frequency).
double LowFrequencyGmd(double radius);
inline double HighFrequencyGmd(double radius) { return radius; }

// Mutual partial inductance (H) of two parallel filaments at the
// perpendicular distance d: the first runs from 0 to length1 along their
// common direction, the second from from2 to to2 (to2 > from2). Closed form of
// the Neumann integral (Grover; Ruehli). With d the geometric mean distance
// of a section and the same span it is the partial self-inductance.
double ParallelMutualH(double length1, double from2, double to2, double d);

// The Neumann integral μ0/4π·∫∫ dl·dm / R of two straight pieces by
// Gauss–Legendre quadrature, the pieces split until each pair of parts is
// well separated. Used for pieces that are not parallel; distances are never
// taken below `floor` (a touching corner). Bounded cost: at most 48 halvings
// deep and 4096 applications of an 8 × 8-point rule, whatever the pieces;
// *error, when given, receives the estimated absolute error (H) of what
// those bounds left unresolved (0 when none).
double NeumannMutualH(const Piece &p, const Piece &q, double floor, double *error = nullptr);

// Mutual partial inductance of any two pieces: the closed form when they are
// parallel (collinear parts of one wire at the distance gmd), the quadrature
// otherwise. Signed: negative when the currents run against each other.
double PieceMutualH(const Piece &p, const Piece &q, double gmd, double *error = nullptr);

struct PartialInductanceSums {
    // Per piece: the sum of its mutual partial inductances with every piece
    // (itself included), the piece's share of the flux; low and high frequency.
    std::vector<double> fluxLf, fluxHf;
    double totalLf = 0, totalHf = 0;  // the loop's inductance, H
    double errorEstimate = 0;         // the quadratures' estimated error in it, H
};

// Sums the partial inductances of a closed loop of pieces of one wire radius.
// With repeats (a helix's turns) the pairs among them are computed once for
// each distance in repeats: the same sums to rounding, at a fraction of the
// cost for many turns.
PartialInductanceSums SumPartialInductances(const std::vector<Piece> &pieces, double radius,
                                            const PieceRepeats &repeats = {});

} // namespace quadrix::physics
