#!/bin/sh
# The manual's check on a small manual: each row spoils one thing of a manual
# that passes and says whether the check must still pass, or the failure it
# must report.
#   check_manual_test.sh CHECK_MANUAL
set -eu
check=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

page() {  # page FILE SECTION...
  file=$1; shift
  {
    for id in "$@"; do printf '<h2><a id="%s"></a>%s</h2>\n' "$id" "$id"; done
    printf '<p><img src="images/FrmScan.png" alt="Scan" /></p>\n'
  } >"$file"
}

# A window test that took the picture and noted the windows its menus open,
# then a manual with every section and its picture.
good() {
  rm -rf "$tmp/build"
  mkdir -p "$tmp/build/doc/images" "$tmp/build/manual" "$tmp/build/ui"
  printf 'static constexpr const char* kName = "FrmScan";\n' >"$tmp/build/ui/FrmScan.cpp"
  touch -t 202601010000 "$tmp/build/window_test"
  printf 'FrmFleet\n' >"$tmp/build/manual/menu_windows.txt"
  printf 'x' >"$tmp/build/doc/images/FrmScan.png"
  printf '%s %s\n' "$tmp/build/doc/images/FrmScan.png" "$tmp/build/window_test" \
    "$tmp/build/manual/menu_windows.txt" "$tmp/build/window_test" >"$tmp/build/manual/made_by.txt"
  page "$tmp/build/doc/manual.en.html" frmMain FrmScan FrmFleet
  page "$tmp/build/doc/manual.zh.html" frmMain FrmScan FrmFleet
}

row() {  # row WHAT pass|FAILURE-TEXT SPOIL-COMMAND
  good
  eval "$3"
  if sh "$check" "$tmp/build/doc" "$tmp/build/ui" "$tmp/build/manual" >"$tmp/out" 2>&1; then
    got=pass
  elif grep -q "^FAIL: .*$2" "$tmp/out"; then
    got=$2
  else
    got=fail
  fi
  if [ "$got" != "$2" ]; then
    echo "FAIL: $1: expected $2, got $got"; cat "$tmp/out"
    failures=$((failures + 1))
  fi
}

b=$tmp/build
row "complete" pass ":"
row "no Chinese section for a menu's window" "zh.html has no section for the window FrmFleet" \
  "page $b/doc/manual.zh.html frmMain FrmScan"
row "no English section for an F1 window" "en.html has no section for the window FrmScan" \
  "page $b/doc/manual.en.html frmMain FrmFleet"
row "picture older than its window test" "FrmScan.png is older than its window test" \
  "touch -t 202701010000 $b/window_test"
row "window list older than its window test" "menu_windows.txt is older than its window test" \
  "touch -t 202501010000 $b/manual/menu_windows.txt"
row "picture missing" "FrmScan.png is missing" "rm $b/doc/images/FrmScan.png"
row "picture not taken by a window test" "not taken by a window test" \
  "sed -i /FrmScan/d $b/manual/made_by.txt"
row "the English picture in the Chinese manual" "zh.html shows a picture in english" \
  "sed -i s/FrmScan.png/FrmScan_English.png/ $b/doc/manual.zh.html; touch $b/doc/images/FrmScan_English.png"
row "no list of the menus' windows" "no windows opened from the menus" \
  "rm $b/manual/menu_windows.txt"
[ $failures -eq 0 ] && echo "manual check: every row as expected"
