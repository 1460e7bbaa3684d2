#include "lan/preuve_connexion.hpp"

#include <optional>

#include "lan/hmac_sha256.hpp"
#include "systeme/secrets.hpp"

namespace zobrix {

std::string preuveAttendue(std::string_view empreinte_hex, std::string_view defi) {
  const std::optional<std::string> cle = depuisHexa(empreinte_hex);
  if (!cle || cle->empty()) return {};
  return versHexa(hmacSha256(*cle, defi));
}

bool preuveValide(std::string_view empreinte_hex, std::string_view defi, std::string_view preuve) {
  const std::string attendue = preuveAttendue(empreinte_hex, defi);
  // Both sides are computed even for an unusable fingerprint, so the answer takes the same time.
  const bool egales =
      egauxTempsConstant(attendue.empty() ? std::string(64, '-') : attendue, preuve);
  return !attendue.empty() && egales;
}

std::string selFictif(std::string_view secret, std::string_view identifiant) {
  return versHexa(hmacSha256(secret, "sel-fictif:" + std::string(identifiant))).substr(0, 32);
}

}  // namespace zobrix
