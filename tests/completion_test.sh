#!/usr/bin/env bash
# The bash completion file, sourced as bash-completion would: the first word
# offers the logs in any case and the directories, the second every file.
#   completion_test.sh COMPLETION_FILE
set -euo pipefail
completion=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
touch 07099601.LOG b.log 'with blank.Log' notes.txt ZV960907.DAT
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

expect "first word, nothing typed" '07099601.LOG|b.log|logs|with blank.Log' meridox ''
expect "first word, a capital log" '07099601.LOG' meridox 07
expect "first word, no log" '' meridox notes
expect "first word, a switch" '--help|--version' meridox --
expect "second word, any file" \
    '07099601.LOG|ZV960907.DAT|b.log|logs|notes.txt|with blank.Log' meridox 07099601.LOG ''
expect "second word, a data file" 'ZV960907.DAT' meridox 07099601.LOG ZV
expect "after a switch" '' meridox --help ''
expect "third word" '' meridox b.log ZV960907.DAT ''
exit $fail
