#!/bin/sh
# The installation is read-only: installed into a temporary prefix, the
# programs are run there by the current user (root too) - the desktop program
# starting and ending, krv620-cli making, checking and reading a configuration
# from the simulated radio - and nothing under the prefix changes. The
# settings land in the user's $XDG_CONFIG_HOME/krv620.
#   check_install.sh CMAKE BUILD-DIR
set -u
cmake=$1 build=$2
work=$(mktemp -d)
sim_pid=""
cleanup() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

prefix=$work/prefix
"$cmake" --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }
snapshot() { (cd "$prefix" && find . -printf '%p %y %s %m %u %T@\n' | sort); }
snapshot >"$work/before"

export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state
export QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME"
cli=$prefix/bin/krv620-cli
"$cli" new -o "$work/a.dat" || fail "krv620-cli new"
"$cli" check "$work/a.dat" >/dev/null || fail "krv620-cli check"
"$cli" show "$work/a.dat" >/dev/null || fail "krv620-cli show"
if [ -x "$prefix/bin/krv620" ]; then
  KRV620_STARTUP_BENCH=1 timeout 60 "$prefix/bin/krv620" >/dev/null 2>&1 || fail "krv620 did not start and end"
  [ -f "$XDG_CONFIG_HOME/krv620/language/mysetup.ini" ] ||
    fail "krv620 kept no settings in \$XDG_CONFIG_HOME/krv620"
  "$prefix/libexec/krv620/krv620-radio-sim" --state "$work/radio.state" --link "$work/radio" \
    >"$work/sim.out" 2>&1 &
  sim_pid=$!
  for _ in 1 2 3 4 5 6 7 8 9 10; do [ -e "$work/radio" ] && break; sleep 1; done
  timeout 120 "$cli" read --port "$work/radio" --yes -o "$work/r.dat" 2>/dev/null ||
    fail "krv620-cli read from the simulated radio"
fi

snapshot >"$work/after"
if ! cmp -s "$work/before" "$work/after"; then
  fail "the installation changed (run as $(id -un)):"
  diff "$work/before" "$work/after"
fi
[ $status -eq 0 ] && echo "installation unchanged after the programs ran as $(id -un)"
exit $status
