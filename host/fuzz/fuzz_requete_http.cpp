// libFuzzer target for the request reader: any bytes, cut into reads of any sizes, must give
// either a rejected request or a complete one that keeps the reader's promises.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "http/limites_http.hpp"
#include "http/reponse_http.hpp"
#include "http/requete_http.hpp"

namespace {

void verifier(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
  if (taille == 0) return 0;
  // The first byte chooses the size of the reads, like a slow or a fast peer.
  const std::size_t morceau = 1 + donnees[0] % 64 * 64;
  const std::string_view octets(reinterpret_cast<const char*>(donnees + 1), taille - 1);

  zobrix::LecteurRequete lecteur;
  for (std::size_t i = 0; i < octets.size(); i += morceau) {
    const auto etat = lecteur.ajouter(octets.substr(i, morceau));
    if (etat == zobrix::LecteurRequete::Etat::Complete ||
        etat == zobrix::LecteurRequete::Etat::Rejetee ||
        etat == zobrix::LecteurRequete::Etat::TropVolumineuse) {
      break;
    }
  }
  lecteur.finFlux();
  verifier(lecteur.etat() == zobrix::LecteurRequete::Etat::Complete ||
           lecteur.etat() == zobrix::LecteurRequete::Etat::Rejetee ||
           lecteur.etat() == zobrix::LecteurRequete::Etat::TropVolumineuse);
  // A body announced above the cap is never read: nothing of it reaches the handler.
  if (lecteur.etat() == zobrix::LecteurRequete::Etat::TropVolumineuse) {
    verifier(lecteur.requete().corps_trop_volumineux);
    verifier(lecteur.requete().corps.empty());
  }
  if (lecteur.etat() == zobrix::LecteurRequete::Etat::Complete) {
    const zobrix::RequeteHttp& requete = lecteur.requete();
    verifier(requete.longueur_contenu <= zobrix::kTailleMaxCorpsHttp);
    verifier(requete.corps.size() <= requete.longueur_contenu);
    verifier(!requete.corps_trop_volumineux);
    verifier(!requete.methode.empty());
    verifier(requete.methode.find_first_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos);
    verifier(zobrix::utf8Valide(requete.chemin) == requete.chemin);
    for (const auto& [nom, valeur] : requete.entetes) {
      verifier(nom.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string::npos);
    }
  }
  verifier(zobrix::utf8Valide(zobrix::decoderComposantUrl(octets)) ==
           zobrix::decoderComposantUrl(octets));
  verifier(zobrix::analyserLongueurContenu(octets) <= zobrix::kTailleMaxCorpsHttp);
  // Accept-Encoding values of any shape: an answer, never a crash.
  (void)zobrix::accepteGzip(octets);
  return 0;
}
