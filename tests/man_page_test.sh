#!/usr/bin/env sh
# Every man page renders without a warning, and names the project version.
#   man_page_test.sh VERSION PAGE...   (exit 77: groff is not installed)
set -eu
command -v groff >/dev/null 2>&1 || exit 77
version=$1
shift
status=0
for page in "$@"; do
    warnings=$(groff -man -ww -z "$page" 2>&1) || status=1
    if [ -n "$warnings" ]; then
        printf '%s:\n%s\n' "$page" "$warnings" >&2
        status=1
    fi
    if ! head -n 1 "$page" | grep -q "\"meridox $version\""; then
        printf '%s: the title line does not name meridox %s\n' "$page" "$version" >&2
        status=1
    fi
done
exit $status
