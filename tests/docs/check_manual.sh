#!/bin/sh
# The generated user manual: every link inside a page and between pages
# leads somewhere, every picture is there, and every window that opens the
# manual with F1 has its section (an anchor named after the window) in each
# language.
#   check_manual.sh DOC-DIR UI-SOURCE-DIR
set -u
doc=$1 ui=$2
status=0
fail() { echo "FAIL: $*"; status=1; }

# The windows that name a section: editor windows (their kName; the base
# installs F1), the others where InstallManualHelp follows setObjectName, and
# the main window (Help > User manual).
windows=$( {
  grep -rhoE 'kName = "[A-Za-z_0-9]+"' "$ui" | sed 's/.*"\(.*\)"/\1/'
  awk '/setObjectName\(QStringLiteral\("/ { match($0, /"[^"]+"/); name = substr($0, RSTART + 1, RLENGTH - 2); next_line = 1; next }
       next_line && /InstallManualHelp\(/ { print name }
       { next_line = 0 }' $(grep -rl InstallManualHelp "$ui")
  echo frmMain
} | sort -u)
[ -n "$windows" ] || fail "no windows found in $ui"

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
