// SPDX-License-Identifier: GPL-3.0-or-later
// The method of moments for charges against closed forms: a thin ring and a
// two-wire line.
#include "physics/capacitance.h"
#include "physics/wirerow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace quadrix::physics {
namespace {

TEST(Charges, ThinRingMatchesItsClosedForm)
{
    // A ring of radius b of wire of radius r ≪ b: C = 4π² ε0 b / ln(8b/r).
    for (double r : {0.0005, 0.005}) {
        const double b = 0.5;
        const int n = 240;
        std::vector<Piece> pieces;
        for (int i = 0; i < n; ++i) {
            const double t0 = 2 * kPi * i / n, t1 = 2 * kPi * (i + 1) / n;
            pieces.push_back({{b * std::cos(t0), b * std::sin(t0), 0}, {b * std::cos(t1), b * std::sin(t1), 0}, i});
        }
        ChargeSolver solver(pieces, r);
        std::vector<double> q;
        ASSERT_TRUE(solver.Solve(std::vector<double>(n, 1.0), &q));
        double total = 0;
        for (double x : q)
            total += x;
        const double expected = 4 * kPi * kPi * kEpsilon0 * b / std::log(8 * b / r);
        EXPECT_NEAR(total / expected, 1, 0.005) << "r = " << r;
    }
}

TEST(Charges, CloseTwoWireLineNeedsTheRowCorrection)
{
    // Two straight wires 2 m long, 1.5 diameters apart, at ±0.5 V: in the
    // middle the charge per metre is that of the infinite line,
    // π ε0 / acosh(s/d) per volt. The thin-wire coefficients alone are 14 %
    // off at this spacing; with the exact row correction the error is that
    // of the discretisation.
    const double r = 0.0005, D = 3 * r, length = 2;
    const int n = 40;
    std::vector<Piece> pieces;
    for (int w = 0; w < 2; ++w)
        for (int i = 0; i < n; ++i)
            pieces.push_back({{length * i / n, w * D, 0}, {length * (i + 1) / n, w * D, 0}, w});
    std::vector<double> potentials(2 * n, 0.5);
    for (int i = n; i < 2 * n; ++i)
        potentials[i] = -0.5;
    const double expected = kPi * kEpsilon0 / std::acosh(D / (2 * r));
    const double middlePiece = length / n;

    ChargeSolver thin(pieces, r);
    std::vector<double> q;
    ASSERT_TRUE(thin.Solve(potentials, &q));
    EXPECT_GT(std::fabs(q[n / 2] / middlePiece / expected - 1), 0.1);

    ChargeSolver corrected(pieces, r);
    const std::vector<double> correction = RowPotentialCorrection(WireRow{{0, D}, r});
    for (int i = 0; i < n; ++i)
        corrected.AddRowCorrection({i, n + i}, correction);
    ASSERT_TRUE(corrected.Solve(potentials, &q));
    EXPECT_NEAR(q[n / 2] / middlePiece / expected, 1, 0.005);
    EXPECT_NEAR(q[n + n / 2], -q[n / 2], 1e-9 * std::fabs(q[n / 2]));
}

TEST(Charges, NeutralSolutionCarriesNoNetCharge)
{
    // One straight wire with a potential falling along it: whatever the
    // levels, the uncharged solution sums to zero and is antisymmetric.
    std::vector<Piece> pieces;
    const int n = 20;
    for (int i = 0; i < n; ++i)
        pieces.push_back({{0.05 * i, 0, 0}, {0.05 * (i + 1), 0, 0}, 0});
    std::vector<double> potentials;
    for (int i = 0; i < n; ++i)
        potentials.push_back(3.0 - (i + 0.5) / n);  // 3 V offset, 1 V drop
    ChargeSolver solver(pieces, 0.0005);
    std::vector<double> q;
    ASSERT_TRUE(solver.SolveNeutral(potentials, &q));
    double total = 0, scale = 0;
    for (double x : q) {
        total += x;
        scale += std::fabs(x);
    }
    EXPECT_NEAR(total, 0, 1e-12 * scale);
    EXPECT_NEAR(q.front(), -q.back(), 1e-9 * scale);
    EXPECT_GT(q.front(), 0);
}

class RepeatsTest : public ::testing::TestWithParam<int> {};

TEST_P(RepeatsTest, GiveTheSameCharges)
{
    // Coaxial square loops, 4 mm apart, at falling potentials, and a wire
    // along the axis beside them: the coefficients computed once per
    // distance in loops give the charges of the full computation. (48 loops:
    // 769 pieces, a matrix over 2 MiB.)
    const double a = 0.1, r = 0.0005;
    const int loops = GetParam(), perSide = 4;
    const Point3 corner[5] = {{0, 0, 0}, {a, 0, 0}, {a, a, 0}, {0, a, 0}, {0, 0, 0}};
    std::vector<Piece> pieces;
    std::vector<double> potentials;
    for (int k = 0; k < loops; ++k)
        for (int side = 0; side < 4; ++side)
            for (int p = 0; p < perSide; ++p) {
                const Point3 lift{0, 0, 0.004 * k};
                const Point3 d = corner[side + 1] - corner[side];
                pieces.push_back({corner[side] + lift + (double(p) / perSide) * d,
                                  corner[side] + lift + (double(p + 1) / perSide) * d, 4 * k + side});
                potentials.push_back(1.0 - 0.8 * k / loops - 0.01 * p);
            }
    pieces.push_back({{-0.01, -0.01, 0}, {-0.01, -0.01, 0.008}, 4 * loops});
    potentials.push_back(0.3);
    ChargeSolver all(pieces, r), once(pieces, r, {size_t(loops), size_t(4 * perSide)});
    std::vector<double> q, q1;
    ASSERT_TRUE(all.SolveNeutral(potentials, &q));
    ASSERT_TRUE(once.SolveNeutral(potentials, &q1));
    double scale = 0;
    for (double x : q)
        scale = std::max(scale, std::fabs(x));
    for (size_t i = 0; i < q.size(); ++i)
        EXPECT_NEAR(q1[i], q[i], 1e-10 * scale) << i;

    // Corrections added across the loops (not symmetric, and two of them
    // sharing pieces, one reaching the axial wire past the repeats) reach
    // both alike: the solver built once per distance against the one built
    // whole, and against the corrections left out.
    const std::vector<int> across{0, 4 * perSide, 8 * perSide}, other{8 * perSide, 1, int(pieces.size()) - 1};
    const std::vector<double> c1{-0.3, 0.1, 0.02, 0.12, -0.25, 0.1, 0.01, 0.08, -0.3};
    const std::vector<double> c2{-0.1, 0.03, 0.0, 0.02, -0.2, 0.05, 0.01, 0.04, -0.15};
    for (ChargeSolver *s : {&all, &once}) {
        s->AddRowCorrection(across, c1);
        s->AddRowCorrection(other, c2);
    }
    // The same two as one correction over the five pieces they reach.
    const std::vector<int> five{0, 4 * perSide, 8 * perSide, 1, int(pieces.size()) - 1};
    std::vector<double> c12(25, 0.0);
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) {
            c12[size_t(a * 5 + b)] += c1[size_t(a * 3 + b)];
            const int a2 = a == 0 ? 2 : a + 2, b2 = b == 0 ? 2 : b + 2;
            c12[size_t(a2 * 5 + b2)] += c2[size_t(a * 3 + b)];
        }
    ChargeSolver joined(pieces, r, {size_t(loops), size_t(4 * perSide)});
    joined.AddRowCorrection(five, c12);
    std::vector<double> c, c1q, cj;
    ASSERT_TRUE(all.SolveNeutral(potentials, &c));
    ASSERT_TRUE(once.SolveNeutral(potentials, &c1q));
    ASSERT_TRUE(joined.SolveNeutral(potentials, &cj));
    double moved = 0;
    for (size_t i = 0; i < q.size(); ++i) {
        EXPECT_NEAR(c1q[i], c[i], 1e-10 * scale) << i;
        EXPECT_NEAR(cj[i], c[i], 1e-10 * scale) << i;
        moved = std::max(moved, std::fabs(c[i] - q[i]));
    }
    EXPECT_GT(moved, 1e-3 * scale);
}

INSTANTIATE_TEST_SUITE_P(Charges, RepeatsTest, ::testing::Values(3, 48));

} // namespace
} // namespace quadrix::physics
