#pragma once

// A bare loopback HTTP client for the tests: writes bytes as given and reads until the server
// closes, so that malformed requests and "closed without an answer" can be checked.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "http/socket_shim.hpp"

namespace zobrix::test {

struct ReponseBrute {
  bool connecte = false;
  std::string octets;  // everything the server sent before closing

  [[nodiscard]] int statut() const;
  [[nodiscard]] std::string corps() const;
  [[nodiscard]] std::string entete(std::string_view nom) const;  // "" when absent
};

// Sends `octets` to 127.0.0.1:port, ends our direction when `fermer_envoi`, reads to the end.
inline ReponseBrute echangerBrut(std::uint16_t port, std::string_view octets,
                                 bool fermer_envoi = true) {
  ReponseBrute reponse;
  auto client = reseau::connecterTcp("127.0.0.1", port);
  if (!client.ok()) return reponse;
  reponse.connecte = true;
  reseau::definirDelais(client.socket, std::chrono::seconds(15));
  reseau::envoyerTout(client.socket, octets);
  if (fermer_envoi) reseau::fermerEnvoi(client.socket);
  char tampon[65536];
  for (;;) {
    const long lus = reseau::recevoir(client.socket, tampon, sizeof tampon);
    if (lus <= 0) break;
    reponse.octets.append(tampon, static_cast<std::size_t>(lus));
  }
  return reponse;
}

inline std::string requeteHttp(std::string_view methode, std::string_view cible,
                               std::string_view corps = {}, std::string_view entetes = {}) {
  std::string texte = std::string(methode) + " " + std::string(cible) + " HTTP/1.1\r\n";
  texte += "Host: 127.0.0.1\r\n";
  texte += entetes;
  if (!corps.empty()) texte += "Content-Length: " + std::to_string(corps.size()) + "\r\n";
  texte += "\r\n";
  texte += corps;
  return texte;
}

inline int ReponseBrute::statut() const {
  if (octets.rfind("HTTP/1.1 ", 0) != 0 || octets.size() < 12) return 0;
  return std::stoi(octets.substr(9, 3));
}

inline std::string ReponseBrute::corps() const {
  const auto fin = octets.find("\r\n\r\n");
  return fin == std::string::npos ? std::string{} : octets.substr(fin + 4);
}

inline std::string ReponseBrute::entete(std::string_view nom) const {
  const std::string recherche = "\r\n" + std::string(nom) + ": ";
  const auto debut = octets.find(recherche);
  const auto finTete = octets.find("\r\n\r\n");
  if (debut == std::string::npos || debut >= finTete) return {};
  const auto valeur = debut + recherche.size();
  return octets.substr(valeur, octets.find("\r\n", valeur) - valeur);
}

}  // namespace zobrix::test
