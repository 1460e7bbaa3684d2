#include "navigateur/mode_navigateur.hpp"

#include <csignal>
#include <iostream>
#include <memory>

#include "http/serveur_http.hpp"
#include "navigateur/acces_navigateur.hpp"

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
  connexions->attendreFin();
}

Resultat executerModeNavigateur(std::optional<std::uint16_t> port,
                                const TableRessources& ressources,
                                const TableCommandes& commandes) {
  reseau::initialiserReseau();
  // Loopback only: this mode never listens where another machine could reach it.
  reseau::SocketOuErreur ecoute = reseau::ouvrirEcouteTcp("127.0.0.1", port.value_or(0));
  if (!ecoute.ok()) return Resultat::echec("port local indisponible : " + ecoute.erreur);
  std::string erreur;
  const auto port_reel = reseau::portLocal(ecoute.socket, erreur);
  if (!port_reel) return Resultat::echec("port local illisible : " + erreur);
  if (!reseau::definirNonBloquant(ecoute.socket, true, erreur)) {
    return Resultat::echec("configuration socket impossible : " + erreur);
  }
  const auto jeton = nouveauJetonNavigateur();
  if (!jeton) return Resultat::echec("générateur aléatoire du système indisponible");

  const ContexteNavigateur contexte{*port_reel, *jeton, &ressources, &commandes};
  g_actif.store(true);
  (void)std::signal(SIGINT, arreterSurSignal);
  (void)std::signal(SIGTERM, arreterSurSignal);

  std::cout << "ZOBRIX_URL=http://127.0.0.1:" << *port_reel << "/#jeton=" << *jeton << std::endl;

  servirNavigateur(std::move(ecoute.socket), g_actif, contexte);
  return Resultat::succes();
}

}  // namespace zobrix
