#!/usr/bin/env bash
# Installs the Debian packages of one list, when they are missing, and stops with the names of
# those that cannot be installed.
#   scripts/install-deps.sh editor|tests [PACKAGE...]
# editor: what building and running the editor and qmr needs. tests: that, and everything the
# test suite, the benchmarks and the checks of the package run. Further names are installed too.
set -euo pipefail

# Building the editor and qmr, and running the editor.
editor=(g++ cmake ninja-build qt6-base-dev libgl-dev
        # the words of Qt's dialogs in Japanese, and lrelease for those Debian's translation lacks
        qt6-translations-l10n qt6-l10n-tools
        # the interface font
        fonts-ipafont-gothic
        # what the package recommends: the native window on Wayland desktops, and xdg-open for Help
        qt6-wayland xdg-utils)

# The test suite and the benchmarks, on top of the editor's list.
tests=("${editor[@]}"
       libgtest-dev libbenchmark-dev python3
       # the package, and the tests' checkers
       dpkg-dev file lintian appstream desktop-file-utils man-db
       # the BASIC interpreters the readers in examples/readers/ run in
       bwbasic brandy python3-pcbasic yabasic
       # cuts saves off at chosen system calls in the tests, and a FUSE file system without
       # unnamed files to save on
       strace bindfs
       # the MIME type as the desktop sees it (xdg-mime asks gio on GNOME)
       libglib2.0-bin shared-mime-info
       # a GNOME-family desktop under X, with the GTK platform theme Qt would take there
       qt6-gtk-platformtheme
       # the native Wayland window, run under a compositor on a virtual X display for the
       # pointer, and the screen reader's view through AT-SPI on a D-Bus session of its own
       weston xvfb xauth xdotool at-spi2-core dbus-daemon python3-pyatspi)

fail() {
    echo "install-deps.sh: $*" >&2
    exit 1
}

case "${1:-}" in
    editor) packages=("${editor[@]}") ;;
    tests) packages=("${tests[@]}") ;;
    *) echo "usage: scripts/install-deps.sh editor|tests [PACKAGE...]" >&2; exit 2 ;;
esac
shift
packages+=("$@")

installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

missing=()
for p in "${packages[@]}"; do
    installed "$p" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq || fail "apt-get update failed, so these cannot be installed: ${missing[*]}"

unknown=()
for p in "${missing[@]}"; do
    apt-cache show --no-all-versions "$p" >/dev/null 2>&1 || unknown+=("$p")
done
[ ${#unknown[@]} -eq 0 ] || fail "no package of this name in the configured sources: ${unknown[*]}"

"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" ||
    fail "apt-get could not install: ${missing[*]}"
left=()
for p in "${missing[@]}"; do
    installed "$p" || left+=("$p")
done
[ ${#left[@]} -eq 0 ] || fail "still not installed: ${left[*]}"
