// A collaborator's phone reopening its page asks for the owner's snapshot as soon as this small
// script has run, before the interface's bundle has loaded and started; the bundle then reads
// that answer (lan/secondaire/prechargement.ts). The owner's own device has no LAN marker: nothing
// happens there.
(function () {
  try {
    if (!document.querySelector('meta[name="zobrix-wifi-host"]')) return;
    var jeton = sessionStorage.getItem("zobrix-wifi-secondary-token");
    if (!jeton) return;
    var reponse = fetch("/api/wifi/snapshot", {
      headers: { Authorization: "Bearer " + jeton, Accept: "application/json" },
      cache: "no-store",
    });
    // A network failure is read by the bundle; not reported as unhandled meanwhile.
    reponse.catch(function () {});
    window.zobrixInstantaneAnticipe = { jeton: jeton, reponse: reponse };
  } catch (e) {
    // No storage or no fetch: the bundle asks by itself.
  }
})();
