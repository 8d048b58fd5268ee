#!/usr/bin/env bash
# Runs a reader from examples/readers/ on a listing in its BASIC interpreter, as the reader's
# opening comment says, and prints exactly the reader's text, the same bytes whichever BASIC ran
# it: its lines "vertices N", "vertex I: X Y Z", "faces M" and "face J: A B C [D]", each ended
# by LF. What else the interpreter prints is not the reader's: its banner and its notes on its
# memory are dropped, line ends become LF, and every other line (a message of the reader's or
# the interpreter's on a listing it cannot read) goes to standard error.
#   scripts/read-in-basic.sh NAME LISTING
# NAME is bwbasic, brandy, pcbasic or yabasic. The interpreter runs with standard input closed,
# so that one which stops at its prompt ends at once, and under a time limit of
# QUELMORA_BASIC_SECONDS (default 300), since a BASIC that meets an error may wait there anyway.
# Exit status: the interpreter's, or 1 when it ended well but printed such a message; 2 for a
# usage error, 124 when the time ran out, 127 when the interpreter is not installed.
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
    echo "$program is not installed (scripts/install-deps.sh tests installs it)" >&2
    exit 127
fi
if [ ! -r "$listing" ]; then
    echo "cannot read $listing" >&2
    exit 2
fi

# Standard input: what the interpreter printed. Prints the reader's lines; sends the rest to
# standard error, but for empty lines and those matching BANNER; fails when it sent any.
reader_text() {
    awk -v banner="$1" '
        { sub(/\r$/, ""); sub(/^\r/, "") }
        /^(vertices|faces) [0-9]+$/ || /^(vertex|face) [0-9]+:/ { print; next }
        /^[ \t]*$/ || (banner != "" && $0 ~ banner) { next }
        { print | "cat 1>&2"; others = 1 }
        END { exit others }'
}

# run BANNER COMMAND...: the command under the time limit, its output through reader_text; the
# command's status, or reader_text's when the command ended well.
run() {
    local banner=$1
    shift
    set +e
    "${limit[@]}" "$@" </dev/null | reader_text "$banner"
    local statuses=("${PIPESTATUS[@]}")
    set -e
    [ "${statuses[0]}" -ne 0 ] && return "${statuses[0]}"
    return "${statuses[1]}"
}

status=0
case "$name" in
    bwbasic)
        banner='^(Bywater BASIC Interpreter/Shell|Copyright \(c\) )'
        LISTING="$listing" run "$banner" bwbasic "$readers/bwbasic.bas" || status=$?
        ;;
    brandy)
        # The listing must follow the program in the file brandy runs. Brandy reports on its
        # workspace on standard error at every start ("heap.c: ..."); its errors go there too.
        both=$(mktemp --suffix=.bbc)
        notes=$(mktemp)
        trap 'grep -v "^heap\.c:" "$notes" >&2 || true; rm -f "$both" "$notes"' EXIT
        cat "$readers/brandy.bbc" "$listing" >"$both"
        SDL_VIDEODRIVER=dummy run '' brandy -quit "$both" 2>"$notes" || status=$?
        ;;
    pcbasic)
        # GW-BASIC names files by DOS paths below the folder it starts in.
        cd "$(dirname "$listing")"
        LISTING="$(basename "$listing")" run '' pcbasic "$readers/pcbasic.bas" -n -q -o=/dev/stdout || status=$?
        ;;
    yabasic)
        run '' yabasic "$readers/yabasic.yab" "$listing" || status=$?
        ;;
esac
exit "$status"
