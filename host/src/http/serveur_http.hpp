#pragma once

// The listener of the HTTP core, shared by the LAN server and browser mode.
//
//   reseau::initialiserReseau();
//   auto ecoute = reseau::ouvrirEcouteTcp("127.0.0.1", 0);      // or "0.0.0.0", port
//   if (!ecoute.ok()) … ecoute.erreur …
//   std::string erreur;
//   reseau::definirNonBloquant(ecoute.socket, true, erreur);
//   std::atomic<bool> actif{true};
//   auto connexions = std::make_shared<SuiviConnexions>();
//   std::thread fil(executerBoucleEcoute, std::move(ecoute.socket), std::cref(actif),
//                   [](const RequeteHttp& r) { return reponseTexte(200, "bonjour"); },
//                   connexions, kTailleMaxCorpsHttp);
//   … actif = false; fil.join(); connexions->attendreFin();
//
// Each connection gets its own short-lived thread: one request is read (5 s receive and send
// time-outs, head at most 65 535 bytes, body at most its Content-Length capped to the listener's
// body cap, 4 MiB unless the caller gives another), the handler is called, its answer written,
// the connection closed. A malformed or oversized head, or a peer that stops before the end of its
// head, is closed without any answer. The handler runs on the connection's thread and must not
// throw; if it does, the peer gets a 500.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "http/limites_http.hpp"
#include "http/reponse_http.hpp"
#include "http/requete_http.hpp"
#include "http/socket_shim.hpp"

namespace zobrix {

using GestionnaireHttp = std::function<ReponseHttp(const RequeteHttp&)>;

// Counts the connection threads still running, so that whoever owns what the handler touches
// can wait for them before destroying it.
class SuiviConnexions {
 public:
  void entrer();
  void sortir();
  void attendreFin();
  [[nodiscard]] int enCours();

 private:
  std::mutex verrou_;
  std::condition_variable fin_;
  int en_cours_ = 0;
};

// Accepts on a bound, listening, non-blocking socket while `actif` is set, then closes it and
// returns. Waits up to 30 ms (less when a connection arrives) when nothing is waiting, and sleeps
// 60 ms after any other accept failure.
void executerBoucleEcoute(reseau::Socket ecoute, const std::atomic<bool>& actif,
                          GestionnaireHttp gestionnaire,
                          const std::shared_ptr<SuiviConnexions>& suivi,
                          std::uint64_t plafond_corps = kTailleMaxCorpsHttp);

// Reads one request from an accepted connection, answers it and closes it (used by the loop).
void traiterConnexion(reseau::Socket connexion, const GestionnaireHttp& gestionnaire,
                      std::uint64_t plafond_corps = kTailleMaxCorpsHttp);

}  // namespace zobrix
