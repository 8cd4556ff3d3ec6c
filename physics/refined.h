// SPDX-License-Identifier: GPL-3.0-or-later
// Refined estimates of a square multi-turn loop: a physical model of the
// actual winding, shown beside the loop calculations' figures, never instead
// of them. Standard library only (plus the calc/ field store for reading the
// inputs); every model names its published source where it is implemented.
//
// The winding is a square helix of N turns, all of the same size: turn k lies
// around the axis z at z = k·s, and each of its four straight sides rises s/4
// so that the wire is one continuous helix from one terminal to the other;
// the terminals are led out of the winding to the capacitor (LoopWires).
// Bare copper (100 % IACS, ρ = 1.7241e-8 Ω·m) in air, no ground, lossless
// capacitor.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quadrix {

class LoopForm;

namespace physics {

class RowModel;
class RowInductanceChange;
struct SidePoint;

struct LoopGeometry {
    int turns = 0;              // N ≥ 1
    double edgeM = 0;           // side of a turn, wire centre line, metres
    double spacingM = 0;        // centre-to-centre distance between turns, metres
    double wireDiameterM = 0;   // metres
};

// The loops the model takes, the range it was checked over (1 to 100 turns,
// edges of 15 to 300 cm, 0.1 to 4 mm wire, spacings of 1.1 to 20 diameters)
// and some way beyond it, never where its figures would mean nothing:
// - 1 to kMaxTurns turns;
// - wires that do not touch: spacing above the diameter, and not below
//   kMinSpacingInDiameters (for two turns or more: a single turn has no
//   neighbour): the row's multipole solution converges closer (its orders
//   grow as the gap closes), but the whole model has not been checked there;
// - a flat winding: spacing not above the edge (the proximity and charge
//   models take the turns of a side as a row across it);
// - an edge of kMinEdgeInDiameters to kMaxEdgeInDiameters wire diameters
//   (the thin-wire models need wires long against their width; far beyond
//   the checked 30000 diameters the quadratures lose their accuracy);
// - an edge of kMinEdgeM to kMaxEdgeM: a larger square is no longer small
//   against the wavelength at the frequencies a tuning capacitor gives it
//   (100 m of edge and one turn resonate where the perimeter is about half a
//   wavelength), a smaller one is outside what thin-wire models describe.
inline constexpr int kMaxTurns = 100;
inline constexpr double kMinEdgeInDiameters = 20;
inline constexpr double kMinSpacingInDiameters = 1.1;
inline constexpr double kMaxEdgeInDiameters = 100000;
inline constexpr double kMinEdgeM = 0.01;
inline constexpr double kMaxEdgeM = 100;

struct Point3 {
    double x = 0, y = 0, z = 0; // metres
};

enum class InputProblem;

// Why the model does not take the loop (None when it does; see kMaxTurns);
// cheap, and the whole check: a loop it takes is computed in bounded time.
InputProblem GeometryProblem(const LoopGeometry &loop);
// Whether the model takes the loop: GeometryProblem gives None.
bool ModelTakes(const LoopGeometry &loop);

// The rise of one turn the model winds: the spacing, but for a single turn
// (where the spacing means nothing) four wire diameters, so that its two
// terminals lie clear of each other.
double ModelPitchM(const LoopGeometry &loop);

// The corner points of the helix from the first terminal to the second: 4N+1
// points (the last lies N·p above the first, p = ModelPitchM).
std::vector<Point3> HelixCorners(const LoopGeometry &loop);

// A straight wire of the loop's circuit, from a to b (the current's way).
struct StraightWire {
    Point3 a, b;
};

// How far the terminals are led out of the winding: 5 % of the edge, at
// least ten wire diameters.
double LeadOutM(const LoopGeometry &loop);

// The whole closed circuit the model computes and the NEC deck exports:
// the 4N sides of the helix in winding order (HelixCorners), then the
// closure, which never comes near a turn: a radial lead from the helix's
// last point straight out of the corner (along the diagonal, away from the
// winding, LeadOutM long), the feed wire parallel to the axis back down to
// the level of the first point (the tuning capacitor sits at its middle),
// and a radial lead in to the first point. 4N + 3 wires; empty when the
// model does not take the loop.
std::vector<StraightWire> LoopWires(const LoopGeometry &loop);
inline constexpr int kClosureWires = 3;

// One end (or any point) of the tuning range with the refined model.
struct TuningPoint {
    double capacitancePF = 0;           // the tuning capacitor alone
    double frequencyKHz = 0;            // solves f = 1/(2π√(L(f)·(C + Cself)))
    double acResistanceOhm = 0;         // loss resistance at f: skin and proximity
    double radiationResistanceOhm = 0;  // small-loop radiation resistance at f
    double q = 0;                       // 2πfL / (R_loss + R_rad): an upper bound
    double bandwidthKHz = 0;            // −3 dB bandwidth f / Q
    bool smallLoop = true;              // the whole wire well below λ: R_rad valid
};

// Where a figure of the model holds less well, said beside the figures.
struct RefinedWarning {
    enum class Kind {
        NotSmallLoop,       // at frequencyKHz the whole wire is `fraction` of λ long (over a tenth)
        NearSelfResonance,  // the top of the range is `fraction` of the self-resonance (over 0.7)
    };
    Kind kind = Kind::NotSmallLoop;
    double frequencyKHz = 0;
    double fraction = 0;
};

// The warning as a plain English sentence.
std::string WarningText(const RefinedWarning &warning);

// The tuned frequency above which the lumped model (L(f) with the winding's
// capacitance across it) is said to lose accuracy, over the self-resonance.
inline constexpr double kNearSelfResonance = 0.7;

struct RefinedInputs {
    LoopGeometry loop;
    double cmaxPF = 0;  // the tuning capacitor's highest capacitance
    double cminPF = 0;  // and its lowest
};

// The expensive part of the model is done once, on construction (partial
// inductances, the charge solution); the frequency-dependent figures are
// cheap, so a whole tuning curve costs little more than one point.
class LoopModel {
public:
    // Each side is cut into pieces for the capacitance and the partial
    // inductances: 8, down to 4 for many turns (the self-capacitance then
    // moves by under 0.5 %).
    static int PiecesPerSideFor(int turns);

    // A geometry the model does not take (see kMaxTurns) gives NaN figures.
    explicit LoopModel(const LoopGeometry &loop);
    LoopModel(const LoopGeometry &loop, int piecesPerSide);
    // threads: how many the construction and ComputeRefined may use. With
    // two, the parts that do not wait for each other run side by side (the
    // partial inductances beside the capacitance's set-up, the row's two
    // halves, the side field beside the charge solution, the two ends of
    // the tuning range); every figure is the same, bit for bit. The other
    // constructors take DefaultThreads(); a caller that runs several models
    // at once itself passes 1.
    LoopModel(const LoopGeometry &loop, int piecesPerSide, int threads);
    // 2 where the machine runs two threads or more at once, else 1.
    static int DefaultThreads();
    int Threads() const { return m_threads; }

    const LoopGeometry &Geometry() const { return m_loop; }
    // External + internal at f, and the change as the current redistributes
    // over the close turns' sections (the proximity effect's reactance).
    double InductanceH(double frequencyHz) const;
    double LowFrequencyInductanceH() const;         // round section's GMD r·e^−1/4
    double HighFrequencyInductanceH() const;        // GMD r (no internal flux)
    // The estimated error the bounded quadratures left in the inductance
    // (H; far below 1e-6 of it for every loop the model takes).
    double InductanceErrorH() const { return m_inductanceError; }
    double SelfCapacitanceF() const;
    double SelfResonanceHz() const;
    double WireLengthM() const;                     // the helix, the closure excluded
    double LeadLengthM() const;                     // the closure: both leads and the feed wire
    double DcResistanceOhm() const;                 // of the helix, the closure excluded
    double LossResistanceOhm(double frequencyHz) const;
    double RadiationResistanceOhm(double frequencyHz) const;
    // The loss of the helix at f over its skin-effect loss alone (1 at DC):
    // each side's turns as a row in the field of the rest of the loop
    // (sidefield.h).
    double ProximityFactor(double frequencyHz) const;
    // Whether the small-loop radiation resistance holds at f: the current
    // is the same all along the wire only while the whole wire (helix and
    // closure) is below λ/10.
    bool SmallLoop(double frequencyHz) const;
    // The frequency at which L(f) resonates with the tuning capacitance (F)
    // plus the self-capacitance; NaN when the sum is not positive.
    double ResonanceHz(double capacitanceF) const;
    // The tuned point for a tuning capacitance in pF (all figures NaN when
    // it is not a positive number).
    TuningPoint Tune(double capacitancePF) const;

private:
    LoopGeometry m_loop;
    int m_threads = 1;
    double m_inductanceLf = 0;
    double m_inductanceHf = 0;
    double m_inductanceError = 0;
    double m_selfCapacitance = 0;
    double m_wireLength = 0;
    double m_leadLength = 0;
    double m_rowSpacing = 0;    // centre distance of neighbouring turns across a side
    std::shared_ptr<const RowModel> m_row;  // the turns of a side seen across (two turns or more)
    std::shared_ptr<const RowInductanceChange> m_rowInductance;  // its current redistributed, against f
    // The rest of the loop's field along a side: the loss alone needs it
    // (not the tuning, not a tuning curve), so it is computed when the loss
    // is first asked for, once whichever thread asks.
    struct SideFieldOnce;
    std::shared_ptr<SideFieldOnce> m_sideField;
    const std::vector<SidePoint> &SidePoints() const;
};

// The model of a loop, built once and shared by everything that asks for the
// same geometry (the refined window's figures and curve, the circuit figures,
// the comparison with a measurement): the last geometry asked for is kept,
// and a caller that asks while it is being built waits for that build
// instead of starting its own. Safe from any thread.
std::shared_ptr<const LoopModel> SharedLoopModel(const LoopGeometry &loop);

struct RefinedFigures {
    double inductanceUH = 0;       // low frequency
    double inductanceHfUH = 0;     // high frequency
    double selfCapacitancePF = 0;
    double selfResonanceKHz = 0;
    double wireLengthM = 0;
    double dcResistanceOhm = 0;
    TuningPoint lowest;            // at the highest capacitance
    TuningPoint highest;           // at the lowest capacitance
    std::vector<RefinedWarning> warnings;
};

// Why the model does not take the fields' loop.
enum class InputProblem : int {
    None,
    NoTurns,      // no turn, or a number of turns that cannot be read
    TooManyTurns, // more than kMaxTurns
    Edge,         // an edge that is not a positive number
    Spacing,      // a spacing that is not a positive number
    WireDiameter, // a wire diameter that is not a positive number
    TurnsTouch,   // spacing not above the wire diameter (two turns or more)
    TurnsTooClose, // spacing under kMinSpacingInDiameters (two turns or more)
    EdgeTooShort, // an edge under kMinEdgeInDiameters wire diameters
    SpacingAboveEdge, // spacing above the edge: not a flat winding
    EdgeTooLong,  // an edge over kMaxEdgeInDiameters wire diameters
    EdgeOutOfRange, // an edge outside kMinEdgeM to kMaxEdgeM
};

// Reads turns, edge (cm), spacing (mm), wire diameter (mm) and the capacitor
// range (pF) from the form by the number rules, as the loop calculations
// read them. Empty when they do not describe a loop the model can take (no
// turn, a size that is not positive, turns that touch, see kMaxTurns); then
// *problem, when given, says which (None when the loop is taken). The
// capacitances are not tested: a tuning point of one that is not positive
// has NaN figures.
std::optional<RefinedInputs> ReadRefinedInputs(const LoopForm &form, InputProblem *problem);
// The same, the problem said in English in *why (empty when the loop is taken).
std::optional<RefinedInputs> ReadRefinedInputs(const LoopForm &form, std::string *why = nullptr);

// The problem in an English sentence; empty for None.
std::string InputProblemText(InputProblem problem);

// The figures of a loop the model takes. A caller that evaluates many
// designs or wants more than the figures (a tuning curve, other circuit
// figures) builds the LoopModel once (the costly part: some milliseconds to
// a fraction of a second) and passes it here; everything else is cheap.
RefinedFigures ComputeRefined(const RefinedInputs &inputs);
// strayPF: capacitance across the capacitor (wiring, receiver input), tuned
// with it; each end's capacitancePF stays the capacitor's own.
RefinedFigures ComputeRefined(const LoopModel &model, double cmaxPF, double cminPF, double strayPF = 0);

} // namespace physics
} // namespace quadrix
