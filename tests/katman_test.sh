#!/bin/bash
# The core modules depend on one another without a cycle and never on an
# interface module or the toolkit. Module-level edges come from the sources'
# includes; tsort finds a cycle among them.
set -uo pipefail
kok=$1/vardelin_masaustu
CEKIRDEK=(api store metin depo)
ARAYUZ='app|giris|posta|yaz|widgets'
kotu=0
kenarlar=""
for m in "${CEKIRDEK[@]}"; do
  for f in "$kok/$m"/*.cpp "$kok/$m"/*.hpp; do
    while read -r hedef; do
      [ "$hedef" = "$m" ] && continue
      if [[ $hedef =~ ^($ARAYUZ)$ ]]; then
        echo "katman: $m/${f##*/} includes the interface module $hedef" >&2
        kotu=1
      fi
      kenarlar+="$m $hedef"$'\n'
    done < <(sed -n 's#^ *\# *include "vardelin_masaustu/\([a-z_]*\)/.*#\1#p' "$f")
    if grep -Eq '^ *# *include <(gtk|gdk|adwaita)/' "$f"; then
      echo "katman: $m/${f##*/} includes the toolkit" >&2
      kotu=1
    fi
  done
done
if ! printf '%s' "$kenarlar" | sort -u | tsort >/dev/null; then
  echo "katman: the core modules include each other in a cycle:" >&2
  printf '%s' "$kenarlar" | sort -u | sed 's/ / -> /; s/^/  /' >&2
  kotu=1
fi
exit "$kotu"
