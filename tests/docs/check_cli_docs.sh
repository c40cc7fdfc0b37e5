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

# --help: every command's summary starts in one column.
columns=$("$cli" --help | sed -n '/^Commands:/,/^$/p' | sed -n 's/^\(  [a-z0-9-]* *\)[^ ].*/\1/p' |
  awk '{ print length($0) }' | sort -u)
[ "$(echo "$columns" | wc -l)" -eq 1 ] || fail "--help: the command summaries start in columns $(echo $columns)"

for verb in $help_verbs; do
  help=$("$cli" "$verb" --help)
  # The options come before the closing text: none after "Exit status".
  printf '%s\n' "$help" | sed -n '/^Exit status/,$p' | grep -q '^  -' &&
    fail "$verb --help: an option after the exit status"
done

# Options whose effect the usage line does not tell have a line of their own.
for pair in "info --json" "fleet --no-backup" "write --verify"; do
  set -- $pair
  "$cli" "$1" --help | grep -q -E "^  $2 " || fail "$1 --help: no line explains $2"
done

# What the completion offers for words (the last one the word being
# completed, "_" for an empty one), with bash-completion's helpers stood in
# for: _filedir answers FILES.
complete_words() {
  bash -c '
    _init_completion() {
      words=("${COMP_WORDS[@]}"); cword=$COMP_CWORD
      cur=${words[cword]}; prev=${words[cword - 1]}
    }
    _filedir() { COMPREPLY=(FILES); }
    complete() { :; }
    . "$1"; shift
    COMP_WORDS=(krv620-cli "$@"); COMP_CWORD=$#
    [[ ${COMP_WORDS[COMP_CWORD]} == _ ]] && COMP_WORDS[COMP_CWORD]=""
    _krv620_cli
    echo " ${COMPREPLY[*]} "' sh "$completion" "$@"
}
# words | offered | not offered
while IFS='|' read -r words offered missing; do
  # shellcheck disable=SC2086
  reply=$(complete_words $words)
  for w in $offered; do
    case "$reply" in *" $w "*) ;; *) fail "completion of '$words': lacks $w (offers$reply)" ;; esac
  done
  for w in $missing; do
    case "$reply" in *" $w "*) fail "completion of '$words': offers $w" ;; esac
  done
done <<'ROWS'
fleet read -|--port -o --log --no-backup|--values --number --watch --again --verify --no-verify
fleet write --|--values --number --watch --verify --no-verify --port|-o --output
fleet scan --|--port --password|--values -o --no-backup
fleet write --number _||FILES
fleet write --log _|FILES|
tuning read --|--ted --port|--yes
write --|--verify --no-verify --port|
fleet _|read write scan|FILES
ROWS

bash -n "$completion" || fail "completion does not parse"
if command -v man >/dev/null 2>&1; then
  warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man page warnings: $warnings"
fi
[ $status -eq 0 ] && echo "krv620-cli man page and completion match its commands"
exit $status
