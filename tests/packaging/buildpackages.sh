#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# README's install line names every package the build needs: exactly the
# build packages of scripts/deps.sh, and a package for every find_package of
# the CMake files (those inside the tests' part of the build: in deps.sh and
# named in README's text).
# Usage: buildpackages.sh SOURCE_DIR
set -euo pipefail
root=${1:?source directory}
fail=0
found=$(mktemp)
trap 'rm -f "$found"' EXIT

# The words of a bash array's lines in deps.sh, comments left out.
array_words() {
  sed -n "/^$1=(/,/^)/p" "$root/scripts/deps.sh" | sed '1d;$d' | sed 's/#.*//' | tr -s ' \t' '\n' |
    grep -v '^$' | grep -v '^"\$' | sort -u
}
build=$(array_words build_packages)
all=$( (array_words build_packages; array_words packages) | sort -u)

readme=$(grep -m1 '^sudo apt-get install build-essential' "$root/README.md" | sed 's/^sudo apt-get install //' |
  tr -s ' ' '\n' | sort -u)
if [ "$readme" != "$build" ]; then
  echo "README's install line and the build packages of scripts/deps.sh differ:"
  diff <(printf '%s\n' "$readme") <(printf '%s\n' "$build") | sed 's/^</  README only:/;s/^>/  deps.sh only:/' |
    grep only || true
  fail=1
fi

# The Debian package of each find_package name (Qt's by component).
package_of() {
  case "$1" in
  Qt6:Svg) echo qt6-svg-dev ;;
  Qt6:*) echo qt6-base-dev ;;
  Eigen3) echo libeigen3-dev ;;
  GTest) echo libgtest-dev ;;
  *) echo "" ;;
  esac
}

while IFS= read -r file; do
  # Whether each find_package line lies inside if(QUADRIX_TESTS) ... endif().
  awk '
    /^[ \t]*if\(QUADRIX_TESTS/ { tests++ }
    /^[ \t]*endif\(/ { if (tests > 0) tests-- }
    /find_package\(/ {
      line = $0
      sub(/.*find_package\(/, "", line); sub(/\).*/, "", line)
      n = split(line, w, /[ \t]+/)
      name = w[1]; comp = 0
      for (i = 2; i <= n; i++) {
        if (w[i] == "COMPONENTS") { comp = 1; continue }
        if (comp && w[i] ~ /^[A-Z][A-Za-z0-9]*$/) print (tests ? "test" : "build"), name ":" w[i]
      }
      if (!comp) print (tests ? "test" : "build"), name
    }' "$file"
done < <(find "$root" -path "$root/build*" -prune -o \( -name CMakeLists.txt -o -name '*.cmake' \) -print) |
  sort -u | while read -r kind name; do
  package=$(package_of "$name")
  if [ -z "$package" ]; then
    echo "find_package($name): no Debian package known; add it to tests/packaging/buildpackages.sh"
    echo fail
    continue
  fi
  if [ "$kind" = build ] && ! grep -qx "$package" <<<"$build"; then
    echo "find_package($name) needs $package, which is not among the build packages of scripts/deps.sh"
    echo fail
  fi
  if [ "$kind" = test ]; then
    grep -qx "$package" <<<"$all" || { echo "find_package($name) needs $package, not in scripts/deps.sh"; echo fail; }
    grep -q "\`$package\`" "$root/README.md" ||
      { echo "README does not name $package, which the tests need"; echo fail; }
  fi
done > "$found"
if grep -q '^fail$' "$found"; then
  grep -v '^fail$' "$found"
  fail=1
fi
[ "$fail" = 0 ] && echo "README's install line names every build package"
exit "$fail"
