// SPDX-License-Identifier: GPL-3.0-or-later
// The refined model of the square helix: geometry, inductance, capacitance,
// losses and the tuned points. Each model's source is named where it is
// implemented (inductance.cpp, wirerow.cpp, capacitance.cpp) and here.
#include "refined.h"

#include "capacitance.h"
#include "inductance.h"
#include "wirerow.h"

#include "calc/fields.h"
#include "calc/loopform.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace quadrix::physics {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const std::string kTooManyTurns = "The refined model takes at most " + std::to_string(kMaxTurns) + " turns.";

// The helix cut into straight pieces: each of the 4N sides into `perSide`
// pieces of equal length (wire number = side number), then the closing wire
// into an even number of pieces (wire number 4N) so that the tuning
// capacitor, at its middle, sits between two pieces.
std::vector<Piece> CutHelix(const LoopGeometry &loop, int perSide, int *closingPieces)
{
    const std::vector<Point3> corners = HelixCorners(loop);
    std::vector<Piece> pieces;
    const int sides = 4 * loop.turns;
    pieces.reserve(static_cast<size_t>(sides) * perSide + 64);
    for (int i = 0; i < sides; ++i) {
        const Point3 a = corners[i], b = corners[i + 1];
        for (int p = 0; p < perSide; ++p)
            pieces.push_back({a + (double(p) / perSide) * (b - a), a + (double(p + 1) / perSide) * (b - a), i});
    }
    const Point3 a = corners.back(), b = corners.front();
    const double pieceLength = Norm(corners[1] - corners[0]) / perSide;
    const int half = std::clamp(static_cast<int>(std::ceil(0.5 * Norm(b - a) / pieceLength)), 1, 32);
    *closingPieces = 2 * half;
    for (int p = 0; p < 2 * half; ++p)
        pieces.push_back({a + (double(p) / (2 * half)) * (b - a), a + (double(p + 1) / (2 * half)) * (b - a), sides});
    return pieces;
}

} // namespace

bool ModelTakes(const LoopGeometry &g)
{
    return g.turns >= 1 && g.turns <= kMaxTurns && std::isfinite(g.edgeM) && std::isfinite(g.spacingM) &&
           std::isfinite(g.wireDiameterM) && g.wireDiameterM > 0 && g.spacingM > g.wireDiameterM &&
           g.edgeM >= kMinEdgeInDiameters * g.wireDiameterM;
}

std::vector<Point3> HelixCorners(const LoopGeometry &loop)
{
    // Corners of the square counter-clockwise seen from +z, starting at
    // (−a/2, −a/2); each side rises s/4.
    static const double cx[4] = {-0.5, 0.5, 0.5, -0.5};
    static const double cy[4] = {-0.5, -0.5, 0.5, 0.5};
    std::vector<Point3> points;
    if (loop.turns < 1)
        return points;
    const int sides = 4 * loop.turns;
    points.reserve(static_cast<size_t>(sides) + 1);
    for (int i = 0; i <= sides; ++i)
        points.push_back({cx[i % 4] * loop.edgeM, cy[i % 4] * loop.edgeM, i * loop.spacingM / 4});
    return points;
}

int LoopModel::PiecesPerSideFor(int turns) { return std::clamp(128 / std::max(turns, 1), 4, 8); }

LoopModel::LoopModel(const LoopGeometry &loop) : LoopModel(loop, PiecesPerSideFor(loop.turns)) {}

LoopModel::LoopModel(const LoopGeometry &loop, int piecesPerSide) : m_loop(loop)
{
    m_inductanceLf = m_inductanceHf = m_selfCapacitance = kNaN;
    if (!ModelTakes(loop) || piecesPerSide < 1)
        return;
    const double r = loop.wireDiameterM / 2;
    const double sideLength = std::hypot(loop.edgeM, loop.spacingM / 4);
    m_wireLength = 4 * loop.turns * sideLength;

    int closing = 0;
    const std::vector<Piece> pieces = CutHelix(loop, piecesPerSide, &closing);
    const PartialInductanceSums sums = SumPartialInductances(pieces, r);
    m_inductanceLf = sums.totalLf;
    m_inductanceHf = sums.totalHf;

    // Neighbouring turns of a side, seen across: a row of N wires whose
    // centres lie s·a/ℓ apart (the sides lean by s/4 over their length ℓ).
    m_rowSpacing = loop.spacingM * loop.edgeM / sideLength;

    // Self-capacitance by the quasi-static energy method: the potential
    // along the wire falls as the flux does (dφ/dl = −jω A·t, so each piece
    // takes its share of the terminal voltage in proportion to its partial
    // flux, high-frequency section), the tuning capacitor at the middle of
    // the closing wire; the charges follow from the method of moments, with
    // the structure uncharged as a whole; C = Σ q·φ / V².
    // (R. F. Harrington, "Field Computation by Moment Methods", 1968.)
    const size_t sides = static_cast<size_t>(4 * loop.turns);
    const size_t helixPieces = sides * static_cast<size_t>(piecesPerSide);
    std::vector<size_t> order;  // the pieces from the capacitor's first plate round to its second
    for (size_t p = helixPieces + closing / 2; p < pieces.size(); ++p)
        order.push_back(p);
    for (size_t p = 0; p < helixPieces; ++p)
        order.push_back(p);
    for (size_t p = helixPieces; p < helixPieces + closing / 2; ++p)
        order.push_back(p);
    std::vector<double> potential(pieces.size());
    double fallen = 0;
    for (size_t p : order) {
        potential[p] = 1.0 - (fallen + 0.5 * sums.fluxHf[p]) / sums.totalHf;  // 1 V across the capacitor
        fallen += sums.fluxHf[p];
    }
    ChargeSolver solver(pieces, r);
    if (loop.turns >= 2) {
        WireRow row;
        for (int k = 0; k < loop.turns; ++k)
            row.positions.push_back(k * m_rowSpacing);
        row.radius = r;
        m_row = std::make_shared<const RowModel>(row);
        const std::vector<double> correction = m_row->PotentialCorrection();
        for (int side = 0; side < 4; ++side)
            for (int p = 0; p < piecesPerSide; ++p) {
                std::vector<int> group;
                for (int k = 0; k < loop.turns; ++k)
                    group.push_back((4 * k + side) * piecesPerSide + p);
                solver.AddRowCorrection(group, correction);
            }
    }
    std::vector<double> charges;
    if (solver.SolveNeutral(potential, &charges)) {
        double energy = 0;
        for (size_t p = 0; p < pieces.size(); ++p)
            energy += charges[p] * potential[p];
        m_selfCapacitance = energy;  // V = 1
    }
}

double LoopModel::InductanceH(double frequencyHz) const
{
    // The high-frequency inductance plus the internal inductance of the wire
    // at f, from the skin effect's internal impedance (its DC value μ0/8π per
    // metre is the difference between the two sections' distances).
    if (!(frequencyHz > 0))
        return m_inductanceLf;
    const double r = m_loop.wireDiameterM / 2;
    const double x = InternalImpedancePerM(r, frequencyHz, kCopperResistivity).imag();
    const double internalShare = x / (2 * kPi * frequencyHz * kMu0 / (8 * kPi));
    return m_inductanceHf + (m_inductanceLf - m_inductanceHf) * internalShare;
}

double LoopModel::LowFrequencyInductanceH() const { return m_inductanceLf; }
double LoopModel::HighFrequencyInductanceH() const { return m_inductanceHf; }
double LoopModel::SelfCapacitanceF() const { return m_selfCapacitance; }

double LoopModel::SelfResonanceHz() const { return ResonanceHz(0); }

double LoopModel::WireLengthM() const { return std::isfinite(m_inductanceLf) ? m_wireLength : kNaN; }

double LoopModel::DcResistanceOhm() const
{
    const double r = m_loop.wireDiameterM / 2;
    return WireLengthM() * kCopperResistivity / (kPi * r * r);
}

double LoopModel::ProximityFactor(double frequencyHz) const
{
    if (!std::isfinite(m_inductanceLf))
        return kNaN;
    if (!m_row || !(frequencyHz > 0))
        return 1;
    const std::vector<double> factors =
        m_row->ProximityFactors(std::vector<double>(static_cast<size_t>(m_loop.turns), 1.0), frequencyHz,
                                kCopperResistivity);
    double sum = 0;
    for (double f : factors)
        sum += f;
    return sum / m_loop.turns;
}

double LoopModel::LossResistanceOhm(double frequencyHz) const
{
    // Skin effect of the isolated wire (Bessel internal impedance) times the
    // proximity effect of the other turns of the side (Smith 1972), over the
    // whole helix; the closing wire (the capacitor's leads) is left out.
    const double r = m_loop.wireDiameterM / 2;
    const double skin = InternalImpedancePerM(r, frequencyHz, kCopperResistivity).real();
    return WireLengthM() * skin * ProximityFactor(frequencyHz);
}

double LoopModel::RadiationResistanceOhm(double frequencyHz) const
{
    // Small loop: R = 31171·N²·A²/λ⁴ Ω (C. A. Balanis, "Antenna Theory",
    // ch. 5, small circular loop; the same for any shape of area A while the
    // perimeter is well below λ).
    if (!std::isfinite(m_inductanceLf))
        return kNaN;
    const double lambda = kLightSpeed / frequencyHz;
    const double area = m_loop.edgeM * m_loop.edgeM;
    const double n = m_loop.turns;
    return 31171.0 * n * n * area * area / std::pow(lambda, 4);
}

bool LoopModel::SmallLoop(double frequencyHz) const
{
    // Balanis's small-loop condition: perimeter below a tenth of λ.
    return 4 * m_loop.edgeM < 0.1 * kLightSpeed / frequencyHz;
}

double LoopModel::ResonanceHz(double capacitanceF) const
{
    const double total = capacitanceF + m_selfCapacitance;
    if (!std::isfinite(m_inductanceLf) || !(total > 0))
        return kNaN;
    // f = 1/(2π√(L(f)·C)): L(f) changes little, a few rounds settle it.
    double f = 1 / (2 * kPi * std::sqrt(m_inductanceLf * total));
    for (int i = 0; i < 60; ++i) {
        const double next = 1 / (2 * kPi * std::sqrt(InductanceH(f) * total));
        const bool done = std::fabs(next - f) <= 1e-13 * f;
        f = next;
        if (done)
            break;
    }
    return f;
}

TuningPoint LoopModel::Tune(double capacitancePF) const
{
    TuningPoint p;
    p.capacitancePF = capacitancePF;
    p.frequencyKHz = p.acResistanceOhm = p.radiationResistanceOhm = p.q = p.bandwidthKHz = kNaN;
    if (!(capacitancePF > 0) || !std::isfinite(capacitancePF))
        return p;
    const double f = ResonanceHz(capacitancePF * 1e-12);
    if (!std::isfinite(f))
        return p;
    p.frequencyKHz = f / 1000;
    p.acResistanceOhm = LossResistanceOhm(f);
    p.radiationResistanceOhm = RadiationResistanceOhm(f);
    // Q of the tuned circuit with a lossless capacitor: an upper bound.
    p.q = 2 * kPi * f * InductanceH(f) / (p.acResistanceOhm + p.radiationResistanceOhm);
    p.bandwidthKHz = p.frequencyKHz / p.q;
    p.smallLoop = SmallLoop(f);
    return p;
}

std::optional<RefinedInputs> ReadRefinedInputs(const LoopForm &form, InputProblem *problem)
{
    auto fail = [problem](InputProblem p) -> std::optional<RefinedInputs> {
        if (problem)
            *problem = p;
        return std::nullopt;
    };
    RefinedInputs in;
    in.loop.turns = form.GetInt(IDC_TURNS);
    in.loop.edgeM = form.GetNumber(IDC_EDGE) / 100;
    in.loop.spacingM = form.GetNumber(IDC_SPACING) / 1000;
    in.loop.wireDiameterM = form.GetNumber(IDC_WIRE_DIAMETER) / 1000;
    in.cmaxPF = form.GetNumber(IDC_CMAX);
    in.cminPF = form.GetNumber(IDC_CMIN);
    const LoopGeometry &g = in.loop;
    if (g.turns < 1)
        return fail(InputProblem::NoTurns);
    if (g.turns > kMaxTurns)
        return fail(InputProblem::TooManyTurns);
    if (!(g.edgeM > 0) || !std::isfinite(g.edgeM))
        return fail(InputProblem::Edge);
    if (!(g.spacingM > 0) || !std::isfinite(g.spacingM))
        return fail(InputProblem::Spacing);
    if (!(g.wireDiameterM > 0) || !std::isfinite(g.wireDiameterM))
        return fail(InputProblem::WireDiameter);
    if (!(g.spacingM > g.wireDiameterM))
        return fail(InputProblem::TurnsTouch);
    if (!(g.edgeM >= kMinEdgeInDiameters * g.wireDiameterM))
        return fail(InputProblem::EdgeTooShort);
    if (problem)
        *problem = InputProblem::None;
    return in;
}

std::optional<RefinedInputs> ReadRefinedInputs(const LoopForm &form, std::string *why)
{
    InputProblem problem = InputProblem::None;
    std::optional<RefinedInputs> in = ReadRefinedInputs(form, &problem);
    if (why)
        *why = InputProblemText(problem);
    return in;
}

std::string InputProblemText(InputProblem problem)
{
    switch (problem) {
    case InputProblem::None:
        break;
    case InputProblem::NoTurns:
        return "The number of turns must be at least 1.";
    case InputProblem::TooManyTurns:
        return kTooManyTurns;
    case InputProblem::Edge:
        return "The edge must be a positive number.";
    case InputProblem::Spacing:
        return "The spacing must be a positive number.";
    case InputProblem::WireDiameter:
        return "The wire diameter must be a positive number.";
    case InputProblem::TurnsTouch:
        return "The turns touch: the spacing must be larger than the wire diameter.";
    case InputProblem::EdgeTooShort:
        return "The edge must be at least 20 wire diameters for the thin-wire model.";
    }
    return std::string();
}

RefinedFigures ComputeRefined(const RefinedInputs &inputs)
{
    const LoopModel model(inputs.loop);
    RefinedFigures r;
    r.inductanceUH = model.LowFrequencyInductanceH() * 1e6;
    r.inductanceHfUH = model.HighFrequencyInductanceH() * 1e6;
    r.selfCapacitancePF = model.SelfCapacitanceF() * 1e12;
    r.selfResonanceKHz = model.SelfResonanceHz() / 1000;
    r.wireLengthM = model.WireLengthM();
    r.dcResistanceOhm = model.DcResistanceOhm();
    r.lowest = model.Tune(inputs.cmaxPF);
    r.highest = model.Tune(inputs.cminPF);
    return r;
}

} // namespace quadrix::physics
