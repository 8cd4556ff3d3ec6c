// SPDX-License-Identifier: GPL-3.0-or-later
// Refined estimates of a square multi-turn loop: a physical model of the
// actual winding, shown beside the loop calculations' figures, never instead
// of them. Standard library only (plus the calc/ field store for reading the
// inputs); every model names its published source where it is implemented.
//
// The winding is a square helix of N turns, all of the same size: turn k lies
// around the axis z at z = k·s, and each of its four straight sides rises s/4
// so that the wire is one continuous helix from one terminal to the other; a
// straight closing wire joins the two terminals (where the capacitor sits).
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

struct LoopGeometry {
    int turns = 0;              // N ≥ 1
    double edgeM = 0;           // side of a turn, wire centre line, metres
    double spacingM = 0;        // centre-to-centre distance between turns, metres
    double wireDiameterM = 0;   // metres
};

// The loops the model takes: 1 to kMaxTurns turns, wires that do not touch
// (spacing above the diameter) and an edge of at least kMinEdgeInDiameters
// wire diameters (the thin-wire models need wires long against their width).
inline constexpr int kMaxTurns = 100;
inline constexpr double kMinEdgeInDiameters = 20;

struct Point3 {
    double x = 0, y = 0, z = 0; // metres
};

// Whether the model takes the loop (see kMaxTurns); cheap.
bool ModelTakes(const LoopGeometry &loop);

// The corner points of the helix from the first terminal to the second: 4N+1
// points (the last lies N·s above the first). The closing wire runs from the
// last point back to the first.
std::vector<Point3> HelixCorners(const LoopGeometry &loop);

// One end (or any point) of the tuning range with the refined model.
struct TuningPoint {
    double capacitancePF = 0;           // the tuning capacitor alone
    double frequencyKHz = 0;            // solves f = 1/(2π√(L(f)·(C + Cself)))
    double acResistanceOhm = 0;         // loss resistance at f: skin and proximity
    double radiationResistanceOhm = 0;  // small-loop radiation resistance at f
    double q = 0;                       // 2πfL / (R_loss + R_rad): an upper bound
    double bandwidthKHz = 0;            // −3 dB bandwidth f / Q
    bool smallLoop = true;              // perimeter well below λ: R_rad valid
};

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

    const LoopGeometry &Geometry() const { return m_loop; }
    double InductanceH(double frequencyHz) const;   // external + internal at f
    double LowFrequencyInductanceH() const;         // round section's GMD r·e^−1/4
    double HighFrequencyInductanceH() const;        // GMD r (no internal flux)
    double SelfCapacitanceF() const;
    double SelfResonanceHz() const;
    double WireLengthM() const;                     // the helix, closing wire excluded
    double DcResistanceOhm() const;
    double LossResistanceOhm(double frequencyHz) const;
    double RadiationResistanceOhm(double frequencyHz) const;
    // The loss of the helix at f over its skin-effect loss alone (1 at DC).
    double ProximityFactor(double frequencyHz) const;
    // Whether the small-loop radiation resistance holds at f (perimeter
    // below λ/10).
    bool SmallLoop(double frequencyHz) const;
    // The frequency at which L(f) resonates with the tuning capacitance (F)
    // plus the self-capacitance; NaN when the sum is not positive.
    double ResonanceHz(double capacitanceF) const;
    // The tuned point for a tuning capacitance in pF (all figures NaN when
    // it is not a positive number).
    TuningPoint Tune(double capacitancePF) const;

private:
    LoopGeometry m_loop;
    double m_inductanceLf = 0;
    double m_inductanceHf = 0;
    double m_selfCapacitance = 0;
    double m_wireLength = 0;
    double m_rowSpacing = 0;    // centre distance of neighbouring turns across a side
    std::shared_ptr<const RowModel> m_row;  // the turns of a side seen across (two turns or more)
};

struct RefinedFigures {
    double inductanceUH = 0;       // low frequency
    double inductanceHfUH = 0;     // high frequency
    double selfCapacitancePF = 0;
    double selfResonanceKHz = 0;
    double wireLengthM = 0;
    double dcResistanceOhm = 0;
    TuningPoint lowest;            // at the highest capacitance
    TuningPoint highest;           // at the lowest capacitance
};

// Why the model does not take the fields' loop.
enum class InputProblem {
    None,
    NoTurns,      // no turn, or a number of turns that cannot be read
    TooManyTurns, // more than kMaxTurns
    Edge,         // an edge that is not a positive number
    Spacing,      // a spacing that is not a positive number
    WireDiameter, // a wire diameter that is not a positive number
    TurnsTouch,   // spacing not above the wire diameter
    EdgeTooShort, // an edge under kMinEdgeInDiameters wire diameters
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

RefinedFigures ComputeRefined(const RefinedInputs &inputs);

} // namespace physics
} // namespace quadrix
