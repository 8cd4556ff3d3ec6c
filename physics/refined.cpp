// SPDX-License-Identifier: GPL-3.0-or-later
// The refined model of the square helix: geometry, inductance, capacitance,
// losses and the tuned points. Each model's source is named where it is
// implemented (inductance.cpp, wirerow.cpp, capacitance.cpp) and here.
#include "refined.h"

#include "capacitance.h"
#include "inductance.h"
#include "sidefield.h"
#include "wirerow.h"

#include "calc/fields.h"
#include "calc/loopform.h"
#include "calc/numbers.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <limits>
#include <mutex>
#include <string>
#include <thread>

namespace quadrix::physics {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const std::string kTooManyTurns = "The refined model takes at most " + std::to_string(kMaxTurns) + " turns.";

// The circuit (LoopWires) cut into straight pieces: each of the 4N sides into
// `perSide` pieces of equal length (piece p of side m is pieces[m·perSide + p],
// so the turns are repeats of the first), the leads into pieces about as
// long, and the feed wire into its two halves about as finely with the
// capacitor's terminal gap (CapacitorGapM) between them as one piece of its
// own. A piece's wire number is its wire's index in LoopWires.
struct CutLoop {
    std::vector<Piece> pieces;
    // Pieces of each part, in this order.
    size_t helix = 0, leadOut = 0, feedFirst = 0, gap = 1, feedSecond = 0, leadIn = 0;
    PieceRepeats turns;
};

// The gap between the tuning capacitor's terminals at the middle of the feed
// wire: two wire diameters, a third of the feed wire where that is shorter.
// The charges face each other across it with the whole tuning voltage
// between them, and the capacitance of a gap of no length grows without
// bound as the pieces beside it shorten: a gap of its own length keeps the
// winding's capacitance independent of how finely the wire is cut.
double CapacitorGapM(const LoopGeometry &loop)
{
    return std::min(2 * loop.wireDiameterM, loop.turns * ModelPitchM(loop) / 3);
}

CutLoop Cut(const LoopGeometry &loop, int perSide)
{
    const std::vector<StraightWire> wires = LoopWires(loop);
    const size_t sides = 4 * static_cast<size_t>(loop.turns);
    const double pieceLength = Norm(wires[0].b - wires[0].a) / perSide;
    CutLoop cut;
    cut.pieces.reserve(sides * static_cast<size_t>(perSide) + 130);
    // Cuts a to b into n pieces (about pieceLength long when n is 0).
    auto add = [&](const Point3 &a, const Point3 &b, int n, size_t wire) {
        if (n == 0)
            n = std::clamp(static_cast<int>(std::ceil(Norm(b - a) / pieceLength)), 1, 32);
        for (int p = 0; p < n; ++p)
            cut.pieces.push_back(
                {a + (double(p) / n) * (b - a), a + (double(p + 1) / n) * (b - a), static_cast<int>(wire)});
        return static_cast<size_t>(n);
    };
    for (size_t i = 0; i < sides; ++i)
        cut.helix += add(wires[i].a, wires[i].b, perSide, i);
    cut.turns = {static_cast<size_t>(loop.turns), 4 * static_cast<size_t>(perSide)};
    cut.leadOut = add(wires[sides].a, wires[sides].b, 0, sides);
    const StraightWire &feed = wires[sides + 1];
    const double feedLength = Norm(feed.b - feed.a), gap = CapacitorGapM(loop);
    const Point3 gapStart = feed.a + (0.5 - 0.5 * gap / feedLength) * (feed.b - feed.a);
    const Point3 gapEnd = feed.a + (0.5 + 0.5 * gap / feedLength) * (feed.b - feed.a);
    cut.feedFirst = add(feed.a, gapStart, 0, sides + 1);
    add(gapStart, gapEnd, 1, sides + 1);
    cut.feedSecond = add(gapEnd, feed.b, 0, sides + 1);
    cut.leadIn = add(wires[sides + 2].a, wires[sides + 2].b, 0, sides + 2);
    return cut;
}
} // namespace

InputProblem GeometryProblem(const LoopGeometry &g)
{
    if (g.turns < 1)
        return InputProblem::NoTurns;
    if (g.turns > kMaxTurns)
        return InputProblem::TooManyTurns;
    if (!(g.edgeM > 0) || !std::isfinite(g.edgeM))
        return InputProblem::Edge;
    if (!(g.spacingM > 0) || !std::isfinite(g.spacingM))
        return InputProblem::Spacing;
    if (!(g.wireDiameterM > 0) || !std::isfinite(g.wireDiameterM))
        return InputProblem::WireDiameter;
    if (g.turns > 1 && !(g.spacingM > g.wireDiameterM))
        return InputProblem::TurnsTouch;
    if (g.turns > 1 && !(g.spacingM / g.wireDiameterM >= kMinSpacingInDiameters))
        return InputProblem::TurnsTooClose;
    // Ratios, not products: no overflow for any finite sizes.
    const double edgeInDiameters = g.edgeM / g.wireDiameterM;
    if (!(edgeInDiameters >= kMinEdgeInDiameters))
        return InputProblem::EdgeTooShort;
    if (!(edgeInDiameters <= kMaxEdgeInDiameters))
        return InputProblem::EdgeTooLong;
    if (!(g.edgeM >= kMinEdgeM && g.edgeM <= kMaxEdgeM))
        return InputProblem::EdgeOutOfRange;
    if (g.turns > 1 && !(g.spacingM <= g.edgeM))
        return InputProblem::SpacingAboveEdge;
    return InputProblem::None;
}

bool ModelTakes(const LoopGeometry &g) { return GeometryProblem(g) == InputProblem::None; }

double ModelPitchM(const LoopGeometry &g) { return g.turns == 1 ? 4 * g.wireDiameterM : g.spacingM; }

std::vector<Point3> HelixCorners(const LoopGeometry &loop)
{
    // Corners of the square counter-clockwise seen from +z, starting at
    // (−a/2, −a/2); each side rises s/4.
    static const double cx[4] = {-0.5, 0.5, 0.5, -0.5};
    static const double cy[4] = {-0.5, -0.5, 0.5, 0.5};
    std::vector<Point3> points;
    if (loop.turns < 1)
        return points;
    const double pitch = ModelPitchM(loop);
    const int sides = 4 * loop.turns;
    points.reserve(static_cast<size_t>(sides) + 1);
    for (int i = 0; i <= sides; ++i)
        points.push_back({cx[i % 4] * loop.edgeM, cy[i % 4] * loop.edgeM, i * pitch / 4});
    return points;
}

double LeadOutM(const LoopGeometry &loop) { return std::max(0.05 * loop.edgeM, 10 * loop.wireDiameterM); }

std::vector<StraightWire> LoopWires(const LoopGeometry &loop)
{
    std::vector<StraightWire> wires;
    if (!ModelTakes(loop))
        return wires;
    const std::vector<Point3> corners = HelixCorners(loop);
    wires.reserve(corners.size() + kClosureWires);
    for (size_t i = 0; i + 1 < corners.size(); ++i)
        wires.push_back({corners[i], corners[i + 1]});
    // The first corner is (−a/2, −a/2): out of the winding is along (−1, −1).
    const double out = LeadOutM(loop) / std::sqrt(2.0);
    const Point3 first = corners.front(), last = corners.back();
    const Point3 lastOut{last.x - out, last.y - out, last.z}, firstOut{first.x - out, first.y - out, first.z};
    wires.push_back({last, lastOut});
    wires.push_back({lastOut, firstOut});
    wires.push_back({firstOut, first});
    return wires;
}

int LoopModel::PiecesPerSideFor(int turns) { return std::clamp(128 / std::max(turns, 1), 4, 8); }

struct LoopModel::SideFieldOnce {
    std::once_flag once;
    std::vector<SidePoint> points;
};

LoopModel::LoopModel(const LoopGeometry &loop) : LoopModel(loop, PiecesPerSideFor(loop.turns)) {}

LoopModel::LoopModel(const LoopGeometry &loop, int piecesPerSide)
    : LoopModel(loop, piecesPerSide, DefaultThreads())
{
}

int LoopModel::DefaultThreads()
{
    static const int threads = std::thread::hardware_concurrency() >= 2 ? 2 : 1;
    return threads;
}

LoopModel::LoopModel(const LoopGeometry &loop, int piecesPerSide, int threads)
    : m_loop(loop), m_threads(std::max(threads, 1))
{
    m_inductanceLf = m_inductanceHf = m_selfCapacitance = kNaN;
    if (!ModelTakes(loop) || piecesPerSide < 1)
        return;
    const double r = loop.wireDiameterM / 2;
    const double pitch = ModelPitchM(loop);
    const double sideLength = std::hypot(loop.edgeM, pitch / 4);
    m_wireLength = 4 * loop.turns * sideLength;
    m_leadLength = 2 * LeadOutM(loop) + loop.turns * pitch;

    const CutLoop cut = Cut(loop, piecesPerSide);
    const std::vector<Piece> &pieces = cut.pieces;
    // The partial inductances need nothing else, and the charges need them
    // only for the potentials: with a second thread they are summed there
    // while this one sets up the charges' system and the row's correction.
    const auto sum = [&] { return SumPartialInductances(pieces, r, cut.turns); };
    std::future<PartialInductanceSums> summing;
    if (m_threads >= 2)
        summing = std::async(std::launch::async, sum);

    // Neighbouring turns of a side, seen across: a row of N wires whose
    // centres lie s·a/ℓ apart (the sides lean by s/4 over their length ℓ).
    m_rowSpacing = pitch * loop.edgeM / sideLength;

    // Self-capacitance by the quasi-static energy method: the potential
    // along the wire falls as the flux does (dφ/dl = −jω A·t, so each piece
    // takes its share of the terminal voltage in proportion to its partial
    // flux, high-frequency section), the tuning capacitor's terminals at the
    // middle of the feed wire (CapacitorGapM apart); the charges follow from
    // the method of moments, with the structure uncharged as a whole;
    // C = Σ q·φ / V². (R. F. Harrington, "Field Computation by Moment
    // Methods", 1968.) The capacitor itself carries no charge of the winding.
    // From the capacitor's first terminal round to its second: the feed
    // wire's second half, the lead in, the helix, the lead out, the feed's
    // first half.
    const size_t gapPiece = cut.helix + cut.leadOut + cut.feedFirst;
    std::vector<Piece> charged;  // every piece but the gap, in the same order
    charged.reserve(pieces.size() - 1);
    for (size_t p = 0; p < pieces.size(); ++p)
        if (p != gapPiece)
            charged.push_back(pieces[p]);
    ChargeSolver solver(charged, r, cut.turns);
    if (loop.turns >= 2) {
        WireRow row;
        for (int k = 0; k < loop.turns; ++k)
            row.positions.push_back(k * m_rowSpacing);
        row.radius = r;
        m_row = std::make_shared<const RowModel>(row);
        m_rowInductance = std::make_shared<const RowInductanceChange>(m_row, kCopperResistivity);
        m_sideField = std::make_shared<SideFieldOnce>();
        const std::vector<double> correction = m_row->PotentialCorrection(m_threads);
        for (int side = 0; side < 4; ++side)
            for (int p = 0; p < piecesPerSide; ++p) {
                std::vector<int> group;
                for (int k = 0; k < loop.turns; ++k)
                    group.push_back((4 * k + side) * piecesPerSide + p);
                solver.AddRowCorrection(group, correction);
            }
    }

    const PartialInductanceSums sums = summing.valid() ? summing.get() : sum();
    m_inductanceLf = sums.totalLf;
    m_inductanceHf = sums.totalHf;
    m_inductanceError = sums.errorEstimate;
    std::vector<size_t> order;
    for (size_t p = gapPiece + 1; p < pieces.size(); ++p)
        order.push_back(p);
    for (size_t p = 0; p < gapPiece; ++p)
        order.push_back(p);
    double wireFlux = 0;
    for (size_t p : order)
        wireFlux += sums.fluxHf[p];
    std::vector<double> potential(charged.size());
    double fallen = 0;
    for (size_t p : order) {
        // 1 V across the capacitor
        potential[p < gapPiece ? p : p - 1] = 1.0 - (fallen + 0.5 * sums.fluxHf[p]) / wireFlux;
        fallen += sums.fluxHf[p];
    }
    // The side field, which the loss will ask for, on the second thread
    // while the charges are solved.
    std::future<void> sideField;
    if (m_threads >= 2 && m_sideField)
        sideField = std::async(std::launch::async, [this] { SidePoints(); });
    std::vector<double> charges;
    if (solver.SolveNeutral(potential, &charges)) {
        double energy = 0;
        for (size_t p = 0; p < charged.size(); ++p)
            energy += charges[p] * potential[p];
        m_selfCapacitance = energy;  // V = 1
    }
}

const std::vector<SidePoint> &LoopModel::SidePoints() const
{
    std::call_once(m_sideField->once,
                   [&] { m_sideField->points = SideField(m_loop.turns, m_loop.edgeM, m_rowSpacing); });
    return m_sideField->points;
}

std::shared_ptr<const LoopModel> SharedLoopModel(const LoopGeometry &loop)
{
    using Model = std::shared_ptr<const LoopModel>;
    static std::mutex mutex;
    static LoopGeometry kept;
    static std::shared_future<Model> keptModel;
    const auto same = [](const LoopGeometry &a, const LoopGeometry &b) {
        return a.turns == b.turns && a.edgeM == b.edgeM && a.spacingM == b.spacingM &&
               a.wireDiameterM == b.wireDiameterM;
    };
    std::promise<Model> building;
    std::shared_future<Model> built;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        if (keptModel.valid() && same(kept, loop)) {
            built = keptModel;
        } else {
            kept = loop;
            keptModel = building.get_future().share();
        }
    }
    if (built.valid())
        return built.get();  // outside the lock: a build of the same loop may still be going
    try {
        Model model = std::make_shared<const LoopModel>(loop);
        building.set_value(model);
        return model;
    } catch (...) {
        building.set_exception(std::current_exception());
        throw;
    }
}

double LoopModel::InductanceH(double frequencyHz) const
{
    // The high-frequency inductance plus the internal inductance of the wire
    // at f, from the skin effect's internal impedance (its DC value μ0/8π per
    // metre is the difference between the two sections' distances), plus
    // the change along the four sides as the current redistributes over the
    // turns' sections (the row's proximity solution, wirerow.h).
    //
    // The redistribution grows with r/δ. Its limit (current wholly on the
    // surfaces) is the two-wire line's (μ0/π)·acosh(s/d) against the
    // filaments' (μ0/π)·ln(s/r); below it, the line with a surface impedance
    // (Leontovich) — both tested in wirerow_test. Turns 1.1 diameters apart,
    // L at the top of the range against L at low frequency: −0.8 % for 30
    // turns of 1 m, 1 mm wire (433 kHz, r/δ = 5), −2.0 % for 20 turns of
    // 50 cm, 2 mm (r/δ = 17), −5.5 % for 10 turns of 15 cm, 4 mm (r/δ = 86);
    // in the limit −1.3, −2.3 and −5.6 %. Figures of −1.6 to −2.9 % for the
    // whole high-frequency drop at such spacings are this limit; at the
    // tuning frequencies of thin wires (r/δ of 1 to 5) the current has only
    // partly moved, and taking the limit there would raise the tuned
    // frequencies by up to 0.4 % (0.8 % for 0.1 mm wire). Nothing is counted
    // twice: m_inductanceHf has the current spread evenly round each wire
    // (GMD r), the internal share is the isolated wire's, and the row's
    // change is taken against exactly those (filaments, isolated skin
    // effect).
    if (!(frequencyHz > 0))
        return m_inductanceLf;
    const double r = m_loop.wireDiameterM / 2;
    const double x = InternalImpedancePerM(r, frequencyHz, kCopperResistivity).imag();
    const double internalShare = x / (2 * kPi * frequencyHz * kMu0 / (8 * kPi));
    const double redistributed =
        m_rowInductance ? m_wireLength / m_loop.turns * m_rowInductance->PerM(frequencyHz) : 0.0;
    return m_inductanceHf + (m_inductanceLf - m_inductanceHf) * internalShare + redistributed;
}

double LoopModel::LowFrequencyInductanceH() const { return m_inductanceLf; }
double LoopModel::HighFrequencyInductanceH() const { return m_inductanceHf; }
double LoopModel::SelfCapacitanceF() const { return m_selfCapacitance; }

double LoopModel::SelfResonanceHz() const { return ResonanceHz(0); }

double LoopModel::WireLengthM() const { return std::isfinite(m_inductanceLf) ? m_wireLength : kNaN; }
double LoopModel::LeadLengthM() const { return std::isfinite(m_inductanceLf) ? m_leadLength : kNaN; }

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
    return SideProximityFactor(*m_row, SidePoints(), frequencyHz, kCopperResistivity);
}

double LoopModel::LossResistanceOhm(double frequencyHz) const
{
    // Skin effect of the isolated wire (Bessel internal impedance) times the
    // proximity effect of the other turns of the side (Smith 1972) in the
    // field of the other sides (sidefield.h), over the whole helix; the
    // leads to the capacitor with the skin effect alone.
    const double r = m_loop.wireDiameterM / 2;
    const double skin = InternalImpedancePerM(r, frequencyHz, kCopperResistivity).real();
    return (WireLengthM() * ProximityFactor(frequencyHz) + m_leadLength) * skin;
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
    // Balanis's small-loop condition (a uniform current: a tenth of λ), on
    // the whole wire the current runs through, not on one turn.
    return (m_wireLength + m_leadLength) < 0.1 * kLightSpeed / frequencyHz;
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
    if (const InputProblem p = GeometryProblem(in.loop); p != InputProblem::None)
        return fail(p);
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
    case InputProblem::TurnsTooClose:
        return "The spacing must be at least 1.1 wire diameters: the refined model has not been checked on "
               "closer turns.";
    case InputProblem::EdgeTooShort:
        return "The edge must be at least 20 wire diameters for the thin-wire model.";
    case InputProblem::EdgeTooLong:
        return "The edge must be at most 100000 wire diameters: beyond, the model's integrals lose their accuracy.";
    case InputProblem::EdgeOutOfRange:
        return "The refined model takes edges from 1 cm to 100 m: a larger loop is not small against the "
               "wavelength at its tuned frequencies.";
    case InputProblem::SpacingAboveEdge:
        return "The spacing must not be larger than the edge: the refined model is made for flat windings.";
    }
    return std::string();
}

RefinedFigures ComputeRefined(const RefinedInputs &inputs)
{
    return ComputeRefined(LoopModel(inputs.loop), inputs.cmaxPF, inputs.cminPF);
}

RefinedFigures ComputeRefined(const LoopModel &model, double cmaxPF, double cminPF, double strayPF)
{
    RefinedFigures r;
    r.inductanceUH = model.LowFrequencyInductanceH() * 1e6;
    r.inductanceHfUH = model.HighFrequencyInductanceH() * 1e6;
    r.selfCapacitancePF = model.SelfCapacitanceF() * 1e12;
    r.selfResonanceKHz = model.SelfResonanceHz() / 1000;
    r.wireLengthM = model.WireLengthM();
    r.dcResistanceOhm = model.DcResistanceOhm();
    const auto tune = [&](double capacitancePF) {
        TuningPoint p = model.Tune(capacitancePF > 0 ? capacitancePF + strayPF : capacitancePF);
        p.capacitancePF = capacitancePF;
        return p;
    };
    // The two ends are independent: with a second thread, side by side.
    std::future<TuningPoint> highest;
    if (model.Threads() >= 2)
        highest = std::async(std::launch::async, tune, cminPF);
    r.lowest = tune(cmaxPF);
    r.highest = highest.valid() ? highest.get() : tune(cminPF);
    const double wholeWire = model.WireLengthM() + model.LeadLengthM();
    for (const TuningPoint *p : {&r.lowest, &r.highest})
        if (!p->smallLoop && std::isfinite(p->frequencyKHz))
            r.warnings.push_back({RefinedWarning::Kind::NotSmallLoop, p->frequencyKHz,
                                  wholeWire * p->frequencyKHz * 1000 / kLightSpeed});
    double top = std::max(r.lowest.frequencyKHz, r.highest.frequencyKHz);
    if (std::isnan(top))
        top = std::isnan(r.lowest.frequencyKHz) ? r.highest.frequencyKHz : r.lowest.frequencyKHz;
    if (top > kNearSelfResonance * r.selfResonanceKHz)
        r.warnings.push_back({RefinedWarning::Kind::NearSelfResonance, top, top / r.selfResonanceKHz});
    return r;
}

std::string WarningText(const RefinedWarning &w)
{
    const std::string at = FormatFixed(w.frequencyKHz, 0) + " kHz";
    switch (w.kind) {
    case RefinedWarning::Kind::NotSmallLoop:
        return "At " + at + " the whole wire is " + FormatFixed(w.fraction, 2) +
               " wavelength long, more than a tenth: the small-loop radiation resistance no longer holds.";
    case RefinedWarning::Kind::NearSelfResonance:
        return "The top of the range, " + at + ", is " + FormatFixed(100 * w.fraction, 0) +
               " % of the self-resonance: above 70 % the lumped model (the winding capacitance across L) "
               "loses accuracy.";
    }
    return std::string();
}

} // namespace quadrix::physics
