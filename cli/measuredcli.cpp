// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/measuredcli.h"

#include "cli/cli.h"
#include "estimates/circuitjson.h"
#include "measure/resonance.h"
#include "measure/touchstone.h"
#include "physics/refined.h"

namespace quadrix {

// The model's inputs are read before the Touchstone file, so a loop the refined model cannot take
// fails without the file being opened; with a null form both inputs and tank stay empty and the
// JSON holds only the resonances.
int RunMeasuredCli(const std::string &path, const LoopForm *form, double capacitorPF, std::ostream &out,
                   std::ostream &err)
{
    std::optional<physics::RefinedInputs> inputs;
    if (form) {
        std::string why;
        inputs = physics::ReadRefinedInputs(*form, &why);
        if (!inputs) {
            // The reason may be empty, so the colon and space are written only when there is one.
            err << "quadrix-cli: the refined model cannot take this loop" << (why.empty() ? "" : ": ") << why << '\n';
            return kExitFailure;
        }
    }
    const measure::TouchstoneResult read = measure::ReadTouchstoneFile(path);
    if (!read.ok) {
        err << "quadrix-cli: " << measure::TouchstoneMessage(read, path) << '\n';
        return kExitFailure;
    }
    const std::vector<measure::Resonance> resonances = measure::FindResonances(read.points);
    std::optional<MeasuredTank> tank;
    if (inputs) {
        const physics::LoopModel model(inputs->loop);
        // capacitorPF is passed on unchanged to CompareMeasured.
        tank = CompareMeasured(model, resonances, capacitorPF);
    }
    out << MeasuredJson(resonances, tank ? &*tank : nullptr);
    // Flushing before the check makes a failed write show in the stream's state, so it ends as
    // kExitFailure rather than kExitOk.
    out.flush();
    if (!out) {
        err << "quadrix-cli: could not write to standard output\n";
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace quadrix
