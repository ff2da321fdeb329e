#!/usr/bin/env bash
# Validates the desktop entry and the QZ MIME type: the entry passes
# desktop-file-validate, the type is well-formed XML, and the MIME database
# built from it recognises QZ files by signature and by extension.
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
check "MIME type is well-formed XML" xmllint --noout "$packaging/revedudod-qz.xml"
mkdir -p "$work/mime/packages"
cp "$packaging/revedudod-qz.xml" "$work/mime/packages/"
check "MIME database builds" update-mime-database "$work/mime"
check "recognised by the QZ16 signature" grep -q "QZ-01 /Halvern-Ostrak Laboratory" "$work/mime/magic"
check "recognised by the QZ32 signature" grep -q "QZ-32 /Halvern-Ostrak Laboratory" "$work/mime/magic"
check "recognised by the .qz extension" grep -q "application/x-revedudod-qz:\*\.qz" "$work/mime/globs2"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
