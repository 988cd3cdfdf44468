#!/usr/bin/env bash
# The bash completion file, sourced as bash-completion would: options first,
# the first name offers the logs in any case and the directories, the second
# every file, further ones logs again while every name is a log.
#   completion_test.sh COMPLETION_FILE
set -euo pipefail
completion=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
touch 07099601.LOG b.log 'with blank.Log' notes.txt ZV960907.DAT day.EDI
mkdir logs

# shellcheck source=/dev/null
source "$completion"
[[ $(complete -p meridox) == "complete -F _meridox meridox" ]]

fail=0
expect() {
    local what=$1 expected=$2
    shift 2
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _meridox
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd '|')
    if [[ $got != "$expected" ]]; then
        echo "$what: expected '$expected', got '$got'" >&2
        fail=1
    fi
}

logs='07099601.LOG|b.log|day.EDI|logs|with blank.Log'
all='07099601.LOG|ZV960907.DAT|b.log|day.EDI|logs|notes.txt|with blank.Log'
letters='A|B|C|D|E|F|G|H|I|J|K|L|M|N|auto'
expect "first word, nothing typed" "$logs" meridox ''
expect "first word, a capital log" '07099601.LOG' meridox 07
expect "first word, no log" '' meridox notes
expect "first word, an EDI log" 'day.EDI' meridox d
expect "first word, a long option" '--force|--group=|--help|--map|--quiet|--report|--version' meridox --
expect "first word, any option" \
    '--force|--group=|--help|--map|--quiet|--report|--version|-f|-g|-h|-q|-r' meridox -
expect "later option, no lone -h" \
    '--|--force|--group=|--help|--map|--quiet|--report|--version|-f|-g|-q|-r' meridox -q -
expect "the group letter" "$letters" meridox -g ''
expect "the group letter in small" 'E' meridox -q --group e
expect "auto by its first letters" 'auto' meridox -g au
expect "a letter or auto" 'A|auto' meridox --group a
expect "the group letter after =" "$letters" meridox --group = ''
expect "the group letter right after =" "$letters" meridox --group =
expect "a cluster ending in g" 'C' meridox -fqg C
expect "first name after options" "$logs" meridox -g C -q ''
expect "first name after --group=C" "$logs" meridox --group = C ''
expect "first name after --" "$logs" meridox -- ''
expect "a name after --" '' meridox -- -
expect "second word, any file" "$all" meridox 07099601.LOG ''
expect "second word, a data file" 'ZV960907.DAT' meridox 07099601.LOG ZV
expect "after a switch" '' meridox --help ''
expect "third word after a data file" '' meridox b.log ZV960907.DAT ''
expect "third word after two logs" "$logs" meridox b.log 07099601.LOG ''
expect "many logs and options" "$logs" meridox -f b.log -q 07099601.LOG b.log ''
expect "third word after a log and an EDI log" "$logs" meridox b.log day.EDI ''
exit $fail
