// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/refinedcli.h"

#include "cli/cli.h"
#include "estimates/estimates.h"
#include "estimates/circuitjson.h"
#include "estimates/refinedjson.h"
#include "physics/necdeck.h"
#include "physics/refined.h"
#include "report/reportfile.h"

namespace quadrix {

int RunRefinedCli(const LoopForm &form, bool json, const std::string &necPath, const physics::CircuitInputs &circuit,
                  std::ostream &out, std::ostream &err)
{
    std::string why;
    // The circuit inputs are checked first, so a bad circuit is reported even for a loop the model
    // would refuse.
    if (!physics::CheckCircuitInputs(circuit, &why)) {
        err << "quadrix-cli: " << why << '\n';
        return kExitFailure;
    }
    const std::optional<physics::RefinedInputs> inputs = physics::ReadRefinedInputs(form, &why);
    // `why` is shared: the range check runs only when reading the inputs left no reason, and any
    // reason left by either step, or missing inputs, fails at the next test.
    if (inputs && why.empty())
        why = OutsideRefinedRange(*inputs);
    if (!inputs || !why.empty()) {
        err << "quadrix-cli: the refined model cannot take this loop" << (why.empty() ? "" : ": ") << why << '\n';
        return kExitFailure;
    }
    // The deck is written before any JSON, so a deck that cannot be made or saved ends with exit 1
    // and nothing on out.
    if (!necPath.empty()) {
        // Written beside the target and renamed into place, as a report.
        std::string refusal;
        const std::string deck = physics::NecDeck(*inputs, physics::NecDeckOptions(), &refusal);
        // An empty deck is the refusal; its reason is in `refusal`.
        if (deck.empty()) {
            err << "quadrix-cli: no NEC-2 deck for this loop: " << refusal << '\n';
            return kExitFailure;
        }
        const SaveResult saved = SaveReportFile(necPath, deck);
        if (!saved.ok()) {
            err << FileErrorText(saved.cause, necPath) << '\n';
            return kExitFailure;
        }
    }
    if (json) {
        // With every circuit input at its default the plain refined object is printed; otherwise
        // the circuit's figures, with the circuit inputs passed along.
        if (circuit.Defaults())
            out << RefinedJson(physics::ComputeRefined(*inputs));
        else
            out << CircuitJson(physics::ComputeCircuit(*inputs, circuit), circuit);
        out.flush();
        if (!out) {
            err << "quadrix-cli: could not write to standard output\n";
            return kExitFailure;
        }
    }
    // With json unset and no NEC path, the inputs are only checked.
    return kExitOk;
}

} // namespace quadrix
