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
// Accepted connections wait in a queue for a handler thread of the listener's pool: threads are
// started as connections need them, up to the connection cap (kMaxConnexionsHttp at once unless
// the tracker is given another), and then kept for the next connection instead of one thread
// created per connection. For each connection one request is read (5 s receive and send time-outs,
// head at most 65 535 bytes, body at most the listener's body cap, 4 MiB unless the caller gives
// another), the handler is called, its answer written, the connection closed. A malformed or
// oversized head, or a peer that stops before the end of its head, is closed without any answer; a
// body announced above the cap gets a 413 without being read. The handler runs on the connection's
// thread and must not throw; if it does, the peer gets a 500. Once the loop has returned, the
// threads finish the connections already accepted and end.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "http/limites_http.hpp"
#include "http/reponse_http.hpp"
#include "http/requete_http.hpp"
#include "http/socket_shim.hpp"

namespace zobrix {

using GestionnaireHttp = std::function<ReponseHttp(const RequeteHttp&)>;

// The connections being handled. It caps them, chooses which one to drop at the cap, and lets
// whoever owns what the handler touches wait for the last one before destroying it.
class SuiviConnexions {
 public:
  explicit SuiviConnexions(int maximum = kMaxConnexionsHttp) : maximum_(maximum) {}

  // Registers an accepted connection. At the cap, first interrupts the connection that has
  // waited longest without sending a whole request; when every slot is answering a request,
  // waits for one to end (nothing when `actif` is cleared meanwhile).
  std::optional<std::uint64_t> entrer(reseau::DescripteurNatif connexion,
                                      const std::atomic<bool>& actif);
  // Its request is complete: it is no longer the one dropped at the cap.
  void requeteComplete(std::uint64_t id);
  // Unregisters; called before the socket is closed, so that an interruption never reaches a
  // descriptor the system has given to someone else.
  void sortir(std::uint64_t id);
  void attendreFin();
  // Connections holding a slot (interrupted ones still finishing left out).
  [[nodiscard]] int enCours();
  [[nodiscard]] int maximum() const { return maximum_; }

 private:
  struct Entree {
    std::uint64_t id;
    reseau::DescripteurNatif connexion;
    bool complete = false;
    bool interrompue = false;
  };
  int comptees() const;  // lock held; interrupted ones left out

  int maximum_;
  std::mutex verrou_;
  std::condition_variable changement_;
  std::list<Entree> entrees_;  // oldest first
  std::uint64_t dernier_id_ = 0;
};

// Accepts on a bound, listening, non-blocking socket while `actif` is set, then closes it and
// returns. Waits up to 30 ms (less when a connection arrives) when nothing is waiting, and sleeps
// 60 ms after any other accept failure.
void executerBoucleEcoute(reseau::Socket ecoute, const std::atomic<bool>& actif,
                          GestionnaireHttp gestionnaire,
                          const std::shared_ptr<SuiviConnexions>& suivi,
                          std::uint64_t plafond_corps = kTailleMaxCorpsHttp);

// Reads one request from an accepted (blocking) connection and answers it (used by the pool);
// the caller closes the connection. `adresse` is the peer's, given to the handler; `complete`
// is called once the whole request is read.
void traiterConnexion(const reseau::Socket& connexion, const std::string& adresse,
                      const GestionnaireHttp& gestionnaire, std::uint64_t plafond_corps,
                      const std::function<void()>& complete);

}  // namespace zobrix
