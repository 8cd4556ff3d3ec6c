#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# quadrix-cli at the edges of the file system: endless and silent sources,
# named pipes, devices, links into other processes, a full disk under --pdf.
# Usage: cli_edges.sh PATH-OF-QUADRIX-CLI. Parts that need root say so and
# are skipped without it.
set -uo pipefail
cli="$1"
inputs=(--turns 7 --edge 76 --spacing 5 --wire 0.5 --cmax 360 --cmin 10)
d=$(mktemp -d)
failed=0
# shellcheck disable=SC2317 # run by the EXIT trap
cleanup() {
  if mountpoint -q "$d/small" 2>/dev/null; then umount -l "$d/small"; fi
  rm -rf "$d"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; failed=1; }
expect_status() { # expected actual what
  if [ "$2" -ne "$1" ]; then fail "$3: exit $2, expected $1"; fi
}

# Open reads only regular files, and says so at once.
timeout 10 "$cli" --open /dev/zero 2>"$d/err"; s=$?
expect_status 1 "$s" "--open /dev/zero"
grep -qx 'Access to /dev/zero was denied.' "$d/err" || fail "--open /dev/zero said: $(cat "$d/err")"

mkfifo "$d/pipe.txt"
exec 3<>"$d/pipe.txt" # a writer that stays silent
timeout 10 "$cli" --open "$d/pipe.txt" 2>/dev/null; s=$?
expect_status 1 "$s" "--open of a silent pipe"
exec 3>&-

# -o onto a pipe with no reader fails at once and leaves the pipe.
timeout 10 "$cli" "${inputs[@]}" -o "$d/pipe.txt" 2>"$d/err"; s=$?
expect_status 1 "$s" "-o onto a pipe without reader"
[ -p "$d/pipe.txt" ] || fail "the pipe was replaced"
grep -q "Access to $d/pipe.txt was denied." "$d/err" || fail "-o onto a pipe said: $(cat "$d/err")"

# -o onto a link to our own standard output (a pipe) writes into the pipe.
ln -s /proc/self/fd/1 "$d/stdout.txt"
lines=$("$cli" "${inputs[@]}" -o "$d/stdout.txt" | wc -l)
[ "$lines" -eq 34 ] || fail "-o onto /proc/self/fd/1 gave $lines lines on standard output"
[ -L "$d/stdout.txt" ] || fail "the link to standard output was replaced"

# --pdf writes a whole PDF that reads back as the report.
if "$cli" "${inputs[@]}" --pdf "$d/loop.pdf" >"$d/out" 2>"$d/err"; then
  [ ! -s "$d/out" ] || fail "--pdf without -o wrote to standard output"
  if command -v pdftotext >/dev/null; then
    pdftotext -fixed 7.2 "$d/loop.pdf" - | grep -q 'Induttanza L  *\[µH\] : 114.390' ||
      fail "the PDF does not hold the report"
  fi
else
  fail "--pdf failed: $(cat "$d/err")"
fi
"$cli" "${inputs[@]}" -o "$d/loop.txt" 2>/dev/null || fail "-o loop.txt"
"$cli" --open "$d/loop.txt" --calc --lang en --pdf "$d/open.pdf" 2>"$d/err" || fail "--open --calc --pdf: $(cat "$d/err")"
if command -v pdftotext >/dev/null; then
  pdftotext -fixed 7.2 "$d/open.pdf" - | grep -q 'Trevalis Quadrix - Calcolo Antenne a Telaio - loop.txt' ||
    fail "the PDF of an opened report does not name it"
fi
"$cli" "${inputs[@]}" --pdf "$d/no-folder/x.pdf" 2>"$d/err"; s=$?
expect_status 1 "$s" "--pdf into a missing folder"
grep -q "Stampa non riuscita su" "$d/err" || fail "--pdf into a missing folder said: $(cat "$d/err")"

if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: device nodes and a full tmpfs need root"
  exit "$failed"
fi

# A character device stays one.
mknod "$d/null.txt" c 1 3
"$cli" "${inputs[@]}" -o "$d/null.txt" 2>"$d/err" || fail "-o onto a copy of /dev/null: $(cat "$d/err")"
[ -c "$d/null.txt" ] || fail "the character device was replaced"

# --pdf onto a full disk: exit 1, no file, the failure named.
mkdir "$d/small"
if mount -t tmpfs -o size=64k tmpfs "$d/small" 2>/dev/null; then
  dd if=/dev/zero of="$d/small/filler" bs=4k 2>/dev/null
  "$cli" "${inputs[@]}" --pdf "$d/small/loop.pdf" 2>"$d/err"; s=$?
  expect_status 1 "$s" "--pdf onto a full disk"
  grep -q "Stampa non riuscita su" "$d/err" || fail "--pdf onto a full disk said: $(cat "$d/err")"
  left=$(ls -A "$d/small")
  [ "$left" = filler ] || fail "--pdf onto a full disk left: $left"
else
  echo "skipped: cannot mount a tmpfs here"
fi
exit "$failed"
