// SPDX-License-Identifier: GPL-3.0-or-later
// Partial-inductance sums against Grover's closed forms ("Inductance
// Calculations", 1946): a square of round wire, two coaxial squares, two
// filaments meeting at a point; the quadrature against the parallel closed
// form.
#include "physics/inductance.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quadrix::physics {
namespace {

constexpr double kMu0 = 4e-7 * 3.141592653589793;

// Mutual inductance of two equal parallel filaments of length l, side by side
// at the distance d (Grover).
double EqualParallel(double l, double d) { return kMu0 / (2 * kPi) * (l * std::asinh(l / d) - std::hypot(l, d) + d); }

// A square of side a, wire of geometric mean distance g: four sides, the
// opposite ones against each other, the neighbours perpendicular.
double GroverSquare(double a, double g) { return 4 * EqualParallel(a, g) - 4 * EqualParallel(a, a); }

// Two coaxial squares of side a, h apart.
double GroverCoaxialSquares(double a, double h)
{
    return 2 * kMu0 / kPi *
           (a * std::asinh(a / h) - a * std::asinh(a / std::hypot(a, h)) + h - 2 * std::hypot(a, h) +
            std::sqrt(2 * a * a + h * h));
}

// Rotates a point about the axis (1, 2, 3)/√14 by 0.7 rad, then shifts it:
// no side of a square lies along an axis any more.
Point3 Move(Point3 p)
{
    const Point3 k = (1 / std::sqrt(14.0)) * Point3{1, 2, 3};
    const double c = std::cos(0.7), s = std::sin(0.7);
    const Point3 r = c * p + s * Cross(k, p) + (Dot(k, p) * (1 - c)) * k;
    return r + Point3{0.3, -0.2, 1.1};
}

void AddSquare(std::vector<Piece> *pieces, double a, double z, int perSide, bool moved, int firstWire)
{
    const Point3 c[5] = {{0, 0, z}, {a, 0, z}, {a, a, z}, {0, a, z}, {0, 0, z}};
    for (int side = 0; side < 4; ++side)
        for (int p = 0; p < perSide; ++p) {
            Point3 from = c[side] + (double(p) / perSide) * (c[side + 1] - c[side]);
            Point3 to = c[side] + (double(p + 1) / perSide) * (c[side + 1] - c[side]);
            if (moved) {
                from = Move(from);
                to = Move(to);
            }
            pieces->push_back({from, to, firstWire + side});
        }
}

struct SquareCase {
    double edge, radius;
    int perSide;
    bool moved;
};

class SquareTest : public ::testing::TestWithParam<SquareCase> {};

TEST_P(SquareTest, OneSquareMatchesGrover)
{
    const SquareCase c = GetParam();
    std::vector<Piece> pieces;
    AddSquare(&pieces, c.edge, 0, c.perSide, c.moved, 0);
    const PartialInductanceSums s = SumPartialInductances(pieces, c.radius);
    EXPECT_NEAR(s.totalLf / GroverSquare(c.edge, c.radius * std::exp(-0.25)), 1, 1e-6);
    EXPECT_NEAR(s.totalHf / GroverSquare(c.edge, c.radius), 1, 1e-6);
}

TEST_P(SquareTest, TwoCoaxialSquaresMatchGrover)
{
    const SquareCase c = GetParam();
    for (double h : {0.002, 0.05, 0.7, 3.0}) {
        std::vector<Piece> both;
        AddSquare(&both, c.edge, 0, c.perSide, c.moved, 0);
        AddSquare(&both, c.edge, h, c.perSide, c.moved, 4);
        // The second square is the first moved along the axis: the same sums
        // with the pairs computed once per distance in squares.
        for (const PieceRepeats repeats : {PieceRepeats{}, PieceRepeats{2, 4 * size_t(c.perSide)}}) {
            const PartialInductanceSums s = SumPartialInductances(both, c.radius, repeats);
            // In series: L1 + L2 + 2M.
            const double mutual = (s.totalHf - 2 * GroverSquare(c.edge, c.radius)) / 2;
            EXPECT_NEAR(mutual / GroverCoaxialSquares(c.edge, h), 1, 1e-6) << "h = " << h;
        }
    }
}

TEST(Sums, RepeatsGiveEachPieceTheSameFlux)
{
    // A square helix of five turns (each side rising, so that the turns'
    // sides are not parallel to their neighbours') closed by a wire back
    // down: every piece's flux, and the error estimate, as from all pairs.
    const int turns = 5, perSide = 3;
    const double a = 0.2, pitch = 0.01;
    const Point3 corner[4] = {{0, 0, 0}, {a, 0, 0}, {a, a, 0}, {0, a, 0}};
    std::vector<Piece> pieces;
    for (int side = 0; side < 4 * turns; ++side) {
        Point3 from = corner[side % 4], to = corner[(side + 1) % 4];
        from.z = side * pitch / 4;
        to.z = (side + 1) * pitch / 4;
        const Point3 step = (1.0 / perSide) * (to - from);
        for (int p = 0; p < perSide; ++p)
            pieces.push_back({from + double(p) * step, from + double(p + 1) * step, side});
    }
    pieces.push_back({{0, 0, turns * pitch}, {0, 0, 0}, 4 * turns});
    const PartialInductanceSums all = SumPartialInductances(pieces, 0.0005);
    const PartialInductanceSums once = SumPartialInductances(pieces, 0.0005, {turns, 4 * perSide});
    EXPECT_NEAR(once.totalHf / all.totalHf, 1, 1e-12);
    EXPECT_NEAR(once.totalLf / all.totalLf, 1, 1e-12);
    EXPECT_NEAR(once.errorEstimate, all.errorEstimate, 1e-6 * all.errorEstimate + 1e-30);
    for (size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_NEAR(once.fluxHf[i], all.fluxHf[i], 1e-12 * all.totalHf) << i;
        EXPECT_NEAR(once.fluxLf[i], all.fluxLf[i], 1e-12 * all.totalLf) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Grover, SquareTest,
                         ::testing::Values(SquareCase{0.76, 0.00025, 1, false}, SquareCase{0.76, 0.00025, 7, false},
                                           SquareCase{0.3, 0.0015, 3, true}, SquareCase{2.0, 0.0001, 5, true}));

TEST(Neumann, QuadratureMatchesParallelClosedForm)
{
    // Parallel pieces forced through the quadrature: the distance runs from
    // touching (1 % of the length) to far away, with offsets along them.
    for (double d : {0.01, 0.1, 0.5, 2.0, 20.0})
        for (double shift : {0.0, 0.4, 1.5}) {
            const Piece p{{0, 0, 0}, {1, 0, 0}, 0};
            const Piece q{{shift, d, 0}, {shift + 0.6, d, 0}, 1};
            const double exact = ParallelMutualH(1, shift, shift + 0.6, d);
            EXPECT_NEAR(NeumannMutualH(p, q, 1e-9) / exact, 1, 1e-8) << "d = " << d << ", shift = " << shift;
        }
}

TEST(Neumann, FilamentsMeetingAtAPointMatchGrover)
{
    // Two filaments from one point at the angle ε, currents away from it:
    // M = (μ0/2π)·cos ε·[l·atanh(m/(l + R)) + m·atanh(l/(m + R))], R the
    // distance of the far ends.
    for (double degrees : {20.0, 60.0, 89.0, 135.0}) {
        const double eps = degrees * kPi / 180, l = 1.0, m = 0.7;
        const Piece p{{0, 0, 0}, {l, 0, 0}, 0};
        const Piece q{{0, 0, 0}, {m * std::cos(eps), m * std::sin(eps), 0}, 1};
        const double R = std::sqrt(l * l + m * m - 2 * l * m * std::cos(eps));
        const double grover =
            kMu0 / (2 * kPi) * std::cos(eps) * (l * std::atanh(m / (l + R)) + m * std::atanh(l / (m + R)));
        EXPECT_NEAR(NeumannMutualH(p, q, 1e-12) / grover, 1, 1e-5) << degrees << " degrees";
    }
}

// Two pieces meeting at a hair's angle with no distance floor: the
// quadrature would split without end; it stops at its bounds and says how
// much it left unresolved.
TEST(Neumann, BoundedCostWithAnErrorEstimate)
{
    const Piece p{{0, 0, 0}, {1, 0, 0}, 0};
    const Piece q{{0, 0, 0}, {1, 1e-12, 0}, 1};
    double error = -1;
    const double m = NeumannMutualH(p, q, 1e-300, &error);
    EXPECT_TRUE(std::isfinite(m));
    EXPECT_GT(error, 0);
    // A well separated pair is resolved: no error left.
    const Piece far{{0, 1, 0}, {1, 2, 0}, 2};
    NeumannMutualH(p, far, 1e-9, &error);
    EXPECT_EQ(error, 0);
}

TEST(Neumann, PieceMutualSignFollowsTheCurrents)
{
    const Piece p{{0, 0, 0}, {1, 0, 0}, 0};
    const Piece along{{0, 0.1, 0}, {1, 0.1, 0}, 1};
    const Piece against{{1, 0.1, 0}, {0, 0.1, 0}, 1};
    EXPECT_GT(PieceMutualH(p, along, 1e-4), 0);
    EXPECT_DOUBLE_EQ(PieceMutualH(p, against, 1e-4), -PieceMutualH(p, along, 1e-4));
}

} // namespace
} // namespace quadrix::physics
