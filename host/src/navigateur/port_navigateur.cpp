/*
 * Chooses the loopback port of browser mode and opens its listener. Without a requested port, the
 * remembered one, or else the default, is tried first; if it cannot be opened, a probe tells a
 * running ZOBRIX, which refuses the start, from another program, which leads to a port picked by
 * the system and written down for later starts. The result holds either a valid socket, perhaps
 * with a warning, or an invalid one with an error.
 */
#include "navigateur/port_navigateur.hpp"

#include <fstream>
#include <sstream>

#include "navigateur/acces_navigateur.hpp"
#include "systeme/ecriture_fichier.hpp"

namespace zobrix {
namespace {

constexpr const char* kAdresseBoucle = "127.0.0.1";

// A missing file, text that is not a number or a value out of range gives nothing, so the default
// port applies. Reading into a long lets 70000 be refused; cast straight to 16 bits it would
// become 4464.
std::optional<std::uint16_t> lirePortMemorise(const std::filesystem::path& fichier) {
  std::ifstream flux(fichier);
  long port = 0;
  if (!(flux >> port) || port <= 0 || port > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(port);
}

EcouteNavigateur ecoute(reseau::SocketOuErreur ouverte) {
  EcouteNavigateur resultat;
  if (!ouverte.ok()) {
    resultat.erreur = "port local indisponible : " + ouverte.erreur;
    return resultat;
  }
  std::string erreur;
  // The port is read back from the socket because, after a request for port 0, only the system
  // knows the number.
  const auto port = reseau::portLocal(ouverte.socket, erreur);
  if (!port) {
    resultat.erreur = "port local illisible : " + erreur;
    return resultat;
  }
  resultat.socket = std::move(ouverte.socket);
  resultat.port = *port;
  return resultat;
}

}  // namespace

EcouteNavigateur ouvrirEcouteNavigateur(const ReglesPortNavigateur& regles) {
  // A requested port has no fallback, and the memory file is neither read nor written.
  if (regles.port_demande)
    return ecoute(reseau::ouvrirEcouteTcp(kAdresseBoucle, *regles.port_demande));

  const auto memorise =
      regles.fichier_memoire ? lirePortMemorise(*regles.fichier_memoire) : std::nullopt;
  const std::uint16_t prefere = memorise.value_or(regles.port_par_defaut);
  auto ouverte = reseau::ouvrirEcouteTcp(kAdresseBoucle, prefere);
  if (ouverte.ok()) return ecoute(std::move(ouverte));

  // A second start must not move the address away from the first one's data.
  if (regles.zobrix_deja_la && regles.zobrix_deja_la(prefere)) {
    EcouteNavigateur refus;
    refus.erreur = "ZOBRIX est déjà ouvert en mode navigateur sur http://127.0.0.1:" +
                   std::to_string(prefere) +
                   " ; utilisez l'adresse affichée à son lancement, ou arrêtez-le avant de le "
                   "relancer.";
    return refus;
  }

  EcouteNavigateur choisie = ecoute(reseau::ouvrirEcouteTcp(kAdresseBoucle, 0));
  if (!choisie.socket.valide()) return choisie;
  const std::string ancienne = "http://127.0.0.1:" + std::to_string(prefere);
  if (!regles.fichier_memoire) {
    choisie.avertissement = "Le port " + std::to_string(prefere) +
                            " est occupé et aucun dossier de données n'est connu : l'adresse de "
                            "ce lancement ne sera pas reprise au prochain.";
    return choisie;
  }
  std::error_code erreur_dossier;
  // The error code form does not throw, and its result is not examined: if the folder is missing,
  // the write below fails and supplies the warning.
  std::filesystem::create_directories(regles.fichier_memoire->parent_path(), erreur_dossier);
  const Resultat memoire =
      remplacerFichier(*regles.fichier_memoire, std::to_string(choisie.port) + "\n");
  if (!memoire.ok) {
    // Failing to remember the port does not stop the start; the socket is already listening.
    choisie.avertissement = "Port " + std::to_string(choisie.port) + " non mémorisé (" +
                            memoire.erreur + ") : l'adresse changera au prochain lancement.";
  } else if (!memorise) {
    choisie.avertissement = "Le port " + std::to_string(prefere) +
                            " est pris par un autre programme : l'adresse http://127.0.0.1:" +
                            std::to_string(choisie.port) +
                            " est retenue pour ce lancement et les suivants.";
  } else {
    // Only a program other than ZOBRIX holds the remembered port: the data the browser kept
    // for the old address stays in its profile under that address.
    choisie.avertissement = "Le port mémorisé " + std::to_string(prefere) +
                            " est pris par un autre programme : nouvelle adresse retenue. Les "
                            "données ouvertes à " +
                            ancienne + " restent dans le navigateur sous cette adresse.";
  }
  return choisie;
}

// The request names the right Host but carries no token. traiterRequeteNavigateur checks the token
// before it looks at the command, so the probe runs nothing in the other instance.
bool zobrixNavigateurALEcoute(std::uint16_t port, std::chrono::milliseconds delai) {
  auto client = reseau::connecterTcp(kAdresseBoucle, port);
  if (!client.ok()) return false;
  // Without a time limit, a program that accepts the connection and stays silent would hold up the
  // start.
  reseau::definirDelais(client.socket, delai);
  const std::string requete =
      "POST /ipc/etat_serveur_wifi HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
      "\r\nContent-Length: 0\r\n\r\n";
  if (!reseau::envoyerTout(client.socket, requete)) return false;
  reseau::fermerEnvoi(client.socket);
  std::string reponse;
  char tampon[4096];
  // Bounds the memory an unknown server can fill; the last read may pass the limit by less than
  // one buffer.
  while (reponse.size() < 65536) {
    const long lus = reseau::recevoir(client.socket, tampon, sizeof tampon);
    if (lus <= 0) break;
    reponse.append(tampon, static_cast<std::size_t>(lus));
  }
  // Both tests are needed, since another server may also answer 403. The text search relies on
  // enveloppeReponse writing the accented letters as they stand, not as JSON escapes.
  return reponse.rfind("HTTP/1.1 403", 0) == 0 &&
         reponse.find(kRefusJetonNavigateur) != std::string::npos;
}

}  // namespace zobrix
