// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/refinedcli.h"

#include "cli/cli.h"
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
    if (!physics::CheckCircuitInputs(circuit, &why)) {
        err << "quadrix-cli: " << why << '\n';
        return kExitFailure;
    }
    const std::optional<physics::RefinedInputs> inputs = physics::ReadRefinedInputs(form, &why);
    if (!inputs) {
        err << "quadrix-cli: the refined model cannot take this loop" << (why.empty() ? "" : ": ") << why << '\n';
        return kExitFailure;
    }
    if (!necPath.empty()) {
        // Written beside the target and renamed into place, as a report.
        const SaveResult saved = SaveReportFile(necPath, physics::NecDeck(*inputs));
        if (!saved.ok()) {
            err << FileErrorText(saved.cause, necPath) << '\n';
            return kExitFailure;
        }
    }
    if (json) {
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
    return kExitOk;
}

} // namespace quadrix
