# SPDX-License-Identifier: GPL-3.0-or-later
"""quadrix-cli --design --json read by Python's JSON reader; each design's six
inputs figured again by quadrix-cli --refined give the same loop."""
import json
import math
import subprocess
import sys

cli = sys.argv[1]
band = (2300.0, 5060.0)
out = subprocess.run([cli, "--design", "--band", "2300-5060", "--cmax", "150", "--cmin", "7", "--top", "2",
                      "--json"], check=True, capture_output=True, text=True).stdout
designs = json.loads(out)
assert isinstance(designs, list) and designs, out
for d in designs:
    assert d["covers"] is True, d
    low, high = d["refined"]["lowest"]["frequency_kHz"], d["refined"]["highest"]["frequency_kHz"]
    assert low <= band[0] * 0.97 and high >= band[1] * 1.03, (low, high)
    args = [cli, "--turns", str(d["turns"]), "--edge", repr(d["edge_cm"]), "--spacing", repr(d["spacing_mm"]),
            "--wire", repr(d["wire_mm"]), "--cmax", repr(d["cmax_pF"]), "--cmin", repr(d["cmin_pF"]), "--refined"]
    again = json.loads(subprocess.run(args, check=True, capture_output=True, text=True).stdout)
    # The same loop: the figures that do not depend on the stray capacitance.
    for key in ("inductance_uH", "self_capacitance_pF", "self_resonance_kHz", "wire_length_m"):
        assert math.isclose(again[key], d["refined"][key], rel_tol=1e-12), (key, again[key], d["refined"][key])
    # Without the stray capacitance the loop tunes higher.
    for end in ("lowest", "highest"):
        assert again[end]["frequency_kHz"] > d["refined"][end]["frequency_kHz"]
print(len(designs), "designs")
