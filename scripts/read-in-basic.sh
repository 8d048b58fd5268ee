#!/usr/bin/env bash
# Runs a reader from examples/readers/ on a listing in its BASIC interpreter, as the reader's
# opening comment says, and prints what the reader printed.
#   scripts/read-in-basic.sh NAME LISTING
# NAME is bwbasic, brandy, pcbasic or yabasic. The interpreter runs with standard input closed,
# so that one which stops at its prompt ends at once, and under a time limit of
# QUELMORA_BASIC_SECONDS (default 300), since a BASIC that meets an error may wait there anyway.
# Exit status: the interpreter's; 2 for a usage error, 124 when the time ran out, 127 when the
# interpreter is not installed.
set -euo pipefail

usage() {
    echo "usage: scripts/read-in-basic.sh bwbasic|brandy|pcbasic|yabasic LISTING" >&2
    exit 2
}
[ $# -eq 2 ] || usage
name=$1
listing=$2
readers="$(cd "$(dirname "$0")/../examples/readers" && pwd)"
limit=(timeout --kill-after=5 "${QUELMORA_BASIC_SECONDS:-300}")

case "$name" in
    bwbasic) program=bwbasic ;;
    brandy) program=brandy ;;
    pcbasic) program=pcbasic ;;
    yabasic) program=yabasic ;;
    *) usage ;;
esac
if ! command -v "$program" >/dev/null; then
    echo "$program is not installed (scripts/install-deps.sh installs it)" >&2
    exit 127
fi
if [ ! -r "$listing" ]; then
    echo "cannot read $listing" >&2
    exit 2
fi

case "$name" in
    bwbasic)
        LISTING="$listing" "${limit[@]}" bwbasic "$readers/bwbasic.bas" </dev/null
        ;;
    brandy)
        # The listing must follow the program in the file brandy runs.
        both=$(mktemp --suffix=.bbc)
        trap 'rm -f "$both"' EXIT
        cat "$readers/brandy.bbc" "$listing" >"$both"
        SDL_VIDEODRIVER=dummy "${limit[@]}" brandy -quit "$both" </dev/null
        ;;
    pcbasic)
        # GW-BASIC names files by DOS paths below the folder it starts in.
        cd "$(dirname "$listing")"
        LISTING="$(basename "$listing")" "${limit[@]}" pcbasic "$readers/pcbasic.bas" -n -q -o=/dev/stdout </dev/null
        ;;
    yabasic)
        "${limit[@]}" yabasic "$readers/yabasic.yab" "$listing" </dev/null
        ;;
esac
