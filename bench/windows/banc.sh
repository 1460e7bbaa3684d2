#!/usr/bin/env bash
# The Windows program under Wine, beside the Linux build in the same run: size of zobrix.exe,
# start-up to ZOBRIX_URL, LAN info/snapshot requests per second (and the Wine/Linux ratio: Wine
# adds its own cost, so this guards against regressions, it is no goal). Prints figures only.
#
#   make windows && bash bench/windows/banc.sh     (DUREE=10 s per measure, CONNEXIONS=8)
set -euo pipefail
cd "$(dirname "$0")/../.."

DUREE=${DUREE:-10}
CONNEXIONS=${CONNEXIONS:-8}
EXE=build-windows/zobrix.exe
BANC_WIN=build-windows/src/lan/zobrix_lan_banc.exe
BANC_LINUX=build/src/lan/zobrix_lan_banc
export WINEPREFIX=${WINEPREFIX:-$PWD/build-windows/wine} WINEDEBUG=-all BROWSER=true
for f in "$EXE" "$BANC_WIN" "$BANC_LINUX"; do
  [ -e "$f" ] || { echo "absent : $f (make build windows)" >&2; exit 1; }
done
command -v wrk >/dev/null || { echo "wrk absent (apt-get install wrk)" >&2; exit 1; }

TRAVAIL=$(mktemp -d /tmp/zobrix-banc-windows.XXXXXX)
PIDS=()
nettoyer() {
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$TRAVAIL"
}
trap nettoyer EXIT

echo "Windows sous Wine ($(wine --version)), charge : $(cut -d' ' -f1-3 /proc/loadavg)"
printf "  zobrix.exe : %s Kio (zip : %s Kio)\n" "$(($(stat -c %s "$EXE") / 1024))" \
  "$(($(stat -c %s build-windows/zobrix-windows.zip 2>/dev/null || echo 0) / 1024))"

# Start-up to the printed address, Wine's server already running (its own start is not ours).
wineserver -p 30
depart() {
  local debut fin sortie="$TRAVAIL/depart.txt"
  debut=$(date +%s%N)
  wine "$EXE" --navigateur --port 0 >"$sortie" 2>&1 &
  local pid=$!
  for _ in $(seq 600); do grep -q '^ZOBRIX_URL=' "$sortie" && break; sleep 0.05; done
  fin=$(date +%s%N)
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo $(((fin - debut) / 1000000))
}
depart >/dev/null  # warms Wine's caches
mesures=()
for _ in 1 2 3 4 5; do mesures+=("$(depart)"); done
printf "  démarrage jusqu'à ZOBRIX_URL (médiane de 5) : %s ms  [%s]\n" \
  "$(printf '%s\n' "${mesures[@]}" | sort -n | sed -n 3p)" "${mesures[*]}"

# LAN server: the same driver built for both, 1000 records per table, one request per connection.
rps() {
  wrk -t2 -c"$CONNEXIONS" -d"${DUREE}s" -H "Connection: close" "$@" 2>&1 |
    sed -n 's/^Requests\/sec:[[:space:]]*//p'
}
port_libre() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }
lancer_banc() {  # <nom> <commande…> → PORT and JETON lines in $TRAVAIL/<nom>.txt
  local nom=$1; shift
  mkfifo "$TRAVAIL/$nom.entree"
  "$@" "$(port_libre)" 1000 "$TRAVAIL/$nom.json" <"$TRAVAIL/$nom.entree" >"$TRAVAIL/$nom.txt" 2>&1 &
  PIDS+=($!)
  exec {garde}>"$TRAVAIL/$nom.entree"
  for _ in $(seq 600); do grep -q '^JETON=' "$TRAVAIL/$nom.txt" && break; sleep 0.1; done
}
lancer_banc linux "$BANC_LINUX"
lancer_banc wine wine "$BANC_WIN"
printf "  %-28s %12s %12s %8s\n" "requête (1000 fiches/table)" "Linux r/s" "Wine r/s" "ratio"
for route in info snapshot; do
  declare -A r=()
  for nom in linux wine; do
    port=$(sed -n 's/^PORT=//p' "$TRAVAIL/$nom.txt" | tr -d '\r')
    jeton=$(sed -n 's/^JETON=//p' "$TRAVAIL/$nom.txt" | tr -d '\r')
    if [ "$route" = snapshot ]; then
      r[$nom]=$(rps "http://127.0.0.1:$port/api/wifi/snapshot" -H "Authorization: Bearer $jeton")
    else
      r[$nom]=$(rps "http://127.0.0.1:$port/api/wifi/info")
    fi
  done
  printf "  %-28s %12s %12s %8s\n" "GET /api/wifi/$route" "${r[linux]:-0}" "${r[wine]:-0}" \
    "$(awk -v w="${r[wine]:-0}" -v l="${r[linux]:-0}" 'BEGIN { if (l > 0) printf "%.2f", w / l; else print "n/a" }')"
done
