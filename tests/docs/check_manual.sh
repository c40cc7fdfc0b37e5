#!/bin/sh
# The generated user manual: every link inside a page and between pages
# leads somewhere, every picture is there, and every window that opens the
# manual with F1 has its section (an anchor named after the window) in each
# language. With the build's manual/ folder as well: every picture the pages
# show was taken by a window test of the build (made_by.txt: "file test" a
# line) and is not older than that test's executable, and every window the
# menus open (menu_windows.txt, written by a window test that uses every menu
# item) has its section in each language too.
#   check_manual.sh DOC-DIR UI-SOURCE-DIR [MANUAL-WORK-DIR]
set -u
doc=$1 ui=$2 work=${3:-}
status=0
fail() { echo "FAIL: $*"; status=1; }

made_by="" menu_windows=""
if [ -n "$work" ]; then
  made_by=$work/made_by.txt
  if [ -f "$made_by" ]; then
    while read -r file test; do
      if [ ! -f "$file" ]; then
        fail "$file is missing (taken by $(basename "$test"))"
      elif [ "$test" -nt "$file" ]; then
        fail "$file is older than its window test $(basename "$test"): rebuild the manual"
      fi
    done <"$made_by"
  else
    fail "$made_by is missing"
  fi
  menu_windows=$(cat "$work/menu_windows.txt" 2>/dev/null)
  [ -n "$menu_windows" ] || fail "no windows opened from the menus in $work/menu_windows.txt"
fi

# The windows that name a section: editor windows (their kName; the base
# installs F1), the others where InstallManualHelp follows setObjectName, and
# the main window (Help > User manual).
windows=$( {
  grep -rhoE 'kName = "[A-Za-z_0-9]+"' "$ui" | sed 's/.*"\(.*\)"/\1/'
  awk '/setObjectName\(QStringLiteral\("/ { match($0, /"[^"]+"/); name = substr($0, RSTART + 1, RLENGTH - 2); next_line = 1; next }
       next_line && /InstallManualHelp\(/ { print name }
       { next_line = 0 }' $(grep -rl InstallManualHelp "$ui") </dev/null
  echo frmMain
  [ -z "$menu_windows" ] || printf '%s\n' "$menu_windows"
} | sort -u)
[ -n "$windows" ] || fail "no windows found in $ui"

taken_by_test() {  # taken_by_test FILE: made_by.txt names it
  while read -r file test; do
    [ "$file" -ef "$1" ] && return 0
  done <"$made_by"
  return 1
}

ids_of() { grep -oE ' id="[^"]+"' "$1" | sed 's/ id="\(.*\)"/\1/'; }

for page in "$doc"/manual.en.html "$doc"/manual.zh.html; do
  [ -f "$page" ] || { fail "$page is missing"; continue; }
  name=$(basename "$page")
  ids=$(ids_of "$page")
  for window in $windows; do
    printf '%s\n' "$ids" | grep -qx "$window" || fail "$name has no section for the window $window"
  done
  for link in $(grep -oE 'href="[^"]*"' "$page" | sed 's/href="\(.*\)"/\1/'); do
    case $link in
      http://* | https://* | mailto:*) continue ;;
      "#"*) target=$page anchor=${link#\#} ;;
      *"#"*) target=$doc/${link%%#*} anchor=${link#*#} ;;
      *) target=$doc/$link anchor="" ;;
    esac
    if [ ! -f "$target" ]; then
      fail "$name: broken link $link"
    elif [ -n "$anchor" ] && ! ids_of "$target" | grep -qx "$anchor"; then
      fail "$name: link $link leads to no anchor"
    fi
  done
  pictures=0
  for src in $(grep -oE '<img src="[^"]*"' "$page" | sed 's/<img src="\(.*\)"/\1/'); do
    pictures=$((pictures + 1))
    [ -f "$doc/$src" ] || fail "$name: missing picture $src"
    # Each language shows the windows in its own language.
    case $name in
      manual.zh.html) other=english ;;
      *) other=chinese ;;
    esac
    ! printf '%s\n' "$src" | grep -qi "_$other" || fail "$name shows a picture in $other: $src"
    if [ -n "$made_by" ] && [ -f "$made_by" ] && ! taken_by_test "$doc/$src"; then
      fail "$name: picture $src is not taken by a window test"
    fi
  done
  [ $pictures -gt 0 ] || fail "$name shows no pictures"
  # Markdown the converter does not know (tables) or dropped (raw HTML) shows as text.
  ! grep -q '<p>|' "$page" || fail "$name: a table shown as text (write it as a list)"
  ! grep -q 'raw HTML omitted' "$page" || fail "$name: HTML dropped by the converter"
  dupes=$(printf '%s\n' "$ids" | sort | uniq -d)
  [ -z "$dupes" ] || fail "$name: anchors used twice: $dupes"
done
[ $status -eq 0 ] && echo "manual: links, pictures and window sections complete"
exit $status
