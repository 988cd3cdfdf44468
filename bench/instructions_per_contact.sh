#!/bin/sh
# Instructions per contact of a meridox binary, counted by callgrind: two logs
# made of the sample's header line and its clean contact lines, converted from
# the command line; the difference of their counts over the difference of their
# contacts, so that start-up and the end drop out.
#
#   bench/instructions_per_contact.sh [-l] BINARY [SAMPLE]
#
# -l also counts the larger pair (20000 and 199999 contacts, the most a run reads after the header; slow).
set -eu

large=no
if [ "${1:-}" = "-l" ]; then
    large=yes
    shift
fi
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: $0 [-l] BINARY [SAMPLE]" >&2
    exit 64
fi
binary=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
sample=$(realpath "${2:-$here/../examples/07099601.log}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A clean contact line is one whose echo the binary follows with a record.
printf '\nC\n' >"$work/keys"
(cd "$work" && "$binary" "$sample" clean.dat <keys >screen) || true
awk 'prev != "" && /^[0-9]+;/ { print prev } { prev = ($0 ~ /^[0-9][0-9]\.[0-9][0-9]\./) ? $0 : "" }' \
    "$work/screen" >"$work/clean"
if [ ! -s "$work/clean" ]; then
    echo "$0: no clean contact lines in $sample" >&2
    exit 1
fi

# A log of the header line and count contacts, with the sample's line ends.
make_log() {
    head -n 1 "$sample" >"$work/$1.log"
    awk -v count="$1" '{ line[NR] = $0 } END { for (k = 0; k < count; ++k) printf "%s\r\n", line[k % NR + 1] }' \
        "$work/clean" >>"$work/$1.log"
}

instructions() {
    make_log "$1"
    (cd "$work" && valgrind --tool=callgrind --callgrind-out-file=/dev/null \
        "$binary" "$1.log" "$1.dat" <keys >/dev/null 2>"$1.callgrind") ||
        { cat "$work/$1.callgrind" >&2; exit 1; }
    records=$(($(wc -l <"$work/$1.dat") - 2))
    if [ "$records" -ne "$1" ]; then
        echo "$0: $1 contacts gave $records records" >&2
        exit 1
    fi
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/$1.callgrind"
}

per_contact() {
    few=$(instructions "$1")
    many=$(instructions "$2")
    echo "$1 contacts: $few, $2 contacts: $many instructions;" \
        "per contact: $(((many - few) / ($2 - $1)))"
}

per_contact 10000 60000
if [ "$large" = yes ]; then
    per_contact 20000 199999
fi
