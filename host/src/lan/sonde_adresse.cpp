/*
 * Picks the IPv4 address to announce by probing a fixed list of targets in order and keeping the
 * first local address that passes a strict check.
 */
#include "lan/sonde_adresse.hpp"

namespace zobrix {

bool adresseAnnoncable(std::string_view adresse) {
  int octets[4] = {};
  int compte = 0;
  std::size_t i = 0;
  while (compte < 4) {
    const std::size_t debut = i;
    int valeur = 0;
    // At most three digits are read, so `valeur` stays within 999. In "1234.1.1.1" the fourth
    // digit stands where a dot is required, and the address is refused.
    while (i < adresse.size() && adresse[i] >= '0' && adresse[i] <= '9' && i - debut < 3) {
      valeur = valeur * 10 + (adresse[i] - '0');
      ++i;
    }
    if (i == debut || valeur > 255) return false;
    octets[compte++] = valeur;
    if (compte < 4) {
      if (i >= adresse.size() || adresse[i] != '.') return false;
      ++i;
    }
  }
  if (i != adresse.size()) return false;
  if (octets[0] == 127) return false;
  if (octets[0] == 0 && octets[1] == 0 && octets[2] == 0 && octets[3] == 0) return false;
  if (octets[0] == 169 && octets[1] == 254) return false;
  return true;
}

std::string trouverAdresseAnnoncee(const SondeAdresse& sonde) {
  for (const CibleSonde& cible : kCiblesSonde) {
    const std::optional<std::string> locale = sonde(cible.ip, cible.port);
    if (locale && adresseAnnoncable(*locale)) return *locale;
  }
  return "127.0.0.1";
}

}  // namespace zobrix
