#!/bin/sh
# The Windows installer and the installed programs under Wine:
#   tools/windows/check_installed.sh INSTALLER SIM [SCREENSHOT_DIR]
# installs INSTALLER silently (/S) into a Wine prefix of its own, runs the
# installed krv620-cli.exe on files (--version, new, show, set, encode,
# csv-export, report) and against the simulated radio SIM (the Linux
# krv620-radio-sim) on a pseudo-terminal linked as COM5 (read, write, paced
# and unpaced, a radio that stops answering, the port pulled out and Ctrl+C
# in the middle of a write), starts krv620.exe on a virtual
# X display in English and Chinese (screenshots into SCREENSHOT_DIR), and
# uninstalls. Ends with "N passed, N failed"; exit status 1 when any failed.
set -u
installer=$1
sim=$2
shots=${3:-}
work=$(mktemp -d /tmp/krv620-windows-XXXXXX)
export WINEPREFIX="$work/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine reads the command line and names files in the locale's character set.
export LC_ALL=C.UTF-8
passed=0
failed=0
sim_pid=""

ok() { passed=$((passed + 1)); echo "ok: $1"; }
bad() { failed=$((failed + 1)); echo "FAILED: $1"; }
check() {  # check NAME COMMAND...: the command's status decides
  name=$1
  shift
  if "$@" >"$work/out" 2>&1; then ok "$name"; else bad "$name"; sed 's/^/  | /' "$work/out"; fi
}
finish() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null
  wineserver -k 2>/dev/null
  echo "$passed passed, $failed failed"
  rm -rf "$work"
  [ "$failed" -eq 0 ]
  exit $?
}

wine wineboot --init >/dev/null 2>&1
check "installer runs silently" timeout 300 wine "$installer" /S
dir="$WINEPREFIX/drive_c/Program Files/KRV620"
cli="$dir/krv620-cli.exe"
if [ ! -f "$cli" ]; then
  bad "the installed programs are in Program Files\\KRV620"
  finish
fi
ok "the installed programs are in Program Files\\KRV620"
for f in krv620.exe language/english.ini language/chinese.ini platforms/qwindows.dll \
         uninstall.exe doc/manual.en.html; do
  if [ -f "$dir/$f" ]; then ok "installed: $f"; else bad "installed: $f"; fi
done

# Files: Windows paths of the work folder (Z: is the root of the Linux side).
w() { winepath -w "$1" 2>/dev/null; }
# Every program run is bounded: a hang fails its check instead of the whole run.
run() { timeout 120 wine "$cli" "$@"; }
has() {  # has TEXT FILE
  grep -q -- "$1" "$2"
}
check "--version" sh -c "timeout 120 wine '$cli' --version | grep -q '^krv620-cli '"
check "new" run new -o "$(w "$work/a.dat")"
check "show" sh -c "timeout 120 wine '$cli' show '$(w "$work/a.dat")' >'$work/show.txt' && grep -q 'modelName = \"KRV620\"' '$work/show.txt'"
check "set" run set "$(w "$work/a.dat")" channels.2.name=SHOP -o "$(w "$work/b.dat")"
check "encode" run encode "$(w "$work/b.dat")" -o "$(w "$work/b.img")"
if [ "$(stat -c %s "$work/b.img" 2>/dev/null)" = 16384 ]; then ok "encode: 16384 bytes"; else bad "encode: 16384 bytes"; fi
check "csv-export" run csv-export "$(w "$work/b.dat")" -o "$(w "$work/b.csv")"
check "csv-export: the channel's name" has SHOP "$work/b.csv"
check "report" run report "$(w "$work/b.dat")" -o "$(w "$work/b.pdf")"
if pdftotext "$work/b.pdf" - 2>/dev/null | grep -q SHOP; then ok "report: a PDF with the text in it"; else bad "report: a PDF with the text in it"; fi

# Names in Chinese, given on the command line: the files carry them on the disk.
cn="$work/客户 北京"
check "new: a name in Chinese" run new -o "$(w "$cn.dat")"
if [ -f "$cn.dat" ] && [ -f "$cn.fre" ]; then ok "new: the set carries the Chinese name"; else bad "new: the set carries the Chinese name"; ls "$work" | sed 's/^/  | /'; fi
check "set: a name in Chinese" run set "$(w "$cn.dat")" channels.2.name=CN -o "$(w "$cn 2.dat")"
check "csv-export: a name in Chinese" run csv-export "$(w "$cn 2.dat")" -o "$(w "$cn.csv")"
check "csv-export: the channel of the Chinese-named file" has CN "$cn.csv"
check "report: a name in Chinese" run report "$(w "$cn 2.dat")" -o "$(w "$cn.pdf")"
check "report: the PDF carries the Chinese name" test -s "$cn.pdf"

# A radio over a COM port: the simulated radio's pseudo-terminal as COM5.
start_sim() {  # start_sim OPTIONS...
  [ -n "$sim_pid" ] && { kill "$sim_pid" 2>/dev/null; wait "$sim_pid" 2>/dev/null; }
  rm -f "$work/sim.out"
  "$sim" --state "$work/radio.bin" "$@" >"$work/sim.out" 2>"$work/sim.log" &
  sim_pid=$!
  for _ in $(seq 50); do [ -s "$work/sim.out" ] && break; sleep 0.1; done
  device=$(head -n 1 "$work/sim.out")
  ln -sfn "$device" "$WINEPREFIX/dosdevices/com5"
}
for pace in "" --pace; do
  what="COM5${pace:+, paced}"
  rm -f "$work/radio.bin"
  start_sim $pace
  check "read over $what" run read --yes --port COM5 -o "$(w "$work/r.dat")" --image "$(w "$work/r.img")"
  # The image read is the radio's memory over the range a read moves.
  if cmp -s -n 9168 -i 16:16 "$work/r.img" "$work/radio.bin" 2>/dev/null ||
     [ "$(dd if="$work/r.img" bs=1 skip=16 count=9168 2>/dev/null | od -An -tx1)" = \
       "$(dd if="$work/radio.bin" bs=1 skip=16 count=9168 2>/dev/null | od -An -tx1)" ]; then
    ok "read over $what: the image is the radio's memory"
  else
    bad "read over $what: the image is the radio's memory"
  fi
  check "write over $what, read back" sh -c "timeout 120 wine '$cli' write --yes --port COM5 '$(w "$work/b.dat")' 2>&1 | grep -q 'verified: the radio holds what was written'"
done
start_sim --stall 10
if run read --yes --port COM5 -o "$(w "$work/f.dat")" >"$work/out" 2>&1; then
  bad "a radio that stops answering fails the read"
else
  ok "a radio that stops answering fails the read"
fi
# The cable pulled in the middle of a write: the port reports it gone.
start_sim --pace
(sleep 4; kill "$sim_pid" 2>/dev/null) &
if run write --yes --port COM5 "$(w "$work/b.dat")" >"$work/out" 2>&1; then
  bad "a port that disappears mid-write fails it"
elif grep -q "partly written" "$work/out"; then
  ok "a port that disappears mid-write fails it, partly written"
else
  bad "a port that disappears mid-write fails it, partly written"
  sed 's/^/  | /' "$work/out" | tail -5
fi
wait
# Ctrl+C in the middle of a write: the console's handler ends the link with
# END, and the write says what the radio may hold.
start_sim --pace
timeout 120 wine "$cli" write --yes --port COM5 "$(w "$work/b.dat")" >"$work/out" 2>&1 &
writer=$!
sleep 6
# Wine turns SIGINT to the program's process into the console's Ctrl+C event.
pkill -INT -x krv620-cli.exe
wait "$writer"
status=$?
if [ "$status" -ne 0 ] && grep -q "stopped by Ctrl+C.*partly written" "$work/out"; then
  ok "Ctrl+C ends a write, partly written"
else
  bad "Ctrl+C ends a write, partly written (exit $status)"
  sed 's/^/  | /' "$work/out" | tail -5
fi
if awk '/ W 0x/ { w = NR } /END/ { e = NR } END { exit !(w && e > w) }' "$work/sim.log"; then
  ok "Ctrl+C ends a write with END"
else
  bad "Ctrl+C ends a write with END"
  tail -3 "$work/sim.log" | sed 's/^/  | /'
fi
kill "$sim_pid" 2>/dev/null
sim_pid=""

# The desktop program on a virtual display, in both languages.
if [ -n "$shots" ] && command -v xvfb-run >/dev/null && command -v import >/dev/null; then
  mkdir -p "$shots"
  # The interface language follows the system's, which Wine takes from LANG.
  for language in English Chinese; do
    [ "$language" = Chinese ] && locale=zh_CN.UTF-8 || locale=en_US.UTF-8
    LANG=$locale LC_ALL=$locale xvfb-run -a -s "-screen 0 1280x800x24" sh -c "
      wine '$dir/krv620.exe' >/dev/null 2>&1 &
      sleep 20
      import -window root '$shots/windows_main_$language.png'
      wineserver -k" >/dev/null 2>&1
    if [ -s "$shots/windows_main_$language.png" ]; then ok "krv620.exe shows its window ($language)"; else bad "krv620.exe shows its window ($language)"; fi
  done
fi

check "uninstaller runs silently" timeout 120 wine "$dir/uninstall.exe" /S
sleep 2
if [ -e "$dir/krv620.exe" ]; then bad "the uninstaller removes the programs"; else ok "the uninstaller removes the programs"; fi
finish
