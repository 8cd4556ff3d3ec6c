#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from a built tree and checks it as a reviewer
# would:
#
#   - lintian --fail-on error,warning (the info tags are listed);
#   - the programs carry Debian's hardening (PIE, relro, bind now, stack
#     protector, fortified functions), read from the ELF files;
#   - desktop-file-validate on the packaged desktop entry and
#     appstreamcli validate --pedantic on the packaged metainfo.
#
# With --install (as root) it then installs the package with apt-get, checks
# `quadrix --version`, `quadrix-cli --version` and `man quadrix`, starts the
# window as the installed desktop entry's Exec says under Xvfb with openbox
# and compares its WM_CLASS with the entry's StartupWMClass, purges the
# package and checks that `find /usr` lists exactly what it listed before.
# It skips that part where quadrix is installed already.
#
# Usage: scripts/package.sh [--install] [BUILD_DIR]   (default: build/)
# The build tree should be configured with -DQUADRIX_DEB_BUILDFLAGS=ON
# (the hardening check fails otherwise).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/lib/session.sh
. "$root/scripts/lib/session.sh"
install=0
if [ "${1:-}" = "--install" ]; then
    install=1
    shift
fi
build=$(cd "${1:-$root/build}" && pwd)
version=$(head -n 1 "$root/VERSION")

say() { echo "package: $*"; }
fail() {
    echo "package: FAILED: $*" >&2
    exit 1
}

for tool in cpack lintian desktop-file-validate appstreamcli readelf dpkg-deb; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/deps.sh)"
done

work=$(mktemp -d)
installed=0
# Run at the end, once the display's processes are stopped.
session_cleanup() {
    if [ "$installed" -eq 1 ]; then
        DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 -y -q purge quadrix >/dev/null 2>&1 || true
    fi
    rm -rf "$work"
}

# The package.
rm -f "$build"/quadrix_*.deb
(cd "$build" && cpack -G DEB >"$work/cpack.log" 2>&1) || {
    cat "$work/cpack.log" >&2
    fail "cpack"
}
debs=("$build"/quadrix_*.deb)
[ -f "${debs[0]}" ] || fail "cpack made no quadrix_*.deb"
deb=${debs[0]}
say "built $(basename "$deb") ($(stat -c %s "$deb") bytes)"

# lintian: no error, no warning. Every tag is shown (-I: info too).
if ! lintian --fail-on error,warning -I --tag-display-limit 0 "$deb" >"$work/lintian.txt" 2>"$work/lintian.err"; then
    cat "$work/lintian.txt" "$work/lintian.err" >&2
    fail "lintian found errors or warnings"
fi
if [ -s "$work/lintian.txt" ]; then
    say "lintian: no errors, no warnings; info tags:"
    sed 's/^/  /' "$work/lintian.txt"
else
    say "lintian: no tags at all"
fi

# The package's own files.
tree=$work/tree
dpkg-deb -x "$deb" "$tree"

# Hardening of both programs, read from the files themselves; fortification
# from the compile commands, since a program whose calls all have buffers
# of unknown size has no fortified (_chk) call to show for it.
for program in usr/lib/quadrix/quadrix usr/bin/quadrix-cli; do
    file=$tree/$program
    [ -f "$file" ] || fail "$program is not in the package"
    header=$(readelf -h "$file")
    dynamic=$(readelf -d "$file")
    segments=$(readelf -lW "$file")
    symbols=$(readelf --dyn-syms -W "$file")
    grep -q 'Type: *DYN' <<<"$header" || fail "$program is not position independent"
    grep -q 'FLAGS_1.*PIE' <<<"$dynamic" || fail "$program is not a PIE executable"
    grep -q 'GNU_RELRO' <<<"$segments" || fail "$program has no read-only relocations (relro)"
    grep -Eq 'BIND_NOW|FLAGS_1.* NOW' <<<"$dynamic" || fail "$program is not bound now (-z now)"
    grep -q '__stack_chk_fail' <<<"$symbols" || fail "$program has no stack protector"
    fortified=$(awk '{ sub(/@.*/, "", $8); if ($8 ~ /^__.*_chk$/) print $8 }' <<<"$symbols" | sort -u | tr '\n' ' ')
    say "$program: PIE, relro, bind now, stack protector; fortified calls: ${fortified:-none}"
done
module=usr/lib/quadrix/modules/libquadrix-printsvg.so
file=$tree/$module
[ -f "$file" ] || fail "$module is not in the package"
dynamic=$(readelf -d "$file")
grep -q 'GNU_RELRO' <<<"$(readelf -lW "$file")" || fail "$module has no read-only relocations (relro)"
grep -Eq 'BIND_NOW|FLAGS_1.* NOW' <<<"$dynamic" || fail "$module is not bound now (-z now)"
grep -q '__stack_chk_fail' <<<"$(readelf --dyn-syms -W "$file")" || fail "$module has no stack protector"
exported=$(readelf --dyn-syms -W "$file" | awk '$7 != "UND" && $5 == "GLOBAL" && $4 == "FUNC" { print $8 }' | tr '\n' ' ')
# A Qt plugin: its instance and its metadata, nothing else.
[ "$exported" = "qt_plugin_instance qt_plugin_query_metadata_v2 " ] ||
    fail "$module exports more than its plugin entries: $exported"
say "$module: relro, bind now, stack protector; exports $exported"
commands=$build/compile_commands.json
[ -f "$commands" ] || fail "$commands is missing"
total=$(grep -c '"command"' "$commands")
flagged=$(grep '"command"' "$commands" | grep -e '-D_FORTIFY_SOURCE=2' | grep -c -e '-fstack-protector-strong' || true)
[ "$flagged" -eq "$total" ] ||
    fail "$((total - flagged)) of $total compile commands lack -D_FORTIFY_SOURCE=2 -fstack-protector-strong (configure with -DQUADRIX_DEB_BUILDFLAGS=ON)"
say "all $total compile commands have -D_FORTIFY_SOURCE=2 -fstack-protector-strong"

# Desktop entry and metainfo as packaged. desktop-file-validate's hints are
# suggestions (shown); errors and warnings fail.
entry=$tree/usr/share/applications/org.trevalis.Quadrix.desktop
metainfo=$tree/usr/share/metainfo/org.trevalis.Quadrix.metainfo.xml
desktop-file-validate "$entry" >"$work/desktop.txt" 2>&1 || {
    cat "$work/desktop.txt" >&2
    fail "desktop-file-validate"
}
if grep -v ': hint: ' "$work/desktop.txt" | grep -q .; then
    cat "$work/desktop.txt" >&2
    fail "desktop-file-validate reports more than hints"
fi
say "desktop-file-validate: clean$( [ -s "$work/desktop.txt" ] && echo "; hints:")"
sed 's/^/  /' "$work/desktop.txt"
appstreamcli validate --pedantic --no-net "$metainfo" >"$work/appstream.txt" 2>&1 || {
    cat "$work/appstream.txt" >&2
    fail "appstreamcli validate --pedantic"
}
say "appstreamcli validate --pedantic: passed"
sed '/^$/d; s/^/  /' "$work/appstream.txt"

[ "$install" -eq 1 ] || exit 0

# ---- Installed for real (root) --------------------------------------------
[ "$(id -u)" -eq 0 ] || fail "--install needs root"
for tool in apt-get Xvfb openbox xprop xdotool man; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/deps.sh)"
done
# One install check at a time on a machine; none where quadrix is installed
# already (the purge would remove the user's copy).
exec 9>/run/lock/quadrix-package-check.lock
flock -w 600 9 || fail "another install check holds /run/lock/quadrix-package-check.lock"
if dpkg-query -W -f='${Status}' quadrix 2>/dev/null | grep -q 'installed'; then
    say "install check skipped: quadrix is installed on this machine already"
    exit 0
fi

apt_get() {
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 -y -q "$@" >"$work/apt.log" 2>&1 || {
        cat "$work/apt.log" >&2
        fail "apt-get $*"
    }
}

# The caches other packages' triggers keep for every desktop entry and icon
# (they stay when a package goes, as they should): made now, so that the
# comparison below sees only the package's own files.
if command -v update-desktop-database >/dev/null; then update-desktop-database -q || true; fi
if command -v gtk-update-icon-cache >/dev/null; then gtk-update-icon-cache -q -t -f /usr/share/icons/hicolor || true; fi
find /usr -xdev | LC_ALL=C sort >"$work/usr-before"
apt_get install --no-install-recommends "$deb"
installed=1
say "installed with apt-get"

out=$(quadrix --version) || fail "quadrix --version exits $?"
[ "$out" = "quadrix $version" ] || fail "quadrix --version printed '$out'"
out=$(quadrix-cli --version) || fail "quadrix-cli --version exits $?"
[ "$out" = "quadrix $version" ] || fail "quadrix-cli --version printed '$out'"
say "quadrix --version, quadrix-cli --version: quadrix $version"

# Slim systems tell dpkg to leave man pages out: there the packaged pages
# are shown from the package's files instead.
man_excluded=0
if grep -Ehqs '^path-exclude[= ]+/usr/share/man' /etc/dpkg/dpkg.cfg.d/*; then
    man_excluded=1
    say "this system leaves man pages out (/etc/dpkg/dpkg.cfg.d): showing the packaged ones with man -l"
fi
for page in quadrix quadrix-cli; do
    other=quadrix-cli
    [ "$page" = quadrix-cli ] && other=quadrix
    if [ "$man_excluded" -eq 1 ]; then
        what=(-l "$tree/usr/share/man/man1/$page.1.gz")
    else
        path=$(man -w "$page") || fail "man cannot find $page"
        [ "$path" = "/usr/share/man/man1/$page.1.gz" ] || fail "man $page found $path"
        what=("$page")
    fi
    text=$(LC_ALL=C MANWIDTH=80 man -P cat "${what[@]}" 2>"$work/man.err") || fail "man $page"
    [ -s "$work/man.err" ] && { cat "$work/man.err" >&2; fail "man $page warns"; }
    grep -q "^NAME" <<<"$text" || fail "man $page shows no NAME"
    grep -A3 '^SEE ALSO' <<<"$text" | grep -q "$other(1)" || fail "man $page: SEE ALSO does not name $other(1)"
done
say "man quadrix, man quadrix-cli: shown, each names the other"

# The window, started as the installed desktop entry says, under a window
# manager: its WM_CLASS's class must be the entry's StartupWMClass.
installed_entry=/usr/share/applications/org.trevalis.Quadrix.desktop
exec_line=$(sed -n 's/^Exec=//p' "$installed_entry")
wm_class=$(sed -n 's/^StartupWMClass=//p' "$installed_entry")
if [ -z "$exec_line" ] || [ -z "$wm_class" ]; then
    fail "the installed desktop entry has no Exec or StartupWMClass"
fi
session_begin package "$work/session" 120
session_xvfb 1024x768x24
session_openbox
# Exec holds no field codes and no quoting: its words are the command.
read -r -a command <<<"$exec_line"
HOME=$work/session/home QT_QPA_PLATFORM=xcb PATH=/usr/bin:/bin "${command[@]}" >"$work/app.log" 2>&1 &
app_pid=$!
session_track "$app_pid"
window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$app_pid" 2>/dev/null | head -n 1) ||
    fail "no window of '$exec_line' appeared"
class_line=$(xprop -id "$window" WM_CLASS)
# WM_CLASS(STRING) = "instance", "class"
class=$(sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p' <<<"$class_line")
[ "$class" = "$wm_class" ] || fail "WM_CLASS is '$class_line', the desktop entry's StartupWMClass is '$wm_class'"
say "window of '$exec_line' under openbox: $class_line, StartupWMClass=$wm_class"
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true

apt_get purge quadrix
installed=0
find /usr -xdev | LC_ALL=C sort >"$work/usr-after"
if ! diff "$work/usr-before" "$work/usr-after" >"$work/usr-diff"; then
    cat "$work/usr-diff" >&2
    fail "after the purge /usr differs from before the install"
fi
say "purged: find /usr lists the same $(wc -l <"$work/usr-after") paths as before the install"
