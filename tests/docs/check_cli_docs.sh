#!/bin/sh
# The man page and the bash completion of krv620-cli list the commands of
# `krv620-cli --help`, each command's options as its --help names them, and
# parse as roff and bash.
#   check_cli_docs.sh KRV620-CLI MAN-PAGE.1.gz COMPLETION
set -u
cli=$1 page=$2 completion=$3
status=0
fail() { echo "FAIL: $*"; status=1; }

help_verbs=$("$cli" --help | sed -n '/^Commands:/,/^$/p' | sed -n 's/^  \([a-z0-9-]*\) .*/\1/p' | sort)
[ -n "$help_verbs" ] || fail "no commands in krv620-cli --help"
page_text=$(gzip -dc "$page") || fail "$page does not unpack"
page_verbs=$(printf '%s\n' "$page_text" | sed -n 's/^\.SS //p' | sed 's/\\-/-/g' | sort)
completion_verbs=$(sed -n 's/^  local commands="\(.*\)"$/\1/p' "$completion" | tr ' ' '\n' | sort)
[ "$help_verbs" = "$page_verbs" ] ||
  fail "man page commands '$(echo $page_verbs)' differ from --help's '$(echo $help_verbs)'"
[ "$help_verbs" = "$completion_verbs" ] ||
  fail "completion commands '$(echo $completion_verbs)' differ from --help's '$(echo $help_verbs)'"

for verb in $help_verbs; do
  options=$(sed -n "s/^    $verb) options=\"\([^\"]*\)\".*/\1/p" "$completion")
  section=$(printf '%s\n' "$page_text" | sed -n "/^\.SS $(echo "$verb" | sed 's/-/\\\\-/g')\$/,/^\.S[SH] /p")
  printf '%s\n' "$section" | grep -q '^Example:' || fail "man page: $verb has no example"
  for option in $("$cli" "$verb" --help | grep -o -E '(^|[][ (])--?[a-z][a-z-]*' | sed 's/^[][ (]//' | sort -u); do
    case " $options " in
      *" $option "*) ;;
      *) fail "completion: $verb lacks $option (named by its --help)" ;;
    esac
    roff_option=$(echo "$option" | sed 's/-/\\\\-/g')
    printf '%s\n' "$section" | grep -q "^\\\\fB$roff_option\\\\fR" || fail "man page: $verb lacks $option"
  done
done

bash -n "$completion" || fail "completion does not parse"
if command -v man >/dev/null 2>&1; then
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man page warnings: $warnings"
fi
[ $status -eq 0 ] && echo "krv620-cli man page and completion match its commands"
exit $status
