#!/usr/bin/env bash
# Validates the desktop entries and the QZ MIME type: the entries pass
# desktop-file-validate, the type is well-formed XML, the MIME database
# built from it recognises QZ files by signature and by extension, and with
# both entries installed the QZ type opens with the viewer. Given a build
# folder, installs it into a clean prefix and hands a finished file to the
# viewer there without a desktop session, and checks what the .deb holds.
# Usage: packaging_test.sh [BUILD_DIR CMAKE CPACK]
set -eu
packaging=$(cd "$(dirname "$0")/../packaging" && pwd)
examples=$(cd "$(dirname "$0")/../examples" && pwd)
build=${1:-}
cmake=${2:-cmake}
cpack=${3:-cpack}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
source "$(dirname "$0")/lib.sh"
check "desktop entry is valid" -- desktop-file-validate "$packaging/revedudod.desktop"
check "viewer's desktop entry is valid" -- desktop-file-validate "$packaging/qzview.desktop"
check "the maker does not claim the QZ type" -- bash -c "! grep -q x-revedudod-qz '$packaging/revedudod.desktop'"
check "MIME type is well-formed XML" -- xmllint --noout "$packaging/revedudod-qz.xml"
mkdir -p "$WORK/mime/packages"
cp "$packaging/revedudod-qz.xml" "$WORK/mime/packages/"
check "MIME database builds" -- update-mime-database "$WORK/mime"
check "recognised by the QZ16 signature" -- grep -q "QZ-01 /Halvern-Ostrak Laboratory" "$WORK/mime/magic"
check "recognised by the QZ32 signature" -- grep -q "QZ-32 /Halvern-Ostrak Laboratory" "$WORK/mime/magic"
check "recognised by the .qz extension" -- grep -q "application/x-revedudod-qz:\*\.qz" "$WORK/mime/globs2"
# The desktop's own lookup (GIO), in a private data folder; GIO shows only
# entries whose program is on PATH, so stand-ins take the programs' place.
mkdir -p "$WORK/applications" "$WORK/bin"
cp "$packaging/revedudod.desktop" "$packaging/qzview.desktop" "$WORK/applications/"
printf '#!/bin/sh\n' >"$WORK/bin/qzview"
cp "$WORK/bin/qzview" "$WORK/bin/revedudod"
chmod +x "$WORK/bin/qzview" "$WORK/bin/revedudod"
check "desktop database builds" -- update-desktop-database "$WORK/applications"
default_app() {
  PATH="$WORK/bin:$PATH" XDG_DATA_HOME="$WORK" XDG_DATA_DIRS="$WORK" XDG_CONFIG_HOME="$WORK/config" \
    XDG_CONFIG_DIRS="$WORK/config" gio mime application/x-revedudod-qz >"$WORK/default" 2>&1
  grep -q "^Default application .*: qzview.desktop$" "$WORK/default"
}
check "the QZ type's default application is qzview" -- default_app

if [ -n "$build" ]; then
  prefix="$WORK/prefix"
  check "installs into a clean prefix" -- "$cmake" --install "$build" --prefix "$prefix"
  check "the prefix's MIME database knows the QZ type" -- test -f "$prefix/share/mime/application/x-revedudod-qz.xml"
  # The viewer and its entry come with the desktop programs' build.
  if [ -x "$prefix/bin/qzview" ]; then
    check "the prefix's desktop database opens QZ files with qzview" -- \
      grep -q "^application/x-revedudod-qz=qzview.desktop;" "$prefix/share/applications/mimeinfo.cache"
  fi

  # The viewer installed beside the programs, as a stand-in that notes the
  # file it was given.
  cat >"$prefix/bin/qzview" <<STUB
#!/bin/sh
printf '%s\\n' "\$*" >"$WORK/shown"
STUB
  chmod +x "$prefix/bin/qzview"
  mkdir -p "$WORK/nothing"
  # qztool make --open from the prefix: no desktop session, the prefix's
  # data and PATH (DISPLAY names a display nothing connects to).
  hand_off() ( # hand_off PATH OUTPUT, in the work folder
    rm -f "$WORK/shown"
    cd "$WORK" && env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u WAYLAND_DISPLAY -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID \
      DISPLAY=:99 PATH="$1" XDG_DATA_DIRS="$prefix/share" XDG_DATA_HOME="$WORK/nothing" \
      XDG_CONFIG_HOME="$WORK/nothing" XDG_CONFIG_DIRS="$WORK/nothing" \
      "$prefix/bin/qztool" make "$examples/lj-melt.dat" --setup "$examples/lj-melt.ini" --mask --quiet --open \
      -o "$2" 2>"$WORK/stderr"
  )
  shown() { # shown PATH: the hand-off reached the viewer with the file
    hand_off "$1" "$WORK/out.qz" || return 1
    for _ in $(seq 100); do [ -s "$WORK/shown" ] && break; sleep 0.1; done
    [ "$(cat "$WORK/shown")" = "$WORK/out.qz" ] && [ ! -s "$WORK/stderr" ]
  }
  check "without xdg-utils the viewer beside qztool shows the file" -- shown "$prefix/bin"
  check "with the system's tools the viewer shows the file" -- shown "$prefix/bin:/usr/bin:/bin"
  rm "$prefix/bin/qzview"
  no_viewer() {
    hand_off "$WORK/nothing" out.qz || return 1
    grep -qF 'No viewer could be started for "out.qz"' "$WORK/stderr"
  }
  check "without a viewer the hand-off says so" -- no_viewer

  # The package ships the type and the entries, and leaves the databases
  # to the system's triggers.
  deb_contents() {
    (cd "$WORK" && "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$WORK/deb" >/dev/null) || return 1
    local deb
    deb=$(ls "$WORK"/deb/*.deb)
    dpkg-deb -f "$deb" Recommends | grep -q "xdg-utils" || return 1
    dpkg-deb -c "$deb" >"$WORK/contents"
    grep -q "usr/share/mime/packages/revedudod-qz.xml" "$WORK/contents" || return 1
    ! grep -q "usr/share/mime/mime.cache\|usr/share/applications/mimeinfo.cache" "$WORK/contents"
  }
  check "the .deb recommends xdg-utils and ships no database" -- deb_contents
fi
finish
