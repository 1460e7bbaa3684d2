/*
 * Runs browser mode from start to stop: opens the loopback listener, draws a launch token, prints
 * the address and serves until g_actif turns false. The signal handler and arreterModeNavigateur
 * do no more than clear that flag. It is shared by the whole process, so two runs at once would
 * stop together.
 */
#include "navigateur/mode_navigateur.hpp"

#include <csignal>
#include <iostream>
#include <memory>

#include "http/serveur_http.hpp"
#include "navigateur/acces_navigateur.hpp"
#include "systeme/alea.hpp"

namespace zobrix {
namespace {

std::atomic<bool> g_actif{false};

extern "C" void arreterSurSignal(int) { g_actif.store(false); }

}  // namespace

void servirNavigateur(reseau::Socket ecoute, const std::atomic<bool>& actif,
                      const ContexteNavigateur& contexte) {
  auto connexions = std::make_shared<SuiviConnexions>();
  executerBoucleEcoute(
      std::move(ecoute), actif,
      [&contexte](const RequeteHttp& requete) {
        return traiterRequeteNavigateur(requete, contexte);
      },
      connexions, kTailleMaxCorpsNavigateur);
  // The request handler holds a reference to contexte, so returning while a connection still runs
  // would leave it dangling.
  connexions->attendreFin();
}

void arreterModeNavigateur() { g_actif.store(false); }

Resultat executerModeNavigateur(
    const ReglesPortNavigateur& regles_port, const TableRessources& ressources,
    const TableCommandes& commandes,
    const std::function<void(const std::string& url)>& apres_demarrage) {
  reseau::initialiserReseau();
  // Loopback only: this mode never listens where another machine could reach it.
  EcouteNavigateur ecoute = ouvrirEcouteNavigateur(regles_port);
  if (!ecoute.socket.valide()) return Resultat::echec(ecoute.erreur);
  if (!ecoute.avertissement.empty()) std::cerr << ecoute.avertissement << std::endl;
  std::string erreur;
  if (!reseau::definirNonBloquant(ecoute.socket, true, erreur)) {
    return Resultat::echec("configuration socket impossible : " + erreur);
  }
  const auto jeton = jetonHexAleatoire();
  if (!jeton) return Resultat::echec("générateur aléatoire du système indisponible");

  const ContexteNavigateur contexte{ecoute.port, *jeton, &ressources, &commandes};
  // Set before the handlers and apres_demarrage are in play; set any later, it could erase a stop
  // already requested.
  g_actif.store(true);
  (void)std::signal(SIGINT, arreterSurSignal);
  (void)std::signal(SIGTERM, arreterSurSignal);

  // Browsers do not send the part after "#" to the server, so the page has to read the token there
  // and send it in a header.
  const std::string url = "http://127.0.0.1:" + std::to_string(ecoute.port) + "/#jeton=" + *jeton;
  std::cout << "ZOBRIX_URL=" << url << std::endl;
  if (apres_demarrage) apres_demarrage(url);

  servirNavigateur(std::move(ecoute.socket), g_actif, contexte);
  return Resultat::succes();
}

}  // namespace zobrix
