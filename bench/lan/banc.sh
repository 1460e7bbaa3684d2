#!/usr/bin/env bash
# LAN server throughput on loopback, one request per connection, side by side with nginx serving
# the same bytes as static files (the snapshot plain and gzip-encoded, nginx serving a
# pre-compressed copy with gzip_static); the light refresh of a phone that already holds the
# revision; then the info route while 64 slow connections send one byte a second, and while 500
# silent connections stay open (reopened as soon as the server drops one). Prints figures, asserts
# nothing.
#
#   bash bench/lan/banc.sh            (DUREE=10 seconds per run, CONNEXIONS=16, FILS=half the cores from 2 to 8, by default)
#   ZOBRIX_BANC_AVANT=<driver built from an earlier commit> bash bench/lan/banc.sh
#                                     (adds that driver's plain snapshot, same run, for before/after)
set -euo pipefail
cd "$(dirname "$0")/../.."

DUREE=${DUREE:-10}
CONNEXIONS=${CONNEXIONS:-16}
# wrk's threads: with two on a many-core machine the client is what saturates (at 10 000 records
# per table on 15 cores, both servers' requests/s doubled from 2 to 4 threads and again to 8), and
# its own queueing then shows as the servers' p99. Half the cores, 2 to 8.
FILS=${FILS:-$(n=$(( $(nproc) / 2 )); echo $(( n < 2 ? 2 : n > 8 ? 8 : n )))}

# --- Tools: wrk and nginx from Debian. ---
manquants=()
command -v wrk >/dev/null || manquants+=(wrk)
command -v curl >/dev/null || manquants+=(curl)
command -v nginx >/dev/null || [ -x /usr/sbin/nginx ] || manquants+=(nginx)
if [ ${#manquants[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends \
    "${manquants[@]}" >/dev/null
fi
NGINX=$(command -v nginx || echo /usr/sbin/nginx)

# --- The server driver (built by `make build`; built here otherwise). ---
BANC=${ZOBRIX_BANC:-build/src/lan/zobrix_lan_banc}
if [ ! -x "$BANC" ]; then
  BANC_BUILD=/tmp/zobrix-banc-lan-build
  cmake -S host -B "$BANC_BUILD" -DCMAKE_BUILD_TYPE=Release -DZOBRIX_DIST="$PWD/dist" >/dev/null
  cmake --build "$BANC_BUILD" -j "$(nproc)" --target zobrix_lan_banc >/dev/null
  BANC="$BANC_BUILD/src/lan/zobrix_lan_banc"
fi

TRAVAIL=$(mktemp -d /tmp/zobrix-banc-lan.XXXXXX)
chmod 755 "$TRAVAIL"  # nginx workers run as another user
PIDS=()
nettoyer() {
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$TRAVAIL"
}
trap nettoyer EXIT

port_libre() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])'; }

# wrk → "requests/s p99_ms"
mesurer() {
  local url=$1; shift
  wrk -t"$FILS" -c"$CONNEXIONS" -d"${DUREE}s" --latency -H "Connection: close" "$@" "$url" \
    >"$TRAVAIL/wrk.txt" 2>&1 || true
  python3 - "$TRAVAIL/wrk.txt" <<'PY'
import re, sys
texte = open(sys.argv[1]).read()
rps = re.search(r"Requests/sec:\s+([\d.]+)", texte)
p99 = re.search(r"^\s+99%\s+([\d.]+)(us|ms|s)\s*$", texte, re.M)
erreurs = re.search(r"Non-2xx or 3xx responses: (\d+)", texte)
sock = re.search(r"Socket errors: (.*)", texte)
facteur = {"us": 0.001, "ms": 1.0, "s": 1000.0}
p = float(p99.group(1)) * facteur[p99.group(2)] if p99 else float("nan")
print(f"{float(rps.group(1)) if rps else 0.0:.1f} {p:.2f} {erreurs.group(1) if erreurs else 0} {'[' + sock.group(1) + ']' if sock else ''}")
PY
}

echo "Banc LAN : wrk -t$FILS -c$CONNEXIONS -d${DUREE}s, une requête par connexion (Connection: close)"
echo "Charge de la machine au départ : $(cut -d' ' -f1-3 /proc/loadavg) ($(nproc) cœurs)"
printf "%-44s %12s %10s %12s %10s %8s %8s\n" "requête" "ZOBRIX r/s" "p99 ms" "nginx r/s" "p99 ms" "ratio" "p99 x"

for fiches in 1000 10000; do
  mkfifo "$TRAVAIL/entree-$fiches"
  PORT_Z=$(port_libre)
  "$BANC" "$PORT_Z" "$fiches" "$TRAVAIL/instantane.json" <"$TRAVAIL/entree-$fiches" \
    >"$TRAVAIL/banc-$fiches.txt" &
  PIDS+=($!)
  exec {garde}>"$TRAVAIL/entree-$fiches"  # keeps the driver's stdin open
  for _ in $(seq 300); do grep -q '^JETON=' "$TRAVAIL/banc-$fiches.txt" 2>/dev/null && break; sleep 0.1; done
  PORT_Z=$(sed -n 's/^PORT=//p' "$TRAVAIL/banc-$fiches.txt")
  JETON=$(sed -n 's/^JETON=//p' "$TRAVAIL/banc-$fiches.txt")
  REVISION=$(python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['revision'])" "$TRAVAIL/instantane.json")
  if [ -n "${ZOBRIX_BANC_AVANT:-}" ]; then
    mkfifo "$TRAVAIL/entree-avant-$fiches"
    "$ZOBRIX_BANC_AVANT" "$(port_libre)" "$fiches" "$TRAVAIL/instantane-avant.json" \
      <"$TRAVAIL/entree-avant-$fiches" >"$TRAVAIL/banc-avant-$fiches.txt" &
    PIDS+=($!)
    exec {garde_avant}>"$TRAVAIL/entree-avant-$fiches"
    for _ in $(seq 300); do grep -q '^JETON=' "$TRAVAIL/banc-avant-$fiches.txt" 2>/dev/null && break; sleep 0.1; done
    PORT_A=$(sed -n 's/^PORT=//p' "$TRAVAIL/banc-avant-$fiches.txt")
    JETON_A=$(sed -n 's/^JETON=//p' "$TRAVAIL/banc-avant-$fiches.txt")
  fi

  # nginx serves the very bytes of the two answers.
  mkdir -p "$TRAVAIL/www/api/wifi"
  cp "$TRAVAIL/instantane.json" "$TRAVAIL/www/api/wifi/snapshot"
  # The very gzip bytes ZOBRIX sends, for nginx's gzip_static.
  curl -s -H "Authorization: Bearer $JETON" -H "Accept-Encoding: gzip" \
    "http://127.0.0.1:$PORT_Z/api/wifi/snapshot" >"$TRAVAIL/www/api/wifi/snapshot.gz"
  curl -s "http://127.0.0.1:$PORT_Z/api/wifi/info" >"$TRAVAIL/www/api/wifi/info" 2>/dev/null ||
    python3 -c "import urllib.request,sys; sys.stdout.buffer.write(urllib.request.urlopen('http://127.0.0.1:$PORT_Z/api/wifi/info').read())" \
      >"$TRAVAIL/www/api/wifi/info"
  chmod -R a+rX "$TRAVAIL/www"
  PORT_N=$(port_libre)
  cat >"$TRAVAIL/nginx.conf" <<CONF
worker_processes auto;
daemon off;
pid $TRAVAIL/nginx-$fiches.pid;
error_log $TRAVAIL/nginx-error.log;
events { worker_connections 1024; }
http {
  access_log off;
  sendfile on;
  gzip_static on;
  default_type application/json;
  server {
    listen 127.0.0.1:$PORT_N;
    root $TRAVAIL/www;
  }
}
CONF
  "$NGINX" -p "$TRAVAIL" -c "$TRAVAIL/nginx.conf" &
  PIDS+=($!)
  NGINX_PID=$!
  sleep 0.5

  taille=$(stat -c %s "$TRAVAIL/instantane.json")
  taille_gz=$(stat -c %s "$TRAVAIL/www/api/wifi/snapshot.gz")
  ligne() {  # label, then ZOBRIX's and nginx's "r/s p99 non-2xx socket-errors"
    local libelle=$1 rz=$2 pz=$3 ez=$4 sz=$5 rn=$6 pn=$7 en=$8 sn=$9
    local ratio rp99
    ratio=$(python3 -c "print(f'{$rz/$rn:.2f}' if $rn else 'n/a')")
    rp99=$(python3 -c "print(f'{$pz/$pn:.2f}' if $pn else 'n/a')")
    printf "%-44s %12s %10s %12s %10s %8s %8s %s\n" "$libelle" "$rz" "$pz" "$rn" "$pn" "$ratio" "$rp99" \
      "$( [ "$ez$en" != 00 ] && echo "(non-2xx : $ez / $en)" ) $sz $sn"
  }
  read -r rz pz ez sz < <(mesurer "http://127.0.0.1:$PORT_Z/api/wifi/info")
  rz_info=$rz
  pz_info=$pz
  read -r rn pn en sn < <(mesurer "http://127.0.0.1:$PORT_N/api/wifi/info")
  ligne "GET /api/wifi/info ($fiches/table)" "$rz" "$pz" "$ez" "$sz" "$rn" "$pn" "$en" "$sn"

  read -r rn pn en sn < <(mesurer "http://127.0.0.1:$PORT_N/api/wifi/snapshot")
  read -r rz pz ez sz < <(mesurer "http://127.0.0.1:$PORT_Z/api/wifi/snapshot" -H "Authorization: Bearer $JETON")
  ligne "GET snapshot ($fiches/table) $((taille / 1024)) Ko" "$rz" "$pz" "$ez" "$sz" "$rn" "$pn" "$en" "$sn"
  if [ -n "${ZOBRIX_BANC_AVANT:-}" ]; then
    read -r ra pa ea sa < <(mesurer "http://127.0.0.1:$PORT_A/api/wifi/snapshot" -H "Authorization: Bearer $JETON_A")
    ligne "  avant (même banc, même nginx)" "$ra" "$pa" "$ea" "$sa" "$rn" "$pn" "$en" "$sn"
  fi

  read -r rn pn en sn < <(mesurer "http://127.0.0.1:$PORT_N/api/wifi/snapshot" -H "Accept-Encoding: gzip")
  read -r rz pz ez sz < <(mesurer "http://127.0.0.1:$PORT_Z/api/wifi/snapshot" -H "Authorization: Bearer $JETON" -H "Accept-Encoding: gzip")
  ligne "GET snapshot gzip ($fiches/table) $((taille_gz / 1024)) Ko" "$rz" "$pz" "$ez" "$sz" "$rn" "$pn" "$en" "$sn"

  read -r rz pz ez sz < <(mesurer "http://127.0.0.1:$PORT_Z/api/wifi/snapshot?revision=$REVISION" -H "Authorization: Bearer $JETON")
  printf "%-44s %12s %10s   (révision déjà connue : {inchange: true})\n" \
    "GET snapshot?revision=$REVISION ($fiches/table)" "$rz" "$pz"
  kill "$NGINX_PID" 2>/dev/null || true

  if [ "$fiches" = 1000 ]; then
    # 64 slow connections, one byte a second, while one client polls the info route.
    python3 - "$PORT_Z" "$((DUREE + 3))" <<'PY' &
import socket, sys, time
port, duree = int(sys.argv[1]), float(sys.argv[2])
lentes = []
for _ in range(64):
    s = socket.create_connection(("127.0.0.1", port))
    lentes.append(s)
requete = b"GET /api/wifi/info HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Lent: " + b"a" * 10000
fin = time.time() + duree
i = 0
while time.time() < fin:
    for s in lentes:
        try:
            s.send(requete[i:i + 1])
        except OSError:
            pass
    i += 1
    time.sleep(1)
PY
    PIDS+=($!)
    sleep 1.5
    read -r rl pl el sl < <(FILS=1 CONNEXIONS=1 mesurer "http://127.0.0.1:$PORT_Z/api/wifi/info")
    printf "%-44s %12s %10s   (64 connexions lentes, 1 octet/s, un client qui interroge)\n" \
      "GET /api/wifi/info + 64 lentes" "$rl" "$pl"
    wait "${PIDS[-1]}" 2>/dev/null || true

    # 500 silent connections kept open: each one the server drops is opened again at once.
    python3 - "$PORT_Z" "$((DUREE + 3))" "$TRAVAIL/muettes.txt" <<'PY' &
import select, socket, sys, time
port, duree, sortie = int(sys.argv[1]), float(sys.argv[2]), sys.argv[3]
def ouvrir():
    s = socket.socket()
    s.setblocking(False)
    s.connect_ex(("127.0.0.1", port))
    return s
muettes = [ouvrir() for _ in range(500)]
rouvertes = 0
fin = time.time() + duree
while time.time() < fin:
    lisibles, _, _ = select.select(muettes, [], [], 0.05)
    for s in lisibles:
        try:
            donnees = s.recv(1)
        except OSError:
            donnees = b""
        if not donnees:
            muettes.remove(s)
            s.close()
            muettes.append(ouvrir())
            rouvertes += 1
open(sortie, "w").write(str(rouvertes))
PY
    PIDS+=($!)
    sleep 1.5
    read -r rm pm em sm < <(mesurer "http://127.0.0.1:$PORT_Z/api/wifi/info")
    wait "${PIDS[-1]}" 2>/dev/null || true
    printf "%-44s %12s %10s   (500 connexions muettes tenues ouvertes, %s rouvertes ; sans elles : %s r/s, p99 %s ms) %s\n" \
      "GET /api/wifi/info + 500 muettes" "$rm" "$pm" "$(cat "$TRAVAIL/muettes.txt" 2>/dev/null)" "$rz_info" "$pz_info" \
      "$( [ "$em" != 0 ] && echo "(non-2xx : $em)" ) $sm"
  fi
  exec {garde}>&-  # the driver ends when its stdin closes
  [ -n "${ZOBRIX_BANC_AVANT:-}" ] && exec {garde_avant}>&-
done

# --- The interface's side of the LAN: one bench per sub-folder (banc.mjs), e.g. principal/. ---
for banc in bench/lan/*/banc.mjs; do
  [ -f "$banc" ] || continue
  echo
  node "$banc" || echo "ÉCHEC : $banc" >&2
done
