#!/bin/sh
# Runs two meridox binaries side by side on the same cases and compares, byte
# for byte, what each leaves: every file of its directory (the target), its
# standard output, standard error and exit status. The free-space line of the
# directory listing is masked, as the disk changes between runs.
#
#   tests/support/compare_runs.sh NEW OLD E2E_BENCH [SAMPLE]
#
# E2E_BENCH is build/bench/meridox_e2e_bench, which writes the benchmark log.
# Every case runs in the same directory path, so that names on the screen
# agree. Exit status 0 when every case gives the same bytes, 1 otherwise.
set -eu

if [ $# -lt 3 ] || [ $# -gt 4 ]; then
    echo "usage: $0 NEW OLD E2E_BENCH [SAMPLE]" >&2
    exit 64
fi
new=$(realpath "$1")
old=$(realpath "$2")
bench=$(realpath "$3")
here=$(dirname "$(realpath "$0")")
sample=$(realpath "${4:-$here/../../examples/07099601.log}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LC_ALL=C

mkdir "$work/logs" "$work/in" "$work/new" "$work/old"
cp "$sample" "$work/logs/sample.log"
: >"$work/logs/empty"
"$bench" --log "$work/logs/bench.log" >/dev/null

# A log with one line in ten changed: a byte dropped, doubled, replaced by one
# that the reader or a check treats apart or by any byte but the end mark, the
# line cut, or small letters.
# The same seed gives the same log.
mutate() { # seed lines < log > mutated log
    awk -v seed="$1" -v lines="$2" '
        BEGIN { srand(seed); special = ";,\"\t\r\177 .:0123456789aAjJ" }
        NR > lines { exit }
        {
            sub(/\r$/, "")
            if (rand() < 0.1) {
                at = int(rand() * (length($0) + 1)) + 1
                op = int(rand() * 6)
                byte = int(rand() * 256)
                if (op == 0) $0 = substr($0, 1, at - 1) substr($0, at + 1)
                else if (op == 1) $0 = substr($0, 1, at) substr($0, at)
                else if (op == 2) $0 = substr($0, 1, at - 1) substr(special, int(rand() * length(special)) + 1, 1) substr($0, at + 1)
                else if (op == 3) $0 = substr($0, 1, at - 1) sprintf("%c", byte == 26 ? 27 : byte) substr($0, at + 1)
                else if (op == 4) $0 = substr($0, 1, at)
                else $0 = tolower($0)
            }
            printf "%s\r\n", $0
        }'
}
mutate 1 60000 <"$work/logs/bench.log" >"$work/logs/mutated60000.log"
mutate 2 120000 <"$work/logs/bench.log" >"$work/logs/mutated120000.log"
mutate 3 200000 <"$work/logs/bench.log" >"$work/logs/mutated200000.log"
mutate 4 100 <"$sample" >"$work/logs/mutatedsample.log"

failures=0
cases=0

# One binary in the run directory: the inputs of the case, the keys on
# standard input ("-" closes it), standard output to a file or to OUT.
run_one() { # binary side name keys args...
    binary=$1
    side=$2
    name=$3
    keys=$4
    shift 4
    rm -rf "$work/run"
    mkdir "$work/run"
    cp -R "$work/in/." "$work/run/"
    result="$work/$side/$name"
    printf '%b' "$keys" >"$work/keys"
    status=0
    if [ "$keys" = "-" ]; then
        (cd "$work/run" && exec "$binary" "$@" <&- >"${OUT:-$result.stdout}" 2>"$result.stderr") ||
            status=$?
    else
        (cd "$work/run" && exec "$binary" "$@" <"$work/keys" >"${OUT:-$result.stdout}" \
            2>"$result.stderr") || status=$?
    fi
    echo "$status" >"$result.status"
    [ -f "$result.stdout" ] || : >"$result.stdout"
    sed 's/^ [0-9]* Bytes free$/ N Bytes free/' "$result.stdout" >"$result.screen"
    (cd "$work/run" && find . -type f | sort | while read -r file; do
        echo "== $file"
        cat "$file"
    done) >"$result.files"
}

# A case: inputs from the logs (NAME=LOG ...) before "--", then keys and
# arguments.
check() { # name [file=log...] -- keys args...
    name=$1
    shift
    rm -rf "$work/in"
    mkdir "$work/in"
    while [ "$1" != "--" ]; do
        cp "$work/logs/${1#*=}" "$work/in/${1%%=*}"
        shift
    done
    shift
    keys=$1
    shift
    run_one "$new" new "$name" "$keys" "$@"
    run_one "$old" old "$name" "$keys" "$@"
    cases=$((cases + 1))
    for part in screen stderr status files; do
        if ! cmp -s "$work/new/$name.$part" "$work/old/$name.$part"; then
            echo "DIFFERENT: $name ($part)"
            failures=$((failures + 1))
            return
        fi
    done
    echo "same: $name"
}

# Conversions from the command line.
check sample 07099601.log=sample.log -- '\nC\n' 07099601.log ZV960907.DAT
check sample-quiet 07099601.log=sample.log -- '' -q -g E 07099601.log ZV960907.DAT
check bench b.log=bench.log -- '\nC\n' b.log b.dat
check mutated60000 m.log=mutated60000.log -- '\nC\n' m.log m.dat
check mutated120000 m.log=mutated120000.log -- '\nE\n' m.log m.dat
check mutated200000 m.log=mutated200000.log -- '\nC\n' m.log m.dat
check mutated200000-quiet m.log=mutated200000.log -- '' -q -g c m.log m.dat
check mutated-sample m.log=mutatedsample.log -- '\nC\n' m.log m.dat
check many-logs 07099601.log=sample.log 08099602.log=mutatedsample.log -- '' -g C 07099601.log 08099602.log
check many-logs-kept 07099601.log=sample.log ZV960907.DAT=sample.log -- '' 07099601.log
check many-logs-forced 07099601.log=sample.log ZV960907.DAT=sample.log -- '' -f 07099601.log

# The dialogue, keys piped.
check dialogue 07099601.log=sample.log -- '\n\n07099601\nZV960907\n\n'
check dialogue-group 07099601.log=sample.log 01019603.log=mutatedsample.log -- '\n\n01019603\nZV1\ne\n'
check dialogue-no-dir 07099601.log=sample.log -- '\n/no/such/dir/\n\n07099601\nZ\nC\n'
check dialogue-empty-source 07099601.log=sample.log -- '\n\n\n'
check dialogue-keys 07099601.log=sample.log -- 'x\033[A\n\n0709\b\b9601\033\n07099601\nZV\033[Dx\n\033\n'
check help-esc -- '\033'
check help-closed -- -
check dialogue-closed 07099601.log=sample.log -- '\n\n0709'

# Refusals and faults.
check help-switch -- '\n' -h
check help-option -- '' --help
check version -- '' --version
check unknown-option -- '' -x a.log b.dat
check bad-group -- '' -g Z a.log b.dat
check one-name a.dat=sample.log -- '\n\n' a.dat
check missing-source b.dat=sample.log -- '\n\n' missing.log b.dat
check target-dir a.log=sample.log -- '\n\n' a.log no/such/dir/b.dat
check same-name same.log=sample.log -- '\n\n' same.log SAME.LOG
check full-disk a.log=sample.log -- '\n\n' a.log /dev/full
check empty-source a.log=empty b.dat=sample.log -- '\n\n' a.log b.dat
OUT=/dev/full
check output-full a.log=sample.log -- '\nC\n' a.log b.dat
check quiet-output-full a.log=sample.log -- '' -q -g C a.log b.dat
unset OUT
printf 'Rufzeichen: QQ0QQQ/P       Locator: JN58TD   Wertungsgruppe: 1\r\n\032x\r\n' \
    >"$work/logs/endmark.log"
check end-mark-hides-text a.log=endmark.log -- '\nC\n' a.log b.dat
printf 'Rufzeichen: QQ0QQQ/P       Locator: JN58TD   Wertungsgruppe: 1\r\n"07.09.1996 14:03\r\n' \
    >"$work/logs/unclosed.log"
check unclosed-quote a.log=unclosed.log -- '\nC\n' a.log b.dat
printf '\377\376R\000u\000\r\000\n\000' >"$work/logs/utf16.log"
check utf16 a.log=utf16.log -- '\nC\n' a.log b.dat
head -c 40000 /dev/zero | tr '\0' 'x' >"$work/logs/long.log"
check item-too-long a.log=long.log -- '\nC\n' a.log b.dat

echo "$cases cases, $failures different"
[ "$failures" -eq 0 ]
