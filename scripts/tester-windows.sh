#!/usr/bin/env bash
# The Windows layer of make test (make test-windows runs it under xvfb-run, so that the native
# message box of the fallback really opens and waits, as on a desktop): the host's unit tests
# under Wine, one run per test program, then the smoke test of zobrix.exe. One Wine server serves
# the whole run and is stopped at the end; the prefix is this checkout's own (WINEPREFIX).
set -uo pipefail
cd "$(dirname "$0")/.."
: "${WINEPREFIX:?WINEPREFIX attendu (make test-windows)}"

debut=$(date +%s)
# Made once per checkout (≈1 min); its Documents folder is a plain folder of the prefix.
[ -f "$WINEPREFIX/system.reg" ] || HOME="$PWD/build-windows/wine-maison" wineboot -i
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
# Wine's own services start with the first program and keep its output streams open: started
# here with theirs closed, or ctest would wait for them to end before reporting a test.
wineboot </dev/null >/dev/null 2>&1

statut=0
# Now and then a Wine program started beside another never gets past its loader (it waits on
# the server's pipe, no thread of ours runs): bounded, and started once more after a time-out.
ctest --test-dir build-windows --output-on-failure -j 2 --timeout 300 \
  --repeat after-timeout:2 || statut=1
npx vitest run --config vitest.windows.config.ts || statut=1
echo "Couche Windows sous Wine : $(($(date +%s) - debut)) s"
exit $statut
