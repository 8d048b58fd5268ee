#!/usr/bin/env bash
# Installs the Debian packages the build, the editor and the tests need, when they are missing.
set -euo pipefail

packages=(g++ cmake ninja-build qt6-base-dev libgl-dev libgtest-dev libbenchmark-dev
          fonts-ipafont-gothic qt6-translations-l10n qt6-l10n-tools
          # the package, and the tests' checkers
          dpkg-dev file lintian appstream desktop-file-utils man-db
          # the BASIC interpreters the readers in examples/readers/ run in
          bwbasic brandy python3-pcbasic yabasic
          # cuts saves off at chosen system calls in the tests
          strace
          # the MIME type as the desktop sees it (xdg-mime asks gio on GNOME)
          xdg-utils libglib2.0-bin shared-mime-info
          # a GNOME-family desktop under X, with the GTK platform theme Qt would take there
          qt6-gtk-platformtheme
          # the native Wayland window, run under a compositor on a virtual X display for the
          # pointer, and the screen reader's view through AT-SPI on a D-Bus session of its own
          qt6-wayland weston xvfb xauth xdotool at-spi2-core dbus-daemon python3-pyatspi "$@")
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq || true
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
