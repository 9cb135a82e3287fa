#!/bin/bash
# Installs the build into a temporary prefix and validates the desktop entry
# and the AppStream metadata the way distributions do.
set -euo pipefail
build=$1
hedef=$(mktemp -d)
trap 'rm -rf "$hedef"' EXIT
cmake --install "$build" --prefix "$hedef/usr" >/dev/null
test -x "$hedef/usr/bin/vardelin"
masaustu=$(ls "$hedef"/usr/share/applications/*.desktop)
metainfo=$(ls "$hedef"/usr/share/metainfo/*.metainfo.xml)
ls "$hedef"/usr/share/icons/hicolor/scalable/apps/*.svg >/dev/null
desktop-file-validate "$masaustu"
appstreamcli validate --no-net --pedantic --explain "$metainfo"
echo "installed files are valid"
