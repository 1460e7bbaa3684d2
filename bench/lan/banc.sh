#!/usr/bin/env bash
# LAN server throughput on loopback, one request per connection, side by side with nginx serving
# the same bytes as static files; then the p99 of a polling client while 64 slow connections
# send one byte a second. Prints figures, asserts nothing.
#
#   bash bench/lan/banc.sh            (DUREE=10 seconds per run, CONNEXIONS=16 by default)
set -euo pipefail
cd "$(dirname "$0")/../.."

DUREE=${DUREE:-10}
CONNEXIONS=${CONNEXIONS:-16}
FILS=${FILS:-2}

# --- Tools: wrk and nginx from Debian. ---
manquants=()
command -v wrk >/dev/null || manquants+=(wrk)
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
printf "%-34s %12s %10s %12s %10s %8s %8s\n" "requête" "ZOBRIX r/s" "p99 ms" "nginx r/s" "p99 ms" "ratio" "p99 x"

for fiches in 1000 10000; do
  mkfifo "$TRAVAIL/entree-$fiches"
  PORT_Z=$(port_libre)
  "$BANC" "$PORT_Z" "$fiches" "$TRAVAIL/instantane.json" <"$TRAVAIL/entree-$fiches" \
    >"$TRAVAIL/banc-$fiches.txt" &
  PIDS+=($!)
  exec {garde}>"$TRAVAIL/entree-$fiches"  # keeps the driver's stdin open
  for _ in $(seq 100); do grep -q '^JETON=' "$TRAVAIL/banc-$fiches.txt" 2>/dev/null && break; sleep 0.1; done
  PORT_Z=$(sed -n 's/^PORT=//p' "$TRAVAIL/banc-$fiches.txt")
  JETON=$(sed -n 's/^JETON=//p' "$TRAVAIL/banc-$fiches.txt")

  # nginx serves the very bytes of the two answers.
  mkdir -p "$TRAVAIL/www/api/wifi"
  cp "$TRAVAIL/instantane.json" "$TRAVAIL/www/api/wifi/snapshot"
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
  for route in info snapshot; do
    if [ "$route" = snapshot ]; then
      read -r rz pz ez sz < <(mesurer "http://127.0.0.1:$PORT_Z/api/wifi/snapshot" -H "Authorization: Bearer $JETON")
    else
      read -r rz pz ez sz < <(mesurer "http://127.0.0.1:$PORT_Z/api/wifi/info")
    fi
    read -r rn pn en sn < <(mesurer "http://127.0.0.1:$PORT_N/api/wifi/$route")
    ratio=$(python3 -c "print(f'{$rz/$rn:.2f}' if $rn else 'n/a')")
    rp99=$(python3 -c "print(f'{$pz/$pn:.2f}' if $pn else 'n/a')")
    libelle="GET /api/wifi/$route ($fiches/table)"
    [ "$route" = snapshot ] && libelle="$libelle $((taille / 1024)) Ko"
    printf "%-34s %12s %10s %12s %10s %8s %8s %s\n" "$libelle" "$rz" "$pz" "$rn" "$pn" "$ratio" "$rp99" \
      "$( [ "$ez$en" != 00 ] && echo "(non-2xx : $ez / $en)" ) $sz $sn"
  done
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
    printf "%-34s %12s %10s   (64 connexions lentes, 1 octet/s, un client qui interroge)\n" \
      "GET /api/wifi/info + 64 lentes" "$rl" "$pl"
    wait "${PIDS[-1]}" 2>/dev/null || true
  fi
  exec {garde}>&-  # the driver ends when its stdin closes
done
