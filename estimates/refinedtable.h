// SPDX-License-Identifier: GPL-3.0-or-later
// What the "Stime raffinate" / "Refined estimates" window shows, apart from
// any window: for each quantity its unit, the program's standard figure (read
// from the form's fields by the number rules), the refined estimate and the
// difference in percent, in Italian or English.
//
// A figure that cannot be given (an empty or unreadable field, a model that
// does not apply, a value that is not finite) is a dash, never a number.
#pragma once

#include "calc/language.h"
#include "physics/refined.h"

#include <optional>
#include <string>
#include <vector>

namespace quadrix {

class LoopForm;

// The dash shown where there is no figure.
inline constexpr const char *kNoFigure = "\u2014";

struct RefinedRow {
    bool heading = false;   // a section title: only `quantity` is set
    std::string quantity;
    std::string unit;
    std::string standard;   // the loop calculations' figure
    std::string refined;
    std::string difference; // (refined − standard) / standard, in percent
};

// The rows of the window: the winding, then the lowest and the highest end of
// the tuning range. figures is null when the model has nothing to show.
std::vector<RefinedRow> BuildRefinedRows(const LoopForm &form, const physics::RefinedFigures *figures,
                                         Language language);

// The notes under the table: what the model leaves out and where a figure is
// outside its validity. Without figures the first note says why the model has
// none (problem, when it is not None).
std::vector<std::string> RefinedNotes(const physics::RefinedFigures *figures, Language language,
                                      physics::InputProblem problem = physics::InputProblem::None);

// Why the model does not take the loop, in a sentence of the face's language;
// empty for None.
std::string InputProblemText(physics::InputProblem problem, Language language);

struct RefinedTexts {
    const char *title;
    const char *quantity;
    const char *unit;
    const char *standard;
    const char *refined;
    const char *difference;
    const char *exportNec;    // the export button
    const char *close;
    const char *computing;    // shown while new figures are being computed
    const char *necFilter;    // file dialog filter
    const char *necSaved;     // confirmation, followed by the path
    const char *refinedCurve; // item of the graph's context menu
};

const RefinedTexts &RefinedTextsFor(Language language);

// A figure as the window shows it: three decimals, or four significant digits
// below 1; a dash when not finite.
std::string FormatFigure(double value);

// The difference of refined against standard in percent with one decimal and
// a sign ("+12.5", "-87.3", "0.0"); a dash when either is missing or the
// standard figure is 0.
std::string FormatDifference(std::optional<double> standard, std::optional<double> refined);

// A field's value by the number rules, or nothing when the field's text does
// not start with a number or gives a value that is not finite.
std::optional<double> FieldFigure(const LoopForm &form, int id);

} // namespace quadrix
