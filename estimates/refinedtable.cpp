// SPDX-License-Identifier: GPL-3.0-or-later
#include "estimates/refinedtable.h"

#include "calc/loopcalc.h"
#include "calc/loopform.h"
#include "calc/numbers.h"

#include <cmath>
#include <functional>

namespace quadrix {

namespace {

using Figure = std::optional<double>;

// A value that is not finite becomes "no figure", which is later shown as kNoFigure.
Figure Finite(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

// The six C whitespace characters are compared directly, so the test does not depend on locale or
// on the sign of char.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether the number rule reads a number at the start of text (and not the 0
// it gives for text that is no number).
bool StartsWithNumber(const std::string &text)
{
    // Accepts leading whitespace, one optional sign, then a digit, or a "." followed by a digit: "
    // -3" and ".5" pass, while "", "-", "." and "e5" fail, so such text gives no figure instead of
    // ParseNumber's 0.
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    if (i < text.size() && IsDigit(text[i]))
        return true;
    return i + 1 < text.size() && text[i] == '.' && IsDigit(text[i + 1]);
}

// Resonance of an inductance in µH with a capacitance in pF, in kHz.
Figure ResonanceKHz(Figure inductanceUH, Figure capacitancePF)
{
    // f = 1/(2π√(LC)), with µH to H (/1e6), pF to F (/1e12) and Hz to kHz (/1000): 100 µH with 100
    // pF gives LC = 1e-14 and √ = 1e-7, so 1/(2π·1e-7) ≈ 1591549 Hz ≈ 1591.5 kHz. The !(x > 0)
    // tests also reject NaN.
    if (!inductanceUH || !capacitancePF || !(*inductanceUH > 0) || !(*capacitancePF > 0))
        return std::nullopt;
    return Finite(1.0 / (std::sqrt(*inductanceUH / 1e6 * (*capacitancePF / 1e12)) * constants::kTwoPi) / 1000.0);
}

// Only a positive denominator gives a figure; used below for bandwidth as frequency/Q.
Figure Ratio(Figure numerator, Figure denominator)
{
    if (!numerator || !denominator || !(*denominator > 0))
        return std::nullopt;
    return Finite(*numerator / *denominator);
}

// The form's control ids for one end of the range: tuning capacitance, total capacitance, real
// frequency and real Q.
struct EndFields {
    int capacitance;
    int total;
    int frequency;
    int q;
};

} // namespace

// A field that is empty or does not start like a number gives no figure, not ParseNumber's 0; a
// number that parses to a value that is not finite gives no figure too.
std::optional<double> FieldFigure(const LoopForm &form, int id)
{
    const std::string text = form.GetText(id);
    if (!StartsWithNumber(text))
        return std::nullopt;
    return Finite(ParseNumber(text));
}

// Values of 1 or more, and 0, keep three decimals. Smaller values keep four significant digits:
// 0.01234 has floor(log10) = -2, so 3 - (-2) = 5 decimals, giving "0.01234". The count is capped
// at twelve decimals.
std::string FormatFigure(double value)
{
    if (!std::isfinite(value))
        return kNoFigure;
    const double magnitude = std::fabs(value);
    if (magnitude >= 1.0 || magnitude == 0.0)
        return FormatFixed(value, 3);
    // Four significant digits, at most twelve decimals.
    int decimals = 3 - static_cast<int>(std::floor(std::log10(magnitude)));
    if (decimals > 12)
        decimals = 12;
    return FormatFixed(value, decimals);
}

// The percentage is taken relative to |standard|: standard 200 with refined 210 gives +5.0, and a
// standard of -200 with refined -190 also gives +5.0. A zero or missing figure gives a dash. Below
// 0.05 % the result is "0.0", so no signed zero appears; negative values take their minus from
// FormatFixed.
std::string FormatDifference(std::optional<double> standard, std::optional<double> refined)
{
    if (!standard || !refined || *standard == 0.0)
        return kNoFigure;
    const double percent = (*refined - *standard) / std::fabs(*standard) * 100.0;
    if (!std::isfinite(percent))
        return kNoFigure;
    if (std::fabs(percent) < 0.05)
        return "0.0";
    return (percent > 0 ? "+" : "") + FormatFixed(percent, 1);
}

// Positional initialisation: the strings must follow RefinedTexts' field order, in both tables.
// Only Language::Italian selects Italian.
const RefinedTexts &RefinedTextsFor(Language language)
{
    static const RefinedTexts italian{
        "Stime raffinate",
        "Grandezza",
        "Unit\u00e0",
        "Calcolo Quadrix",
        "Stima raffinata",
        "Differenza [%]",
        "Esporta modello NEC2...",
        "Chiudi",
        "Calcolo in corso...",
        "Modello NEC2 (*.nec)|*.nec|Tutti i file (*.*)|*.*||",
        "Modello NEC2 salvato in\n\n",
        "Curva raffinata",
    };
    static const RefinedTexts english{
        "Refined estimates",
        "Quantity",
        "Unit",
        "Quadrix figure",
        "Refined estimate",
        "Difference [%]",
        "Export NEC2 model...",
        "Close",
        "Computing...",
        "NEC2 model (*.nec)|*.nec|All files (*.*)|*.*||",
        "NEC2 model saved to\n\n",
        "Refined curve",
    };
    return language == Language::Italian ? italian : english;
}

// The standard column is read from the main window's fields and the refined column from figures.
// When figures is null the refined column and the difference are all dashes, while the standard
// figures are still shown.
std::vector<RefinedRow> BuildRefinedRows(const LoopForm &form, const physics::RefinedFigures *figures,
                                         Language language)
{
    const bool it = language == Language::Italian;
    std::vector<RefinedRow> rows;
    const auto heading = [&rows, it](const char *italian, const char *english) {
        RefinedRow row;
        row.heading = true;
        row.quantity = it ? italian : english;
        rows.push_back(row);
    };
    const auto add = [&rows, it](const char *italian, const char *english, const char *unit, Figure standard,
                                 Figure refined) {
        RefinedRow row;
        row.quantity = it ? italian : english;
        row.unit = unit;
        row.standard = standard ? FormatFigure(*standard) : kNoFigure;
        row.refined = refined ? FormatFigure(*refined) : kNoFigure;
        row.difference = FormatDifference(standard, refined);
        rows.push_back(row);
    };
    // A refined figure, when there are figures and it is finite.
    const auto model = [figures](const std::function<double(const physics::RefinedFigures &)> &get) -> Figure {
        return figures ? Finite(get(*figures)) : std::nullopt;
    };

    // Read once and reused: the field inductance is the standard for both the low- and
    // high-frequency inductance, and the field resistance for both the DC and the loss resistance.
    const Figure inductance = FieldFigure(form, IDC_INDUCTANCE);
    const Figure windingCap = FieldFigure(form, IDC_WINDING_CAP);
    const Figure resistance = FieldFigure(form, IDC_WINDING_RES);

    heading("Avvolgimento", "Winding");
    add("Induttanza", "Inductance", "\u00b5H", inductance, model([](auto &f) { return f.inductanceUH; }));
    add("Induttanza ad alta frequenza", "Inductance at high frequency", "\u00b5H", inductance,
        model([](auto &f) { return f.inductanceHfUH; }));
    add("Filo occorrente", "Wire length", "m", FieldFigure(form, IDC_WIRE_LENGTH),
        model([](auto &f) { return f.wireLengthM; }));
    add("Resistenza in continua", "DC resistance", "Ohm", resistance,
        model([](auto &f) { return f.dcResistanceOhm; }));
    add("Capacit\u00e0 avvolgimento", "Winding capacitance", "pF", windingCap,
        model([](auto &f) { return f.selfCapacitancePF; }));
    // No field holds the standard self-resonance: it is derived from the field inductance and
    // winding capacitance through ResonanceKHz.
    add("Autorisonanza", "Self-resonance", "kHz", ResonanceKHz(inductance, windingCap),
        model([](auto &f) { return f.selfResonanceKHz; }));

    const auto end = [&](const EndFields &fields, const physics::TuningPoint *point) {
        // A pointer to member reads any TuningPoint field, giving no figure when there is no
        // point.
        const auto at = [point](double physics::TuningPoint::*member) -> Figure {
            return point ? Finite(point->*member) : std::nullopt;
        };
        // The refined total is the tuning capacitance plus the model's self-capacitance, so it
        // needs both figures and point.
        Figure total;
        if (figures && point)
            total = Finite(point->capacitancePF + figures->selfCapacitancePF);
        const Figure frequency = FieldFigure(form, fields.frequency);
        const Figure q = FieldFigure(form, fields.q);
        add("Capacit\u00e0 di accordo", "Tuning capacitance", "pF", FieldFigure(form, fields.capacitance),
            at(&physics::TuningPoint::capacitancePF));
        add("Capacit\u00e0 totale", "Total capacitance", "pF", FieldFigure(form, fields.total), total);
        add("Frequenza di accordo", "Tuned frequency", "kHz", frequency, at(&physics::TuningPoint::frequencyKHz));
        add("Resistenza di perdita", "Loss resistance", "Ohm", resistance,
            at(&physics::TuningPoint::acResistanceOhm));
        // Radiation resistance has no standard figure, so its standard and difference columns are
        // dashes.
        add("Resistenza di radiazione", "Radiation resistance", "Ohm", std::nullopt,
            at(&physics::TuningPoint::radiationResistanceOhm));
        add("Fattore di merito Q", "Q factor", "", q, at(&physics::TuningPoint::q));
        // The standard bandwidth is derived from the fields as frequency/Q: 1000 kHz with Q 200
        // gives 5 kHz.
        add("Larghezza di banda (-3 dB)", "Bandwidth (-3 dB)", "kHz", Ratio(frequency, q),
            at(&physics::TuningPoint::bandwidthKHz));
    };
    heading("Frequenza minima (capacit\u00e0 max)", "Lowest frequency (highest capacitance)");
    // The lowest-frequency end uses the Cmax fields and figures->lowest; the highest-frequency end
    // below uses the Cmin fields.
    end({IDC_CMAX, IDC_CMAX_TOTAL, IDC_FMIN_REAL, IDC_QMIN_REAL}, figures ? &figures->lowest : nullptr);
    heading("Frequenza massima (capacit\u00e0 min)", "Highest frequency (lowest capacitance)");
    end({IDC_CMIN, IDC_CMIN_TOTAL, IDC_FMAX_REAL, IDC_QMAX_REAL}, figures ? &figures->highest : nullptr);
    return rows;
}

// Any language other than Italian takes physics::InputProblemText. The Italian texts are here, and
// None falls through to an empty string.
std::string InputProblemText(physics::InputProblem problem, Language language)
{
    if (language != Language::Italian)
        return physics::InputProblemText(problem);
    using physics::InputProblem;
    switch (problem) {
    case InputProblem::None:
        break;
    case InputProblem::NoTurns:
        return "Il numero di spire deve essere almeno 1.";
    case InputProblem::TooManyTurns:
        return "Il modello raffinato accetta al massimo " + std::to_string(physics::kMaxTurns) + " spire.";
    case InputProblem::Edge:
        return "Il lato del telaio deve essere un numero positivo.";
    case InputProblem::Spacing:
        return "La distanza tra le spire deve essere un numero positivo.";
    case InputProblem::WireDiameter:
        return "Il diametro del filo deve essere un numero positivo.";
    case InputProblem::TurnsTouch:
        return "Le spire si toccano: la distanza tra le spire deve superare il diametro del filo.";
    case InputProblem::EdgeTooShort:
        return "Il lato del telaio deve essere almeno 20 diametri del filo per il modello a filo sottile.";
    case InputProblem::TurnsTooClose:
        return "La distanza tra le spire deve essere almeno 1.1 diametri del filo: pi\u00f9 vicino, le soluzioni "
               "di prossimit\u00e0 e di carica del modello raffinato non sono precise.";
    case InputProblem::EdgeTooLong:
        return "Il lato del telaio deve essere al massimo 100000 diametri del filo: oltre, gli integrali del "
               "modello perdono precisione.";
    case InputProblem::EdgeOutOfRange:
        return "Il modello raffinato accetta lati da 1 cm a 100 m: una spira pi\u00f9 grande non \u00e8 piccola "
               "rispetto alla lunghezza d'onda alle sue frequenze di accordo.";
    case InputProblem::SpacingAboveEdge:
        return "La distanza tra le spire non deve superare il lato del telaio: il modello raffinato \u00e8 fatto "
               "per avvolgimenti piatti.";
    }
    return std::string();
}

// Without figures a first note says the model does not apply, with the reason when there is one.
// The three notes on the model's scope are always added, and the warnings are added only when
// there are figures.
std::vector<std::string> RefinedNotes(const physics::RefinedFigures *figures, Language language,
                                      physics::InputProblem problem)
{
    const bool it = language == Language::Italian;
    std::vector<std::string> notes;
    if (!figures) {
        std::string note = it ? "Il modello raffinato non si applica a questi dati."
                              : "The refined model cannot take these inputs.";
        const std::string why = InputProblemText(problem, language);
        if (!why.empty())
            note += " " + why;
        notes.push_back(note);
    }
    notes.push_back(it ? "Il calcolo Quadrix \u00e8 quello dei campi della finestra principale, con la capacit\u00e0 "
                         "dell'avvolgimento (dato reale); la stima raffinata viene da un modello fisico "
                         "dell'elica quadrata effettiva (le fonti sono nell'aiuto)."
                       : "The Quadrix figure is the main window's field (the real one, with the winding "
                         "capacitance); the refined estimate comes from a physical model of the actual square "
                         "helix (the sources are in the help).");
    notes.push_back(it ? "Q e larghezza di banda contano solo le perdite del filo (effetto pelle e di prossimit\u00e0) "
                         "e la radiazione: le perdite del condensatore, dell'isolamento e dell'ambiente sono "
                         "escluse, quindi Q \u00e8 un limite superiore."
                       : "Q and bandwidth count only the wire's losses (skin and proximity effect) and radiation: "
                         "the losses of the capacitor, the insulation and the surroundings are left out, so Q is "
                         "an upper bound.");
    notes.push_back(it ? "Filo di rame nudo in aria, lontano dal suolo e da altri conduttori; il filo di "
                         "chiusura verso il condensatore \u00e8 compreso nel modello, non nella lunghezza del filo."
                       : "Bare copper wire in air, far from the ground and other conductors; the closing wire to "
                         "the capacitor is part of the model, not of the wire length.");
    if (figures) {
        // English text comes from physics::WarningText. Italian text is built here from the
        // warning's kind, frequency and fraction.
        for (const physics::RefinedWarning &w : figures->warnings) {
            if (!it) {
                notes.push_back(physics::WarningText(w));
                continue;
            }
            // The frequency is rounded to whole kHz, for example 1523.6 gives "1524 kHz".
            const std::string at = FormatFixed(w.frequencyKHz, 0) + " kHz";
            // Any kind other than NotSmallLoop takes the self-resonance message, with its fraction
            // shown as a percentage: 0.75 gives "75 %".
            if (w.kind == physics::RefinedWarning::Kind::NotSmallLoop)
                notes.push_back("A " + at + " il filo intero \u00e8 lungo " + FormatFixed(w.fraction, 2) +
                                " lunghezze d'onda, pi\u00f9 di un decimo: la resistenza di radiazione della piccola "
                                "spira non vale pi\u00f9.");
            else
                notes.push_back("La cima della gamma, " + at + ", \u00e8 il " + FormatFixed(100 * w.fraction, 0) +
                                " % dell'autorisonanza: oltre il 70 % il modello a costanti concentrate (la capacit\u00e0 "
                                "dell'avvolgimento in parallelo a L) perde precisione.");
        }
    }
    return notes;
}

} // namespace quadrix
