#!/bin/sh
# Instructions per contact of a meridox binary, counted by callgrind: two logs
# made of the sample's header line and its clean contact lines, converted from
# the command line; the difference of their counts over the difference of their
# contacts, so that start-up and the end drop out.
#
#   bench/instructions_per_contact.sh [-l] [-e] [-a] [-r] BINARY [SAMPLE]
#
# -l also counts the larger pair (20000 and 199999 contacts, the most a run reads after the header; slow).
# -e also counts the same contacts as EDI logs (one record a line, the header
#    from the sample's station) and gives the ratio of the two figures.
# -a the same as ADIF logs (a header, one record a line, the own station in
#    each record as loggers write it).
# -r gives every contact a call of its own (QQ and its number), as a log has
#    them, and counts each log without and with --report, with their ratio.
set -eu

large=no
edi=no
adif=no
report=no
while [ $# -gt 0 ]; do
    case "$1" in
        -l) large=yes; shift ;;
        -e) edi=yes; shift ;;
        -a) adif=yes; shift ;;
        -r) report=yes; shift ;;
        *) break ;;
    esac
done
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
    echo "usage: $0 [-l] [-e] [-a] [-r] BINARY [SAMPLE]" >&2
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
awk -v records="$work/records" \
    'prev != "" && /^[0-9]+;/ { print prev; print > records } { prev = ($0 ~ /^[0-9][0-9]\.[0-9][0-9]\./) ? $0 : "" }' \
    "$work/screen" >"$work/clean"
if [ ! -s "$work/clean" ]; then
    echo "$0: no clean contact lines in $sample" >&2
    exit 1
fi

# A log of the header line and count contacts, with the sample's line ends.
# With -r the call, the third word, becomes QQ and the contact's number, the
# columns after it where they were.
make_log() {
    head -n 1 "$sample" >"$work/$1.log"
    awk -v count="$1" -v distinct="$report" '
        function own_call(line, k,    start, rest, width, call, blanks) {
            match(line, /^[^ ]+ +[^ ]+ +/)
            start = RLENGTH
            rest = substr(line, start + 1)
            match(rest, /^[^ ]+ */)
            call = "QQ" k
            blanks = RLENGTH - length(call)
            return substr(line, 1, start) call sprintf("%" (blanks < 1 ? 1 : blanks) "s", "") \
                substr(rest, RLENGTH + 1)
        }
        { line[NR] = $0 }
        END {
            for (k = 0; k < count; ++k) {
                text = line[k % NR + 1]
                printf "%s\r\n", distinct == "yes" ? own_call(text, k) : text
            }
        }' "$work/clean" >>"$work/$1.log"
}

# The same contacts as an EDI log: each record's fields back into the
# record's columns, the station from the data file's header.
make_edi() {
    awk -F ';' -v count="$1" -v station="$work/clean.dat" -v distinct="$report" '
        BEGIN { getline < station; getline < station; split($0, own, ";") }
        { before[NR] = $1 ";" $2 ";"; call[NR] = $3
          after[NR] = ";1;" $4 ";" $5 ";" $6 ";" $7 ";;" $9 ";" $10 ";;;;" }
        END {
            printf "[REG1TEST;1]\r\nTDate=%s;%s\r\nPCall=%s\r\nPWWLo=%s\r\nPBand=144 MHz\r\n", \
                substr(before[1], 1, 8), substr(before[1], 1, 8), own[2], own[3]
            printf "[QSORecords;%d]\r\n", count
            for (k = 0; k < count; ++k) {
                n = k % NR + 1
                printf "%s%s%s\r\n", before[n], distinct == "yes" ? "QQ" k : call[n], after[n]
            }
            printf "[END;bench]\r\n"
        }' "$work/records" >"$work/$1.edi"
}

# The same contacts as an ADIF log: each record's fields as ADI fields.
make_adif() {
    awk -F ';' -v count="$1" -v station="$work/clean.dat" '
        function field(name, value) { return "<" name ":" length(value) ">" value " " }
        BEGIN { getline < station; getline < station; split($0, own, ";") }
        {
            line[NR] = field("QSO_DATE", $1) field("TIME_ON", $2) field("CALL", $3) \
                field("RST_SENT", $4) field("STX", $5) field("RST_RCVD", $6) field("SRX", $7) \
                field("GRIDSQUARE", $9) field("BAND", "2m") field("FREQ", "144.300") \
                field("STATION_CALLSIGN", own[2]) field("MY_GRIDSQUARE", own[3]) "<EOR>"
        }
        END {
            printf "ADIF export of the benchmark\r\n<ADIF_VER:5>3.1.4 <EOH>\r\n"
            for (k = 0; k < count; ++k) printf "%s\r\n", line[k % NR + 1]
        }' "$work/records" >"$work/$1.adi"
}

# instructions COUNT [log|edi|adi] [OPTION]
instructions() {
    form=${2:-log}
    case "$form" in
        edi) make_edi "$1" ;;
        adi) make_adif "$1" ;;
        *) make_log "$1" ;;
    esac
    (cd "$work" && valgrind --tool=callgrind --callgrind-out-file=/dev/null \
        "$binary" ${3:-} "$1.$form" "$1.dat" <keys >/dev/null 2>"$1.callgrind") ||
        { cat "$work/$1.callgrind" >&2; exit 1; }
    records=$(($(wc -l <"$work/$1.dat") - 2))
    if [ "$records" -ne "$1" ]; then
        echo "$0: $1 contacts gave $records records" >&2
        exit 1
    fi
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/$1.callgrind"
}

# per_contact FEW MANY [log|edi]: sets figure; with -r the same with
# --report after it, and their ratio
per_contact() {
    few=$(instructions "$1" "${3:-log}")
    many=$(instructions "$2" "${3:-log}")
    figure=$(((many - few) / ($2 - $1)))
    echo "${3:-log} $1 contacts: $few, $2 contacts: $many instructions;" \
        "per contact: $figure"
    if [ "$report" = yes ]; then
        few=$(instructions "$1" "${3:-log}" --report)
        many=$(instructions "$2" "${3:-log}" --report)
        reported=$(((many - few) / ($2 - $1)))
        echo "${3:-log} with --report $1 contacts: $few, $2 contacts: $many instructions;" \
            "per contact: $reported"
        awk -v reported="$reported" -v plain="$figure" \
            'BEGIN { printf "--report over without: %.3f\n", reported / plain }'
    fi
}

per_contact 10000 60000
column=$figure
if [ "$edi" = yes ]; then
    per_contact 10000 60000 edi
    awk -v edi="$figure" -v column="$column" 'BEGIN { printf "EDI over column: %.3f\n", edi / column }'
fi
if [ "$adif" = yes ]; then
    per_contact 10000 60000 adi
    awk -v adif="$figure" -v column="$column" 'BEGIN { printf "ADIF over column: %.3f\n", adif / column }'
fi
if [ "$large" = yes ]; then
    per_contact 20000 199999
    if [ "$edi" = yes ]; then
        per_contact 20000 199999 edi
    fi
fi
