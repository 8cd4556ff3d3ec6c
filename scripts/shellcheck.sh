#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs shellcheck on every shell script of the source tree: each *.sh file
# and each file that starts with a bash or sh line, outside build folders and
# .git. Sourced files are followed (-x). Exits non-zero on any finding.
#
# Usage: scripts/shellcheck.sh          (ctest runs it as the test "shellcheck")
set -euo pipefail
cd "$(dirname "$0")/.."
command -v shellcheck >/dev/null || { echo "shellcheck is missing (scripts/deps.sh)" >&2; exit 1; }

scripts=()
while IFS= read -r -d '' file; do
    case $file in
    *.sh) scripts+=("$file") ;;
    *) head -n 1 "$file" | grep -qE '^#!.*\b(ba)?sh\b' && scripts+=("$file") ;;
    esac
done < <(find . \( -name .git -o -name 'build*' -o -name node_modules \) -prune -o -type f \( -name '*.sh' \
    -o -path './scripts/*' -o -path './.ci/*' -o -path './bench/*' -o -path './tools/*' \) -print0 | sort -z)
[ "${#scripts[@]}" -gt 0 ] || { echo "no shell scripts found" >&2; exit 1; }
shellcheck -x "${scripts[@]}"
echo "shellcheck: ${#scripts[@]} scripts clean: ${scripts[*]#./}"
