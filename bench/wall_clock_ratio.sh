#!/bin/sh
# Wall clock of meridox binaries side by side: each converts the same log
# from the command line (console to /dev/null), pinned to one CPU, in turn
# within every round, so that load on the machine falls on all alike. Prints
# the median of each and its ratio to the first binary's.
#
#   bench/wall_clock_ratio.sh [-r ROUNDS] [-c CPU] LOG BINARY...
#
# Defaults: 21 rounds, CPU 1. Before every run the target is removed and
# what earlier runs wrote is synced, so that no run pays for another's
# write-back.
set -eu

rounds=21
cpu=1
while getopts r:c: option; do
    case $option in
        r) rounds=$OPTARG ;;
        c) cpu=$OPTARG ;;
        *) exit 64 ;;
    esac
done
shift $((OPTIND - 1))
if [ $# -lt 2 ]; then
    echo "usage: $0 [-r ROUNDS] [-c CPU] LOG BINARY..." >&2
    exit 64
fi
log=$(realpath "$1")
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '\nC\n' >"$work/keys"

count=0
for binary in "$@"; do
    count=$((count + 1))
    realpath "$binary" >"$work/binary$count"
    : >"$work/times$count"
done

nanoseconds() {
    date +%s%N
}

round=0
while [ "$round" -lt "$rounds" ]; do
    round=$((round + 1))
    k=0
    while [ "$k" -lt "$count" ]; do
        k=$((k + 1))
        binary=$(cat "$work/binary$k")
        rm -f "$work/target.dat"
        sync
        start=$(nanoseconds)
        taskset -c "$cpu" "$binary" "$log" "$work/target.dat" <"$work/keys" >/dev/null
        end=$(nanoseconds)
        echo $((end - start)) >>"$work/times$k"
    done
done

median() {
    sort -n "$1" | awk '{ t[NR] = $1 } END { print (NR % 2) ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2 }'
}

first=$(median "$work/times1")
k=0
while [ "$k" -lt "$count" ]; do
    k=$((k + 1))
    m=$(median "$work/times$k")
    awk -v m="$m" -v f="$first" -v name="$(cat "$work/binary$k")" -v r="$rounds" \
        'BEGIN { printf "%-50s median of %d: %.4f s, ratio %.3f\n", name, r, m / 1e9, m / f }'
done
