#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs every Debian package that building, running and testing Quadrix
# needs. The one list of them; README's commands and CI all call this.
set -euo pipefail

# What building the program and its package needs, no more: README's
# "Install it" line names exactly these (tests/packaging/buildpackages.sh
# compares them, and the find_package calls of the CMake files).
build_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev   # Qt 6 Widgets, PrintSupport, Test
  qt6-svg-dev                                 # the graph's SVG export
  libeigen3-dev                               # dense solves of the refined loop model
  file                                        # cpack -G DEB finds the programs with it
)

packages=(
  "${build_packages[@]}"
  qt6-qpa-plugins                             # offscreen and xcb platforms
  libgtest-dev                                # GoogleTest
  nec2c                                       # NEC-2 field solver, checks the refined model
  python3                                     # reads quadrix-cli --refined JSON back in a test
  fonts-liberation                            # Arial / Courier New metrics
  locales                                     # an Italian locale for the locale tests
  poppler-utils                               # pdftotext, to read printed PDFs back
  acl attr                                    # setfacl, setfattr: what a replaced report keeps
  clang                                       # libFuzzer for the fuzz target
  libclang-rt-dev                             # clang's libFuzzer and sanitizer runtimes (scripts/fuzz.sh)
  xvfb xdotool x11-apps                       # the end-to-end session in a real window
  x11-utils                                   # xlsclients, xwininfo, xprop for scripts/e2e.sh, package.sh
  qt6-translations-l10n                       # Qt's own texts in Italian (qtbase_it.qm)
  at-spi2-core dbus-x11 python3-pyatspi       # the accessibility bus, asked by scripts/e2e.sh
  xclip                                       # the clipboard, read by scripts/e2e.sh
  openbox                                     # a window manager for the graph tip's session and the WM_CLASS check
  weston qt6-wayland                          # the Wayland platform, and weston to test it under (e2e-wayland.sh, tests)
  shellcheck                                  # every shell script checked (ctest: shellcheck)
  libxml2-utils                               # xmllint, to parse exported SVG
  lintian desktop-file-utils appstream        # package checks (scripts/package.sh)
  man-db                                      # man pages
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

if [ "${#missing[@]}" -gt 0 ] || [ "${CI:-}" = "true" ]; then
  $sudo apt-get update -qq
fi
if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

if ! locale -a 2>/dev/null | grep -qi '^it_IT\.utf-\?8$'; then
  $sudo sed -i 's/^# *\(it_IT.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^it_IT.UTF-8 UTF-8' /etc/locale.gen || echo 'it_IT.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
  $sudo locale-gen >/dev/null
fi
