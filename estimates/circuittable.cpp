// SPDX-License-Identifier: GPL-3.0-or-later
#include "estimates/circuittable.h"

#include "estimates/estimates.h"

#include <cmath>

namespace quadrix {

namespace {

// Numbers compared so that NaN (a field that is not a number) equals NaN.
bool Same(double x, double y) { return x == y || (std::isnan(x) && std::isnan(y)); }

// Compares every circuit input with Same, so two unset (NaN) fields count as equal, for example a
// series-resistance setup whose Q is NaN on both sides; couplingTurns is compared with plain ==.
bool SameCircuit(const physics::CircuitInputs &a, const physics::CircuitInputs &b)
{
    return Same(a.capacitorQ, b.capacitorQ) && Same(a.capacitorSeriesOhm, b.capacitorSeriesOhm) &&
           Same(a.capacitorAtFrequencyHz, b.capacitorAtFrequencyHz) && Same(a.strayPF, b.strayPF) &&
           a.couplingTurns == b.couplingTurns && Same(a.receiverOhm, b.receiverOhm);
}

// Two resonances match when kind, frequency, resistance, Q and the source of Q all agree; NaN
// values match NaN.
bool SameResonance(const measure::Resonance &a, const measure::Resonance &b)
{
    return a.kind == b.kind && Same(a.frequencyHz, b.frequencyHz) && Same(a.resistanceOhm, b.resistanceOhm) &&
           Same(a.q, b.q) && a.qFrom == b.qFrom;
}

} // namespace

// The cheap scalar checks and the size test come first, so lists of different length return false
// without walking them; the resonance lists are then compared only when everything else agrees.
bool SameRequest(const CircuitRequest &a, const CircuitRequest &b)
{
    if (!SameInputs(a.inputs, b.inputs) || !SameCircuit(a.circuit, b.circuit) || a.measured != b.measured ||
        a.measurementName != b.measurementName || !Same(a.capacitorPF, b.capacitorPF) ||
        a.resonances.size() != b.resonances.size())
        return false;
    // Compared position by position: the same resonances in another order make a different
    // request.
    for (std::size_t i = 0; i < a.resonances.size(); ++i) {
        if (!SameResonance(a.resonances[i], b.resonances[i]))
            return false;
    }
    return true;
}

// The request is copied into the result, so BuildCircuitRows and CircuitNotes, which read only the
// result, describe exactly the inputs that produced these figures.
CircuitResult ComputeCircuitResult(const CircuitRequest &request)
{
    CircuitResult result;
    result.request = request;
    // Computed even when every circuit input is at its default; whether the figures are shown is
    // decided later by BuildCircuitRows.
    result.figures = physics::ComputeCircuit(request.inputs, request.circuit);
    if (request.measured) {
        // Only an open measurement is compared; otherwise tank stays empty. The model comes from
        // SharedLoopModel for this loop, and CompareMeasured leaves tank empty when the file has
        // no parallel resonance.
        result.tank = CompareMeasured(*physics::SharedLoopModel(request.inputs.loop), request.resonances,
                                      request.capacitorPF);
    }
    return result;
}

// Rows come out in a fixed order: the two circuit ends (lowest frequency first), then the
// measurement section. Either part can be absent, and then the vector can be empty.
std::vector<RefinedRow> BuildCircuitRows(const CircuitResult &result, int language)
{
    const bool it = language == 0;
    std::vector<RefinedRow> rows;
    // Takes std::string rather than const char*, because the measurement heading is built by
    // joining the file name.
    const auto heading = [&rows, it](const std::string &italian, const std::string &english) {
        RefinedRow row;
        row.heading = true;
        row.quantity = it ? italian : english;
        rows.push_back(row);
    };
    // Circuit and measurement figures have no standard counterpart, so the standard and difference
    // columns are always kNoFigure; a NaN value also becomes kNoFigure through FormatFigure.
    const auto add = [&rows, it](const char *italian, const char *english, const char *unit, double value) {
        RefinedRow row;
        row.quantity = it ? italian : english;
        row.unit = unit;
        row.standard = kNoFigure;
        row.refined = FormatFigure(value);
        row.difference = kNoFigure;
        rows.push_back(row);
    };
    const physics::CircuitInputs &circuit = result.request.circuit;
    // The circuit section is shown only when some input differs from its default and the inputs
    // pass the check (nullptr: no reason wanted); refused inputs are reported by CircuitNotes
    // instead.
    if (!circuit.Defaults() && physics::CheckCircuitInputs(circuit, nullptr)) {
        const bool coupled = circuit.couplingTurns > 0;
        // One end of the range: tuned is the refined point for that end inside the circuit
        // figures, and p holds the circuit's own figures at the same end.
        const auto end = [&](const physics::TuningPoint &tuned, const physics::CircuitPoint &p) {
            // The tuned frequency is added only when a stray capacitance is set; its value comes
            // from the refined point carried in the circuit figures.
            if (circuit.strayPF > 0)
                add("Frequenza di accordo (con capacit\u00e0 parassita)", "Tuned frequency (with stray capacitance)",
                    "kHz", tuned.frequencyKHz);
            add("Resistenza di perdita del condensatore", "Capacitor loss resistance", "\u03a9", p.capacitorLossOhm);
            add("Q caricato", "Loaded Q", "", p.qLoaded);
            add("Larghezza di banda caricata (-3 dB)", "Loaded bandwidth (-3 dB)", "kHz", p.bandwidthLoadedKHz);
            add("Altezza efficace 2\u03c0NA/\u03bb", "Effective height 2\u03c0NA/\u03bb", "m", p.effectiveHeightM);
            // The voltage scales linearly with the field, so the same number is given twice with
            // two units: a value of 3.2 reads 3.2 µV at 1 µV/m and 3.2 mV at 1 mV/m. The labels
            // name the receiver when a coupling loop is set, and the capacitor otherwise.
            add(coupled ? "Tensione al ricevitore con 1 \u00b5V/m"
                        : "Tensione ai capi del condensatore con 1 \u00b5V/m",
                coupled ? "Receiver voltage at 1 \u00b5V/m" : "Voltage across the capacitor at 1 \u00b5V/m", "\u00b5V",
                p.receiverMicrovoltsPerMicrovoltPerMetre);
            add(coupled ? "Tensione al ricevitore con 1 mV/m" : "Tensione ai capi del condensatore con 1 mV/m",
                coupled ? "Receiver voltage at 1 mV/m" : "Voltage across the capacitor at 1 mV/m", "mV",
                p.receiverMicrovoltsPerMicrovoltPerMetre);
            // Matching turns have a meaning only with a coupling loop, so the row appears only
            // when couplingTurns > 0.
            if (coupled)
                add("Spire di accoppiamento adatte (Q dimezzato)", "Matching coupling turns (Q halved)", "",
                    p.matchingTurns);
        };
        heading("Nel circuito: frequenza minima (capacit\u00e0 max)",
                "In its circuit: lowest frequency (highest capacitance)");
        // The lowest-frequency end pairs figures.refined.lowest with figures.lowest; this is the
        // same order as the refined table above these rows.
        end(result.figures.refined.lowest, result.figures.lowest);
        heading("Nel circuito: frequenza massima (capacit\u00e0 min)",
                "In its circuit: highest frequency (lowest capacitance)");
        end(result.figures.refined.highest, result.figures.highest);
    }
    // The measurement section depends only on an open file, not on whether the circuit inputs are
    // defaults or accepted.
    if (result.request.measured) {
        heading("Misura: " + result.request.measurementName, "Measurement: " + result.request.measurementName);
        // Each resonance, in file order, gives three rows. The frequency goes from Hz to kHz, for
        // example 1234500 Hz becomes 1234.5 kHz.
        for (const measure::Resonance &r : result.request.resonances) {
            const bool parallel = r.kind == measure::ResonanceKind::Parallel;
            add(parallel ? "Risonanza parallela" : "Risonanza serie",
                parallel ? "Parallel resonance" : "Series resonance", "kHz", r.frequencyHz / 1000);
            add("Resistenza alla risonanza", "Resistance at resonance", "\u03a9", r.resistanceOhm);
            // Any source of Q other than Bandwidth is labelled as the reactance slope.
            add(r.qFrom == measure::QSource::Bandwidth ? "Q misurato (larghezza a -3 dB)"
                                                       : "Q misurato (pendenza della reattanza)",
                r.qFrom == measure::QSource::Bandwidth ? "Measured Q (-3 dB width)" : "Measured Q (reactance slope)",
                "", r.q);
        }
        // Only the capacitance field that MeasuredTank fills is shown: stray when a capacitor was
        // set (measured self is NaN then), measured self when capacitorPF is 0 (stray is NaN
        // then).
        if (const std::optional<MeasuredTank> &tank = result.tank) {
            add("Capacit\u00e0 propria (modello)", "Self-capacitance (model)", "pF", tank->selfCapacitancePF);
            if (tank->capacitorPF > 0)
                add("Capacit\u00e0 parassita che spiega la misura", "Stray capacitance that explains it", "pF",
                    tank->strayCapacitancePF);
            else
                add("Capacit\u00e0 propria misurata", "Measured self-capacitance", "pF",
                    tank->measuredSelfCapacitancePF);
        }
    }
    return rows;
}

// At most one circuit note: the refusal text when the inputs fail the check, or the models'
// description when they are accepted and not default. Measurement notes follow.
std::vector<std::string> CircuitNotes(const CircuitResult &result, int language)
{
    const bool it = language == 0;
    std::vector<std::string> notes;
    const physics::CircuitInputs &circuit = result.request.circuit;
    const std::string problem = CircuitProblemText(circuit, language);
    if (!problem.empty())
        notes.push_back(problem);
    else if (!circuit.Defaults()) {
        notes.push_back(it ? "Nel circuito: perdite del condensatore come resistenza in serie 1/(\u03c9CQ), percorsa "
                             "solo dalla sua parte della corrente capacitiva; ricevitore attraverso un trasformatore "
                             "ideale N:n (senza induttanza dispersa, perdite e capacit\u00e0 della spira di "
                             "accoppiamento); altezza efficace 2\u03c0NA/\u03bb di una spira piccola."
                           : "In its circuit: the capacitor's loss as a series resistance 1/(\u03c9CQ), carrying "
                             "only its share of the capacitive current; the receiver through an ideal N:n "
                             "transformer (no leakage inductance, no loss or capacitance of the coupling loop); "
                             "effective height 2\u03c0NA/\u03bb of a small loop.");
    }
    // No resonance at all and no parallel resonance get different notes; a file with a tank adds
    // no note.
    if (result.request.measured) {
        if (result.request.resonances.empty())
            notes.push_back(it ? "La misura non ha risonanze: la reattanza non cambia segno."
                               : "The measurement has no resonance: the reactance does not change sign.");
        else if (!result.tank)
            notes.push_back(CircuitTextsFor(language).noParallel);
    }
    return notes;
}

// Both tables are built once, on first call, by positional aggregate initialisation: their strings
// must stay in the order of CircuitTexts' fields, and a new field needs a string at the same place
// in each table. Language 0 selects Italian, any other value English.
const CircuitTexts &CircuitTextsFor(int language)
{
    static const CircuitTexts italian{
        "Nel circuito e al banco",
        "Perdite del condensatore:",
        "nessuna",
        "Q",
        "R serie (\u03a9)",
        "a (kHz):",
        "Capacit\u00e0 parassita (pF):",
        "Spira di accoppiamento al ricevitore",
        "Spire:",
        "Ricevitore (\u03a9):",
        "Apri misura...",
        "Condensatore nella misura (pF, 0 = nessuno):",
        "Usa come capacit\u00e0 parassita",
        "Mostra misura",
        "Touchstone a una porta (*.s1p *.ts)|*.s1p;*.ts|Tutti i file (*.*)|*.*||",
        "Nessuna misura aperta",
        "La misura non ha una risonanza parallela: non dice nulla delle capacit\u00e0.",
        "Condensatore nella misura",
        "Come era regolato il condensatore durante la misura?",
        "Nessun condensatore (autorisonanza)",
        "Condensatore a (pF):",
        "Lettura di ",
        "Annulla lettura",
    };
    static const CircuitTexts english{
        "In its circuit and on the bench",
        "Capacitor loss:",
        "none",
        "Q",
        "Series R (\u03a9)",
        "at (kHz):",
        "Stray capacitance (pF):",
        "Coupling loop to the receiver",
        "Turns:",
        "Receiver (\u03a9):",
        "Open measurement...",
        "Capacitor in the measurement (pF, 0 = none):",
        "Use as stray capacitance",
        "Show measurement",
        "One-port Touchstone (*.s1p *.ts)|*.s1p;*.ts|All files (*.*)|*.*||",
        "No measurement open",
        "The measurement has no parallel resonance: it says nothing about the capacitances.",
        "Capacitor in the measurement",
        "How was the capacitor set while the loop was measured?",
        "No capacitor (self-resonance)",
        "Capacitor at (pF):",
        "Reading ",
        "Cancel reading",
    };
    return language == 0 ? italian : english;
}

// The result is empty when CheckCircuit finds no problem. For English the reason comes from
// physics::CheckCircuitInputs; for Italian it comes from the local table.
std::string CircuitProblemText(const physics::CircuitInputs &circuit, int language)
{
    const physics::CircuitProblem problem = physics::CheckCircuit(circuit);
    if (problem == physics::CircuitProblem::None)
        return {};
    if (language != 0) {
        std::string why;
        physics::CheckCircuitInputs(circuit, &why);
        return "The circuit's inputs are not taken: " + why + ".";
    }
    // Indexed by the numeric value of CircuitProblem, so the entries must follow the enum's order.
    // Entry 0 pairs with None, which has already returned empty above.
    static const char *const kItalian[] = {
        "",
        "il Q del condensatore deve essere un numero positivo",
        "la resistenza serie del condensatore deve essere un numero positivo",
        "la resistenza serie del condensatore richiede la frequenza positiva a cui vale",
        "dare il Q del condensatore o la sua resistenza serie, non entrambi",
        "la capacit\u00e0 parassita deve essere un numero non negativo",
        "le spire di accoppiamento devono essere un numero intero da 1 a 1000",
        "la resistenza del ricevitore deve essere un numero positivo",
    };
    return std::string("Ingressi del circuito non accettati: ") + kItalian[static_cast<int>(problem)] + ".";
}

} // namespace quadrix
