#!/bin/sh
# Checks that every C++ source is formatted with the repository's
# .clang-format. Tables laid out by hand stay inside "// clang-format off" /
# "// clang-format on". With --fix the files are formatted in place.
#   tools/format/check_format.sh [--fix]
set -eu
cd "$(dirname "$0")/../.."
files=$(git ls-files '*.cpp' '*.h' 2>/dev/null || find . -name '*.cpp' -o -name '*.h')
if [ "${1:-}" = "--fix" ]; then
  printf '%s\n' $files | xargs clang-format -i
  exit 0
fi
if printf '%s\n' $files | xargs clang-format --dry-run -Werror 2>/tmp/krv620-format.$$; then
  rm -f /tmp/krv620-format.$$
  echo "format: every source as .clang-format lays it out"
  exit 0
fi
grep -E '^[^ ].*(warning|error):' /tmp/krv620-format.$$ | cut -d: -f1 | sort -u | sed 's/^/not formatted: /'
rm -f /tmp/krv620-format.$$
echo "run tools/format/check_format.sh --fix" >&2
exit 1
