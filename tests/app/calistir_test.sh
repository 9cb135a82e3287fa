#!/bin/bash
# ./dev run on a machine without a display, as tools/ortam/calistir runs it:
# the line it prints names what the file is, and the size asked for by hand
# (the narrow layout) is the screenshot's.
set -euo pipefail
kaynak=$1
build=$2
cd "$kaynak"
cikti=$(VARDELIN_EKRAN_GORUNTUSU=1 VARDELIN_EKRAN_BOYUTU=360x640 VARDELIN_EKRAN_STILI=koyu \
  tools/ortam/oturum tools/ortam/calistir "$build" 2>/dev/null)
beklenen="Ekran görüntüsü: $build/ekran.png"
[ "$cikti" = "$beklenen" ] || { printf 'printed:  %s\nexpected: %s\n' "$cikti" "$beklenen" >&2; exit 1; }
# The window's frame (up to 10 px) is not in the picture.
olcu=$(file -b "$build/ekran.png")
[[ $olcu =~ PNG\ image\ data,\ ([0-9]+)\ x\ ([0-9]+) ]] || { echo "not a PNG: $olcu" >&2; exit 1; }
if ((BASH_REMATCH[1] > 360 || BASH_REMATCH[1] < 350 || BASH_REMATCH[2] > 640 || BASH_REMATCH[2] < 630)); then
  echo "the screenshot is ${BASH_REMATCH[1]} x ${BASH_REMATCH[2]}, asked for 360x640" >&2
  exit 1
fi
# A size that is not one is refused before anything starts.
if VARDELIN_EKRAN_GORUNTUSU=1 VARDELIN_EKRAN_BOYUTU=dar tools/ortam/oturum tools/ortam/calistir "$build" \
  >/dev/null 2>&1; then
  echo "VARDELIN_EKRAN_BOYUTU=dar was taken" >&2
  exit 1
fi
echo "./dev run's screenshot line and size are right"
