// SPDX-License-Identifier: GPL-3.0-or-later
// The field the rest of a square loop applies to the turns of one side: the
// other three sides (strongest near the corners) and what the side's own
// finite length takes from the infinite row the cross-section assumes.
#pragma once

#include "wirerow.h"

#include <vector>

namespace quadrix::physics
{

// A point along the side with its share of the side's length (the shares of
// all points sum to 1) and the field there at each wire of the row.
struct SidePoint {
    double weight = 0;
    double fromCornerM = 0;
    RowModel::AppliedField field;
};

// The field per ampere at the wires of one side of N flat square turns of
// the given edge whose centres lie rowSpacingM apart along the loop's axis
// (the row's x; the side's current runs along z, y points to the loop's
// middle), at quadrature points along half the side (the other half is its
// mirror and loses alike): Biot–Savart of every straight side of every turn
// as a filament on its centre line, minus the infinite lines the row's own
// solution already holds. Left out: the wire's own turn at its own corners
// (the bend of one wire, which the loss of a single turn leaves out too) and
// the helix's pitch (the turns taken flat, so that the field is symmetric
// about the winding's middle). Composite Gauss–Legendre, pointsPerInterval
// points on intervals that shrink fourfold towards the corner down to the
// spacing, where the field changes fastest.
std::vector<SidePoint> SideField(int turns, double edgeM, double rowSpacingM, int pointsPerInterval = 2);

// The side's proximity factor with the rest of the loop's field: the row's
// loss at each point (RowModel's applied-field solution, every wire carrying
// the same current) averaged over the wires and along the side.
double SideProximityFactor(const RowModel &row, const std::vector<SidePoint> &points, double frequencyHz,
                           double resistivity);

} // namespace quadrix::physics
