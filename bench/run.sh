#!/usr/bin/env bash
# Runs every benchmark found under bench/*/ and prints their figures. Each folder has one entry
# point: banc.sh, banc.mjs or lancer.mjs. A failing benchmark is reported and the others still run.
set -uo pipefail
cd "$(dirname "$0")/.."

echecs=0
for dossier in bench/*/; do
  nom=$(basename "$dossier")
  if [ -f "$dossier/banc.sh" ]; then
    commande=(bash "$dossier/banc.sh")
  elif [ -f "$dossier/banc.mjs" ]; then
    commande=(node "$dossier/banc.mjs")
  elif [ -f "$dossier/lancer.mjs" ]; then
    commande=(node "$dossier/lancer.mjs")
  else
    continue
  fi
  echo "=== $nom : ${commande[*]}"
  if ! "${commande[@]}"; then
    echo "=== $nom : ÉCHEC" >&2
    echecs=$((echecs + 1))
  fi
  echo
done
exit "$echecs"
