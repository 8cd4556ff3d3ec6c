// SPDX-License-Identifier: GPL-3.0-or-later
// The refined model as the design search sees it: one loop, built once, asked
// for its figures at any frequency and for its tuned points with a parallel
// (stray) capacitance beside the tuning capacitor. The only place the search
// meets the physics library, so that a change of that library's interface
// touches this file alone.
#pragma once

#include "physics/refined.h"

#include <memory>

namespace quadrix::design
{

struct Geometry {
    int turns = 0;
    double edgeCm = 0;
    double spacingMm = 0;
    double wireMm = 0;
};

physics::LoopGeometry ToPhysics(const Geometry &g);

// Whether the refined model takes the loop at all (turns, touching turns,
// edge against the wire).
bool ModelTakes(const Geometry &g);

class RefinedLoop
{
public:
    explicit RefinedLoop(const Geometry &g);
    ~RefinedLoop();
    RefinedLoop(const RefinedLoop &) = delete;
    RefinedLoop &operator=(const RefinedLoop &) = delete;

    bool Valid() const; // finite inductance and self-capacitance
    double InductanceH(double frequencyHz) const;
    double SelfCapacitancePF() const;
    double SelfResonanceKHz() const;
    double WireLengthM() const;
    // The frequency (kHz) the loop tunes to with the tuning capacitor at
    // `tuningPF` and `strayPF` more in parallel.
    double TunedKHz(double tuningPF, double strayPF) const;
    // Q of the tuned circuit at a frequency (lossless capacitor): 2πfL/(R_loss + R_rad).
    double QAt(double frequencyHz) const;
    // The tuned point of the physics library, for the stray capacitance
    // added to the tuning capacitor; its capacitance is the tuning
    // capacitor's alone.
    physics::TuningPoint Tune(double tuningPF, double strayPF) const;
    // The refined figures as --refined gives them, with the stray
    // capacitance in parallel at both ends.
    physics::RefinedFigures Figures(double cmaxPF, double cminPF, double strayPF) const;

private:
    std::unique_ptr<physics::LoopModel> m_model;
};

} // namespace quadrix::design
