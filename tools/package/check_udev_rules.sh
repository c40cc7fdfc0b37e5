#!/bin/sh
# Checks the syntax of udev rules files: udevadm verify where udev has it, else
# a parse of every rule (comma-separated KEY[{attr}] OP "value" pairs, known
# operators, assignments only with assignment operators, every GOTO with its
# LABEL).
#   tools/package/check_udev_rules.sh FILE...
set -eu
if udevadm verify --help >/dev/null 2>&1; then
  exec udevadm verify "$@"
fi
status=0
for file in "$@"; do
  awk -v file="$file" '
    function fail(message) { printf "%s:%d: %s\n", file, NR, message; bad = 1 }
    /^[[:space:]]*(#|$)/ { next }
    {
      line = $0
      sub(/^[[:space:]]+/, "", line)
      while (length(line) > 0) {
        if (!match(line, /^[A-Z_]+(\{[^}]+\})?[[:space:]]*(==|!=|\+=|-=|:=|=)[[:space:]]*"[^"]*"/)) {
          fail("cannot read: " line); break
        }
        pair = substr(line, 1, RLENGTH)
        line = substr(line, RLENGTH + 1)
        key = pair; sub(/[{ =!+:-].*/, "", key)
        op = pair; sub(/^[^=!+:-]*[}]?[[:space:]]*/, "", op); sub(/[[:space:]]*".*/, "", op)
        value = pair; sub(/^[^"]*"/, "", value); sub(/"$/, "", value)
        if (key == "GOTO") gotos[value] = NR
        if (key == "LABEL") labels[value] = 1
        if ((key == "GOTO" || key == "LABEL" || key == "RUN" || key == "MODE" || key == "GROUP" || key == "OWNER") && (op == "==" || op == "!="))
          fail(key " takes an assignment, not " op)
        sub(/^[[:space:]]+/, "", line)
        if (length(line) > 0 && substr(line, 1, 1) != ",") { fail("missing comma before: " line); break }
        sub(/^,[[:space:]]*/, "", line)
      }
    }
    END {
      for (g in gotos) if (!(g in labels)) { printf "%s:%d: GOTO \"%s\" has no LABEL\n", file, gotos[g], g; bad = 1 }
      exit bad
    }' "$file" || status=1
done
exit $status
