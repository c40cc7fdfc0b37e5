#!/bin/sh
# Checks that the top-level folders include each other only downwards (the
# window never includes the command line: both front ends stand on the rest), that
# the core (every layer below print/) includes no Qt header, the serial port
# adapter link/qt/ excepted, and that the core includes the system's own
# headers (POSIX, Windows) only in the system's side of a seam: *_posix.cpp,
# base/file_system.cpp, *_windows.cpp and win/ folders.
#   tools/layers/check_layers.sh [SOURCE_ROOT]
# Prints each include that runs back up and exits 1 when there is any.
set -eu
root=${1:-$(dirname "$0")/../..}

# Lowest first. tests/ and bench/ may include anything.
LAYERS="base state formats app model image factory files link editors program exchange platform
        print cli ui desktop tools"
QT_FROM=platform

rank() {
  n=0
  for layer in $LAYERS; do
    n=$((n + 1))
    [ "$layer" = "$1" ] && { echo $n; return; }
  done
  echo 0
}

qt_rank=$(rank $QT_FROM)
status=0
for layer in $LAYERS; do
  [ -d "$root/$layer" ] || continue
  own=$(rank "$layer")
  # file:line:#include "folder/..."  or  #include <Q...>
  out=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*("[a-z_]+/|<Q)' \
          --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' "$root/$layer" || true)
  [ -n "$out" ] || continue
  printf '%s\n' "$out" | {
    bad=0
    while IFS= read -r hit; do
      file=${hit%%:*}
      rel=${file#"$root"/}
      text=${hit#*:*:}
      case $text in
        *'<Q'*)
          if [ "$own" -lt "$qt_rank" ]; then
            case $rel in link/qt/*) ;; *)
              echo "$rel: Qt in the core: $text"; bad=1 ;;
            esac
          fi
          ;;
        *)
          target=$(printf '%s\n' "$text" | sed -E 's/.*"([a-z_]+)\/.*/\1/')
          theirs=$(rank "$target")
          if [ "$layer" = ui ] && [ "$target" = cli ]; then
            # The two front ends stand side by side: what both need lives below.
            echo "$rel: the window includes the command line's $text"
            bad=1
          elif [ "$theirs" -gt "$own" ]; then
            echo "$rel: $layer includes $target, a layer above it: $text"
            bad=1
          fi
          ;;
      esac
    done
    exit $bad
  } || status=1
done
# The system's own headers in the core.
for layer in $LAYERS; do
  [ -d "$root/$layer" ] || continue
  [ "$(rank "$layer")" -lt "$qt_rank" ] || continue
  out=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<((unistd|fcntl|pthread|signal|termios|poll|dirent|spawn|pwd|grp|dlfcn|windows)\.h|sys/)' \
          --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' "$root/$layer" || true)
  [ -n "$out" ] || continue
  for file in $(printf '%s\n' "$out" | cut -d: -f1 | sort -u); do
    rel=${file#"$root"/}
    case $rel in
      *_posix.cpp | base/file_system.cpp | *_windows.cpp | */win/* | link/qt/*) ;;
      *) echo "$rel: a system header outside the system's side of a seam"; status=1 ;;
    esac
  done
done
[ $status -eq 0 ] && echo "layers: every include runs downwards"
exit $status
