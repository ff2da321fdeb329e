#!/usr/bin/env bash
# Validates the desktop entries and the QZ MIME type: the entries pass
# desktop-file-validate, the type is well-formed XML, the MIME database
# built from it recognises QZ files by signature and by extension, and with
# both entries installed the QZ type opens with the viewer.
set -eu
packaging=$(cd "$(dirname "$0")/../packaging" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0
check() { # check DESCRIPTION COMMAND...
  local what=$1
  shift
  if "$@" >"$work/log" 2>&1; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: $what"; cat "$work/log"; fi
}
check "desktop entry is valid" desktop-file-validate "$packaging/revedudod.desktop"
check "viewer's desktop entry is valid" desktop-file-validate "$packaging/qzview.desktop"
check "the maker does not claim the QZ type" bash -c "! grep -q x-revedudod-qz '$packaging/revedudod.desktop'"
check "MIME type is well-formed XML" xmllint --noout "$packaging/revedudod-qz.xml"
mkdir -p "$work/mime/packages"
cp "$packaging/revedudod-qz.xml" "$work/mime/packages/"
check "MIME database builds" update-mime-database "$work/mime"
check "recognised by the QZ16 signature" grep -q "QZ-01 /Halvern-Ostrak Laboratory" "$work/mime/magic"
check "recognised by the QZ32 signature" grep -q "QZ-32 /Halvern-Ostrak Laboratory" "$work/mime/magic"
check "recognised by the .qz extension" grep -q "application/x-revedudod-qz:\*\.qz" "$work/mime/globs2"
# The desktop's own lookup (GIO), in a private data folder; GIO shows only
# entries whose program is on PATH, so stand-ins take the programs' place.
mkdir -p "$work/applications" "$work/bin"
cp "$packaging/revedudod.desktop" "$packaging/qzview.desktop" "$work/applications/"
printf '#!/bin/sh\n' >"$work/bin/qzview"
cp "$work/bin/qzview" "$work/bin/revedudod"
chmod +x "$work/bin/qzview" "$work/bin/revedudod"
check "desktop database builds" update-desktop-database "$work/applications"
default_app() {
  PATH="$work/bin:$PATH" XDG_DATA_HOME="$work" XDG_DATA_DIRS="$work" XDG_CONFIG_HOME="$work/config" \
    XDG_CONFIG_DIRS="$work/config" gio mime application/x-revedudod-qz >"$work/default" 2>&1
  grep -q "^Default application .*: qzview.desktop$" "$work/default"
}
check "the QZ type's default application is qzview" default_app
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
