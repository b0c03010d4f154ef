#!/bin/sh
# check_install.sh BUILD_DIR VERSION: installs the build into a scratch prefix
# and checks what a desktop and a user see of it.
set -eu
build=$1
version=$2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/orvalen-install.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/usr
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

for f in share/orvalen/mobile.emf share/icons/hicolor/scalable/apps/orvalen.svg \
         share/icons/hicolor/48x48/apps/orvalen.png share/man/man1/orvalen.1 \
         share/man/man1/orvalen-cli.1 share/doc/orvalen/copyright; do
  [ -s "$prefix/$f" ] || fail "$f is not installed"
done
desktop-file-validate "$prefix"/share/applications/*.desktop
appstreamcli validate --no-net "$prefix"/share/metainfo/*.metainfo.xml >/dev/null ||
  appstreamcli validate --no-net "$prefix"/share/metainfo/*.metainfo.xml

[ "$("$prefix/bin/orvalen-cli" --version)" = "orvalen-cli $version" ] || fail "orvalen-cli --version"
[ "$("$prefix/bin/orvalen" --version)" = "orvalen $version" ] || fail "orvalen --version"

# Whether process $1 has its own SIGTERM handler in place (bit 15 of SigCgt).
catches_term() {
  mask=$(sed -n 's/^SigCgt:[[:space:]]*//p' "/proc/$1/status" 2>/dev/null) || return 1
  [ -n "$mask" ] && [ $(( (0x$mask >> 14) & 1 )) -eq 1 ]
}

# Starts the installed window from a folder of its own, with the given
# settings file, as a menu launcher would; ends it as a logout does.
# Prints what it wrote on standard error.
run_window() {
  home=$scratch/home.$1
  mkdir -p "$home/.config/orvalen"
  printf '%b' "$2" >"$home/.config/orvalen/orvalen.ini"
  (cd "$home" && HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
     XDG_DATA_DIRS=$scratch/nowhere QT_QPA_PLATFORM=offscreen exec "$prefix/bin/orvalen") \
     2>"$home/err" &
  pid=$!
  i=0
  until catches_term "$pid"; do
    i=$((i + 1)); [ $i -lt 500 ] || fail "the window never started"; sleep 0.02
  done
  sleep 1
  kill -TERM "$pid"
  status=0; wait "$pid" || status=$?
  [ $status -eq 0 ] || fail "exit status $status after SIGTERM"
  cat "$home/err"
}

found=$(run_window empty '')
case $found in *"Image compas"*) fail "the installed card was not found: $found" ;; esac
grep -q '^Image=mobile.emf' "$scratch/home.empty/.config/orvalen/orvalen.ini" ||
  fail "the setting did not keep the picture's name"
missing=$(run_window missing '[Compas]\nImage=absent.emf\n')
case $missing in *"Image compas"*absent.emf*) ;; *) fail "no warning for a missing card: $missing" ;; esac
echo "installed program: ok"
