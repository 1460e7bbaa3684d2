// libFuzzer target for what a device sends to log in and to refresh: hex fingerprints and
// proofs, challenges, query parameters and the known revision. Any bytes must give an answer
// that keeps its promises, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "lan/hmac_sha256.hpp"
#include "lan/preuve_connexion.hpp"
#include "lan/texte_wifi.hpp"

namespace {

void verifier(bool condition) {
  if (!condition) std::abort();
}

std::string minuscules(std::string_view texte) {
  std::string resultat(texte);
  for (char& c : resultat) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return resultat;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  const std::string_view octets(reinterpret_cast<const char*>(donnees), taille);
  // Three fields cut at the first two NUL bytes: fingerprint, challenge, proof.
  const std::size_t premier = octets.find('\0');
  const std::string_view empreinte = octets.substr(0, premier);
  const std::string_view reste =
      premier == std::string_view::npos ? std::string_view{} : octets.substr(premier + 1);
  const std::size_t second = reste.find('\0');
  const std::string_view defi = reste.substr(0, second);
  const std::string_view preuve =
      second == std::string_view::npos ? std::string_view{} : reste.substr(second + 1);

  // Hex reading: exactly the even-length hex texts, read back to their lower-case form.
  if (const auto lus = zobrix::depuisHexa(empreinte)) {
    verifier(zobrix::versHexa(reinterpret_cast<const unsigned char*>(lus->data()), lus->size()) ==
             minuscules(empreinte));
  } else {
    verifier(empreinte.size() % 2 != 0 ||
             minuscules(empreinte).find_first_not_of("0123456789abcdef") != std::string::npos);
  }
  // A proof is accepted only when it is the expected one, and the expected one always is.
  const std::string attendue = zobrix::preuveAttendue(empreinte, defi);
  verifier(attendue.empty() || attendue.size() == 64);
  verifier(zobrix::preuveValide(empreinte, defi, preuve) ==
           (!attendue.empty() && preuve == attendue));
  if (!attendue.empty()) verifier(zobrix::preuveValide(empreinte, defi, attendue));
  verifier(zobrix::selFictif(defi, empreinte).size() == 32);

  // Query parameters and the known revision.
  const std::string valeur = zobrix::parametreRequete(octets, "revision");
  if (const auto revision = zobrix::entierNonSigne(valeur)) {
    verifier(!valeur.empty() && valeur.size() <= 19);
    verifier(valeur.find_first_not_of("0123456789") == std::string::npos);
    const std::string relu = std::to_string(*revision);
    verifier(valeur.ends_with(relu));  // leading zeros aside
  }
  (void)zobrix::parametreRequete(octets, "identifiant");
  return 0;
}
