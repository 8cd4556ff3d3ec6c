// SPDX-License-Identifier: GPL-3.0-or-later
// The loss the rest of a loop's field adds to a side's row of turns: a wire
// in a uniform field against the closed forms, the row's applied-field
// solution against a finer cross-section of two opposite rows, and a deep
// winding's loss against a finer model of the whole loop.
#include "crosssection.h"

#include "physics/refined.h"
#include "physics/sidefield.h"
#include "physics/vec3.h"
#include "physics/wirerow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <vector>

namespace quadrix::physics
{
namespace
{

constexpr double kPi = 3.141592653589793;
constexpr double kMu0 = 4e-7 * kPi;
constexpr double kRho = 1.7241e-8;

double FrequencyFor(double radius, double x)
{
    return kRho / (kPi * kMu0) * (x / radius) * (x / radius);
}

enum class Direction { Along, Across, Axial };

struct UniformCase {
    Direction direction;
    double x; // r/δ
};

class UniformFieldTest : public ::testing::TestWithParam<UniformCase>
{
};

// One wire in a uniform field B besides its own current: the field's loss
// per metre, at low frequency π r⁴ σ ω² B²/8 across the wire and half that
// along it (the eddy current's closed forms), at high frequency the surface
// resistance R_s = 1/σδ times 2πr·H² across (the surface field 2H·sin θ)
// and πr·H² along (the surface field H).
TEST_P(UniformFieldTest, OneWireLosesWhatTheClosedFormsSay)
{
    const UniformCase c = GetParam();
    const double r = 0.0005, f = FrequencyFor(r, c.x), b = 1e-4;
    RowModel::AppliedField field{{0.0}, {0.0}, {0.0}};
    (c.direction == Direction::Along    ? field.along
     : c.direction == Direction::Across ? field.across
                                        : field.axial)[0] = b;
    const double extra = RowModel(WireRow{{0.0}, r}).ProximityFactors({1.0}, {field}, f, kRho)[0][0] - 1;
    const double skinLoss = 0.5 * InternalImpedancePerM(r, f, kRho).real();
    const double share = c.direction == Direction::Axial ? 0.5 : 1.0;
    const double delta = SkinDepthM(f, kRho), h = b / kMu0;
    const double expected = c.x < 1 ? share * kPi * std::pow(r, 4) / kRho * std::pow(2 * kPi * f * b, 2) / 8
                                    : share * 2 * kPi * r * h * h * kRho / delta;
    // Next terms: (r/δ)^4 at low frequency, δ/r at high.
    EXPECT_NEAR(extra * skinLoss / expected, 1, c.x < 1 ? c.x * c.x : 1.5 / c.x);
}

INSTANTIATE_TEST_SUITE_P(Limits, UniformFieldTest,
                         ::testing::Values(UniformCase{Direction::Along, 0.05}, UniformCase{Direction::Across, 0.05},
                                           UniformCase{Direction::Axial, 0.05}, UniformCase{Direction::Along, 300},
                                           UniformCase{Direction::Across, 300}, UniformCase{Direction::Axial, 300}));

// A symmetric row in a symmetric field is solved on its first half (the
// sine series folded with the other parity, an odd row's middle wire keeping
// only its odd orders); the same field made a little asymmetric is solved
// whole, and the two agree: with the whole coupling matrix (1.6 diameters,
// few orders) and through the row's cut blocks (1.1, many).
TEST(AppliedField, TheFoldedSolutionAgreesWithTheWholeRows)
{
    const double r = 0.0005, f = FrequencyFor(r, 8);
    for (double spacing : {1.6, 1.1})
        for (int n : {6, 7}) {
            WireRow row{{}, r};
            RowModel::AppliedField field;
            for (int k = 0; k < n; ++k) {
                const double x = k - 0.5 * (n - 1); // from the middle, in spacings
                row.positions.push_back(k * spacing * 2 * r);
                field.along.push_back(1e-4 * (1 + 0.1 * x * x));
                field.across.push_back(3e-5 * x);
                field.axial.push_back(2e-5 * x);
            }
            RowModel::AppliedField skewed = field;
            skewed.along[0] *= 1 + 1e-9;
            const RowModel model(row);
            const std::vector<double> ones(static_cast<size_t>(n), 1.0);
            const std::vector<double> folded = model.ProximityFactors(ones, {field}, f, kRho)[0];
            const std::vector<double> whole = model.ProximityFactors(ones, {skewed}, f, kRho)[0];
            const double alone = model.ProximityFactors(ones, f, kRho)[0];
            for (int k = 0; k < n; ++k) {
                EXPECT_NEAR(folded[k], whole[k], 1e-7) << "n = " << n << ", wire " << k;
                EXPECT_EQ(folded[k], folded[n - 1 - k]) << "n = " << n << ", wire " << k; // the mirror's copy
            }
            EXPECT_GT(folded[0], alone + 0.01) << n;
        }
}

double Mean(const std::vector<double> &v)
{
    double sum = 0;
    for (double x : v)
        sum += x;
    return sum / static_cast<double>(v.size());
}

struct RowsCase {
    int turns;
    double spacingInDiameters, edgeM, x; // x = r/δ
};

class OppositeRowsTest : public ::testing::TestWithParam<RowsCase>
{
};

// The cross-section of two opposite sides of a long winding: rows of N wires
// e apart carrying opposite currents. The product solves one row with the
// other's field from its filaments; the finer model solves all 2N wires
// together, each with its cosine and sine series.
TEST_P(OppositeRowsTest, OneRowInTheOthersFieldAgreesWithBothSolvedTogether)
{
    const RowsCase c = GetParam();
    const double r = 0.0005, s = c.spacingInDiameters * 2 * r, e = c.edgeM, f = FrequencyFor(r, c.x);
    WireRow row{{}, r};
    testing::Section both;
    both.radius = r;
    for (int side : {0, 1})
        for (int k = 0; k < c.turns; ++k) {
            both.centres.emplace_back(k * s, side * e);
            both.currents.push_back(side ? -1.0 : 1.0);
        }
    RowModel::AppliedField field;
    for (int k = 0; k < c.turns; ++k) {
        row.positions.push_back(k * s);
        double bx = 0, by = 0;
        for (int l = 0; l < c.turns; ++l) {
            // −1 A at (x_l, e): B = (μ0/2π)·(−1)·ẑ × ρ/ρ², ρ = (x_k − x_l, −e).
            const double dx = (k - l) * s, rho2 = dx * dx + e * e;
            bx -= kMu0 / (2 * kPi) * e / rho2;
            by -= kMu0 / (2 * kPi) * dx / rho2;
        }
        field.along.push_back(bx);
        field.across.push_back(by);
        field.axial.push_back(0);
    }
    const RowModel model(row);
    const double ours = Mean(model.ProximityFactors(std::vector<double>(c.turns, 1.0), {field}, f, kRho)[0]);
    const double alone = Mean(model.ProximityFactors(std::vector<double>(c.turns, 1.0), f, kRho));
    std::vector<double> finer = SectionFactors(both, f, kRho);
    finer.resize(static_cast<size_t>(c.turns)); // the other row loses alike
    const double reference = Mean(finer);
    std::printf("opposite rows N %d s/d %.1f e %.3f r/d %.0f: alone %.5f ours %.5f finer %.5f\n", c.turns,
                c.spacingInDiameters, e, c.x, alone, ours, reference);
    // The filaments leave out the other row's own redistributed current,
    // most at the closest turns and the shortest edge (−0.5 % at 1.1
    // diameters on an edge of 20).
    EXPECT_NEAR(ours / reference, 1, 6e-3);
}

INSTANTIATE_TEST_SUITE_P(Windings, OppositeRowsTest,
                         ::testing::Values(RowsCase{7, 2.5, 0.15, 3}, RowsCase{19, 2.5, 0.15, 10},
                                           RowsCase{10, 5, 0.045, 10}, RowsCase{25, 1.5, 0.036, 5},
                                           RowsCase{18, 1.1, 0.02, 10}));

// B per ampere at p of the straight filament a → b, by quadrature: with t
// along it from its foot, t = d·sinh v, the Biot–Savart integrand
// d/(d² + t²)^(3/2) dt becomes sech²(v)/d dv; 24 points of the midpoint
// rule in v.
Point3 FilamentField(const Point3 &a, const Point3 &b, const Point3 &p)
{
    const auto sub = [](const Point3 &u, const Point3 &v) { return Point3{u.x - v.x, u.y - v.y, u.z - v.z}; };
    const auto dot = [](const Point3 &u, const Point3 &v) { return u.x * v.x + u.y * v.y + u.z * v.z; };
    const Point3 ab = sub(b, a);
    const double length = std::sqrt(dot(ab, ab));
    const Point3 u{ab.x / length, ab.y / length, ab.z / length};
    const double foot = dot(sub(p, a), u);
    const Point3 rho = sub(sub(p, a), Point3{foot * u.x, foot * u.y, foot * u.z});
    const double d = std::sqrt(dot(rho, rho));
    const double v0 = std::asinh(-foot / d), v1 = std::asinh((length - foot) / d);
    double integral = 0;
    const int steps = 24;
    for (int i = 0; i < steps; ++i) {
        const double c = std::cosh(v0 + (i + 0.5) * (v1 - v0) / steps);
        integral += (v1 - v0) / steps / (c * c * d);
    }
    const double k = kMu0 / (4 * kPi) * integral / d;
    return {k * (u.y * rho.z - u.z * rho.y), k * (u.z * rho.x - u.x * rho.z), k * (u.x * rho.y - u.y * rho.x)};
}

struct DeepCase {
    int turns;
    double edgeM, spacingM, wireM, frequencyHz;
};

class DeepWindingTest : public ::testing::TestWithParam<DeepCase>
{
};

// The whole loop, finer: the field of every side of every turn (filaments
// by quadrature, not the closed form), on 96 points along half a side
// crowded quadratically towards the corner, each cross-section the row's
// applied-field solution (checked against the finer cross-section above).
// Against it, the model's proximity factor and loss resistance; the
// isolated row's factor printed beside them.
TEST_P(DeepWindingTest, LossAgreesWithAFinerModelOfTheWholeLoop)
{
    const DeepCase c = GetParam();
    const LoopGeometry loop{c.turns, c.edgeM, c.spacingM, c.wireM};
    const LoopModel model(loop);
    const int n = c.turns;
    const double e = c.edgeM, r = c.wireM / 2;
    const double s = c.spacingM * e / std::hypot(e, c.spacingM / 4); // across the leaning sides
    WireRow row{{}, r};
    for (int k = 0; k < n; ++k)
        row.positions.push_back(k * s);
    const RowModel rowModel(row);
    const auto corner = [&](int j, int i) {
        const double y[] = {0, 0, e, e}, z[] = {0, e, e, 0};
        return Point3{j * s, y[i % 4], z[i % 4]};
    };
    const int points = 96;
    std::vector<RowModel::AppliedField> fields;
    std::vector<double> weights;
    for (int i = 0; i < points; ++i) {
        const double tau = (i + 0.5) / points;
        const double z = 0.5 * e * tau * tau;
        weights.push_back(2 * tau / points); // dz/(e/2)
        RowModel::AppliedField field;
        for (int k = 0; k < n; ++k) {
            const Point3 p{k * s, 0, z};
            Point3 b{0, 0, 0};
            const auto add = [&b](const Point3 &f, double sign) {
                b = Point3{b.x + sign * f.x, b.y + sign * f.y, b.z + sign * f.z};
            };
            for (int j = 0; j < n; ++j)
                for (int side = 0; side < 4; ++side) {
                    // Leave out the wire itself and its own turn's bends.
                    if (j == k && side != 2)
                        continue;
                    add(FilamentField(corner(j, side), corner(j, side + 1), p), 1);
                    if (side == 0) { // the infinite line the row's solution holds already
                        const double dx = (k - j) * s;
                        add(Point3{0, kMu0 / (2 * kPi) / dx, 0}, -1);
                    }
                }
            field.along.push_back(b.x);
            field.across.push_back(b.y);
            field.axial.push_back(b.z);
        }
        fields.push_back(field);
    }
    const std::vector<std::vector<double>> factors =
        rowModel.ProximityFactors(std::vector<double>(n, 1.0), fields, c.frequencyHz, kRho);
    double finer = 0;
    for (int i = 0; i < points; ++i)
        finer += weights[static_cast<size_t>(i)] * Mean(factors[static_cast<size_t>(i)]);
    const double alone = Mean(rowModel.ProximityFactors(std::vector<double>(n, 1.0), c.frequencyHz, kRho));
    const double ours = model.ProximityFactor(c.frequencyHz);
    const double skin = InternalImpedancePerM(r, c.frequencyHz, kRho).real();
    const double lossFiner = (model.WireLengthM() * finer + model.LeadLengthM()) * skin;
    std::printf("deep N %d e %.2f s %.4f d %.4f f %.0f w/e %.2f: factor alone %.5f ours %.5f finer %.5f; "
                "R ours %.4f finer %.4f (alone %.4f)\n",
                n, e, c.spacingM, c.wireM, c.frequencyHz, (n - 1) * c.spacingM / e, alone, ours, finer,
                model.LossResistanceOhm(c.frequencyHz), lossFiner,
                (model.WireLengthM() * alone + model.LeadLengthM()) * skin);
    EXPECT_NEAR(ours / finer, 1, 2e-3);
    EXPECT_NEAR(model.LossResistanceOhm(c.frequencyHz) / lossFiner, 1, 2e-3);
}

// w/e = 0.1, 0.3, 0.4 and 1.0 at 2.5 diameters on 15 cm; 1.5 and 5
// diameters; the example; 30 turns at the closest spacing.
INSTANTIATE_TEST_SUITE_P(
    Windings, DeepWindingTest,
    ::testing::Values(DeepCase{7, 0.15, 0.0025, 0.001, 1e6}, DeepCase{19, 0.15, 0.0025, 0.001, 1e6},
                      DeepCase{25, 0.15, 0.0025, 0.001, 1e6}, DeepCase{60, 0.15, 0.0025, 0.001, 392.6e3},
                      DeepCase{60, 0.15, 0.0025, 0.001, 1981e3}, DeepCase{40, 0.1, 0.0015, 0.001, 1e6},
                      DeepCase{10, 0.15, 0.005, 0.001, 1e6}, DeepCase{7, 0.76, 0.005, 0.0005, 2866.6e3},
                      DeepCase{30, 0.1, 0.0011, 0.001, 1e6}));

} // namespace
} // namespace quadrix::physics
