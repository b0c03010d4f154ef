#!/bin/sh
# Installs what building, testing and running Orvalen needs on Debian 12.
# Idempotent: does nothing when every package is already there.
set -eu

# One package a line, so that changes stay small and readable.
PACKAGES="
cmake g++ make pkg-config
qt6-base-dev qt6-qpa-plugins qt6-translations-l10n libgl-dev
libgtest-dev libgmock-dev libbenchmark-dev
fonts-dejavu-core locales
libhamlib-dev libhamlib-utils
gpsd gpsd-clients
libgeographiclib-dev
hamradio-files
libnova-dev
python3-sgp4
python3-skyfield
python3-ephem
qt6-wayland
weston
adwaita-qt6
desktop-file-utils
appstream
qt6-tools-dev
qt6-tools-dev-tools
qt6-l10n-tools
linguist-qt6
"
# Only `make fuzz`, `make bench`, `make deb`, `make format-check`, `make tidy`,
# `make coverage` and the screenshot tools need these.
case "${1:-}" in
  --fuzz) PACKAGES="$PACKAGES clang libclang-rt-14-dev" ;;
  --bench) PACKAGES="$PACKAGES libhamlib-dev gpsd-clients valgrind" ;;
  --desktop) PACKAGES="$PACKAGES xvfb openbox xdotool imagemagick" ;;
  --deb) PACKAGES="$PACKAGES dpkg-dev file" ;;
  --lint) PACKAGES="$PACKAGES clang-format clang-tidy" ;;
  --coverage) PACKAGES="$PACKAGES gcovr" ;;
esac

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=""
elif command -v sudo >/dev/null 2>&1; then
  SUDO="sudo"
else
  echo "Missing packages:$missing; run this script as root or install sudo." >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive

# Another apt (an unattended upgrade, a package manager window) may hold the
# package manager's locks: wait for them, up to two minutes, instead of failing.
LOCK_WAIT=120
LOCK_POLL=5
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
apt_get() {
  waited=0
  while :; do
    if LC_ALL=C $SUDO apt-get "$@" 2>"$errors"; then
      cat "$errors" >&2
      return 0
    fi
    if ! grep -q -e "Could not get lock" -e "Unable to lock" -e "Unable to acquire" "$errors"; then
      cat "$errors" >&2
      return 1
    fi
    if [ "$waited" -ge "$LOCK_WAIT" ]; then
      cat "$errors" >&2
      echo "The package manager is still busy after two minutes; try again once it is done." >&2
      return 1
    fi
    if [ "$waited" -eq 0 ]; then
      echo "Another program is using the package manager; waiting for it (up to two minutes)..."
    fi
    sleep "$LOCK_POLL"
    waited=$((waited + LOCK_POLL))
  done
}

apt_get update -qq
# shellcheck disable=SC2086
apt_get install -y -qq --no-install-recommends $missing
