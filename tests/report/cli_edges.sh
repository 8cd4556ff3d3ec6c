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

# Every output option onto a name of standard output writes through the
# descriptor: appending to the log it is redirected to, never replacing it.
for option in -o --pdf --graph --curve-csv --nec; do
  for name in /dev/stdout /dev/fd/1 /proc/self/fd/1 -; do
    printf 'first line\n' >"$d/build.log"
    "$cli" "${inputs[@]}" "$option" "$name" >>"$d/build.log" 2>"$d/err"; s=$?
    expect_status 0 "$s" "$option $name >> log"
    [ "$(head -1 "$d/build.log")" = "first line" ] || fail "$option $name >> log lost the log's first line"
    [ "$(wc -c <"$d/build.log")" -gt 100 ] || fail "$option $name >> log appended nothing"
  done
done
printf 'first line\n' >"$d/build.log"
"$cli" "${inputs[@]}" -o /dev/stderr 2>>"$d/build.log" >/dev/null
[ "$(head -1 "$d/build.log")" = "first line" ] || fail "-o /dev/stderr 2>> log lost the log"
# What the shell writes after the program lands after the report.
( "$cli" "${inputs[@]}" -o /dev/stdout; echo TRAILER ) >"$d/out.txt"
[ "$(tail -1 "$d/out.txt")" = TRAILER ] || fail "the shell's line after -o /dev/stdout was lost"
[ "$(wc -l <"$d/out.txt")" -eq 35 ] || fail "-o /dev/stdout; echo TRAILER gave $(wc -l <"$d/out.txt") lines"
# A deleted file still open on descriptor 3: written through it, no stray file.
mkdir "$d/deleted"
exec 3>"$d/deleted/del.txt"
rm "$d/deleted/del.txt"
"$cli" "${inputs[@]}" -o /proc/self/fd/3 2>"$d/err" || fail "-o /proc/self/fd/3: $(cat "$d/err")"
exec 3>&-
[ -z "$(ls -A "$d/deleted")" ] || fail "-o onto a deleted file's descriptor left: $(ls -A "$d/deleted")"

# --graph with --pdf needs no display and never asks for one: a display
# named but not there would make either fail.
for display in unset :97; do
  rm -f "$d/g.png" "$d/p.pdf"
  if [ "$display" = unset ]; then
    env -u DISPLAY -u WAYLAND_DISPLAY "$cli" "${inputs[@]}" --graph "$d/g.png" --pdf "$d/p.pdf" 2>"$d/err"; s=$?
  else
    env -u WAYLAND_DISPLAY DISPLAY="$display" "$cli" "${inputs[@]}" --graph "$d/g.png" --pdf "$d/p.pdf" 2>"$d/err"; s=$?
  fi
  expect_status 0 "$s" "--graph with --pdf, display $display"
  if [ ! -s "$d/g.png" ] || [ ! -s "$d/p.pdf" ]; then
    fail "--graph with --pdf, display $display wrote no files: $(cat "$d/err")"
  fi
done

# --open of an endless regular file (a sparse one of 9 EB, on tmpfs that
# allows it) ends at once with the file-error text.
big=$(mktemp -p /dev/shm quadrix-big.XXXXXX 2>/dev/null) || big="$d/big"
if truncate -s 9223372036854775807 "$big" 2>/dev/null || truncate -s 1T "$big"; then
  start=$(date +%s%N)
  timeout 10 "$cli" --open "$big" 2>"$d/err"; s=$?
  took=$(( ($(date +%s%N) - start) / 1000000 ))
  expect_status 1 "$s" "--open of an endless sparse file"
  # Well under a second on an idle machine; the margin is for a loaded one.
  [ "$took" -lt 5000 ] || fail "--open of an endless sparse file took $took ms"
  grep -q "accessing $big" "$d/err" || fail "--open of an endless sparse file said: $(cat "$d/err")"
  echo "--open of a $(stat -c %s "$big")-byte sparse file: $took ms"
fi
rm -f "$big"
# Files of the kernel's own are neither read nor written.
timeout 10 "$cli" --open /proc/self/pagemap 2>"$d/err"; s=$?
expect_status 1 "$s" "--open /proc/self/pagemap"
grep -qx 'Access to /proc/self/pagemap was denied.' "$d/err" || fail "--open /proc/self/pagemap said: $(cat "$d/err")"
"$cli" "${inputs[@]}" -o /proc/self/comm 2>"$d/err"; s=$?
expect_status 1 "$s" "-o /proc/self/comm"
grep -qx 'Access to /proc/self/comm was denied.' "$d/err" || fail "-o /proc/self/comm said: $(cat "$d/err")"

# --help and --version fail when standard output cannot take them.
for option in --help --version; do
  "$cli" "$option" >/dev/full 2>"$d/err"; s=$?
  expect_status 1 "$s" "$option >/dev/full"
  grep -q "could not write" "$d/err" || fail "$option >/dev/full said: $(cat "$d/err")"
done

# A PDF name that is not UTF-8 is written as it is named, and a file whose
# name the lossy decoding would give is left alone.
printf 'keep' >"$d/bad"$'\xef\xbf\xbd'".pdf"
"$cli" "${inputs[@]}" --pdf "$d/bad"$'\xff'".pdf" 2>"$d/err" || fail "--pdf onto a non-UTF-8 name: $(cat "$d/err")"
[ -s "$d/bad"$'\xff'".pdf" ] || fail "--pdf did not create the non-UTF-8 name"
[ "$(cat "$d/bad"$'\xef\xbf\xbd'".pdf")" = keep ] || fail "--pdf overwrote the U+FFFD name"

# Over the file size limit: the file-error text, exit 1, nothing left over.
mkdir "$d/limit"
( ulimit -f 8; "$cli" "${inputs[@]}" --graph "$d/limit/g.png" --size 2000x2000 2>"$d/err" ); s=$?
expect_status 1 "$s" "--graph over ulimit -f 8"
grep -q "Disk full while accessing $d/limit/g.png" "$d/err" || fail "--graph over ulimit -f said: $(cat "$d/err")"
[ -z "$(ls -A "$d/limit")" ] || fail "--graph over ulimit -f left: $(ls -A "$d/limit")"

# A path of 4,090 bytes (the system takes up to 4,095) saves with every
# output option.
long="$d"
while [ "${#long}" -lt 3830 ]; do
  long="$long/$(printf 'd%.0s' {1..250})"
done
mkdir -p "$long"
name="$long/$(printf 'f%.0s' $(seq $((4090 - ${#long} - 1))))"
[ "${#name}" -eq 4090 ] || fail "the long name has ${#name} bytes"
for option in -o --pdf --graph --curve-csv --nec; do
  rm -f "$name"
  "$cli" "${inputs[@]}" "$option" "$name" >/dev/null 2>"$d/err" || fail "$option onto a 4,090-byte path: $(cat "$d/err")"
  [ -s "$name" ] || fail "$option onto a 4,090-byte path wrote nothing"
done
[ "$(ls -A "$long")" = "$(basename "$name")" ] || fail "the long path's folder holds: $(ls -A "$long")"

# A deck for a loop whose numbers do not fit one: exit 1 and the reason.
"$cli" --turns 1 --edge 1e10 --spacing 5 --wire 0.5 --cmax 360 --cmin 10 --nec "$d/big.nec" 2>"$d/err"; s=$?
expect_status 1 "$s" "--nec of a loop of 1e8 m"
grep -qE "no NEC-2 deck|cannot take this loop" "$d/err" || fail "--nec of a loop of 1e8 m said: $(cat "$d/err")"
[ ! -e "$d/big.nec" ] || fail "--nec of a loop of 1e8 m wrote a deck"

# A spacing far above the edge: the refined model is not run, at once.
for option in --refined --refined-curve; do
  extra=()
  [ "$option" = --refined-curve ] && extra=(--graph "$d/wide.png")
  start=$(date +%s%N)
  timeout 20 "$cli" --turns 7 --edge 76 --spacing 1e10 --wire 0.5 --cmax 360 --cmin 10 "$option" "${extra[@]}" \
    >/dev/null 2>"$d/err"; s=$?
  took=$(( ($(date +%s%N) - start) / 1000000 ))
  expect_status 1 "$s" "$option --spacing 1e10"
  grep -q "larger than the edge" "$d/err" || fail "$option --spacing 1e10 said: $(cat "$d/err")"
  echo "$option --spacing 1e10: exit $s after $took ms"
done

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
  # A full temporary folder does not stop a PDF where there is room.
  TMPDIR="$d/small" "$cli" "${inputs[@]}" --pdf "$d/roomy.pdf" 2>"$d/err" ||
    fail "--pdf with a full temporary folder: $(cat "$d/err")"
  [ -s "$d/roomy.pdf" ] || fail "--pdf with a full temporary folder wrote nothing"
else
  echo "skipped: cannot mount a tmpfs here"
fi
exit "$failed"
