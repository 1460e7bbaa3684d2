/*
 * Finds an embedded interface file from a URL path and returns it decompressed. chercher decodes
 * the path, tries four names in order through entreeExacte and unpacks the first match. Nothing is
 * cached: each call decompresses again and returns its own copy, and lookups only read the table.
 */
#include "ressources/table_ressources.hpp"

#include <brotli/decode.h>

#include <array>
#include <memory>

namespace zobrix {
namespace {

int valeurHex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%XX" becomes its byte; a "%" not followed by two hex digits stays as it is.
std::string decoderPourcent(std::string_view texte) {
  std::string resultat;
  resultat.reserve(texte.size());
  for (std::size_t i = 0; i < texte.size(); ++i) {
    // Two characters must follow the "%": in "a%20b" they do, and 2 * 16 + 0 = 32 gives a space,
    // while a final "%2" is copied as it is.
    if (texte[i] == '%' && i + 2 < texte.size()) {
      const int haut = valeurHex(texte[i + 1]);
      const int bas = valeurHex(texte[i + 2]);
      if (haut >= 0 && bas >= 0) {
        resultat.push_back(static_cast<char>(haut * 16 + bas));
        i += 2;
        continue;
      }
    }
    resultat.push_back(texte[i]);
  }
  return resultat;
}

std::optional<std::string> decompresserBrotli(std::string_view compresse) {
  std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> etat(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), BrotliDecoderDestroyInstance);
  if (!etat) return std::nullopt;
  std::string sortie;
  std::array<std::uint8_t, 65536> tampon{};
  std::size_t restant_entree = compresse.size();
  const auto* entree = reinterpret_cast<const std::uint8_t*>(compresse.data());
  for (;;) {
    // The output window starts afresh on each pass, whereas the decoder itself advances entree and
    // lowers restant_entree, which therefore live outside the loop.
    std::size_t restant_sortie = tampon.size();
    std::uint8_t* curseur = tampon.data();
    const BrotliDecoderResult r = BrotliDecoderDecompressStream(
        etat.get(), &restant_entree, &entree, &restant_sortie, &curseur, nullptr);
    // Appended before r is examined, because the last bytes can arrive together with the success
    // result.
    sortie.append(reinterpret_cast<const char*>(tampon.data()), tampon.size() - restant_sortie);
    if (r == BROTLI_DECODER_RESULT_SUCCESS) return sortie;
    // The whole input was supplied at the start, so a request for more input means truncated data
    // and falls through to the failure.
    if (r == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) continue;
    return std::nullopt;  // corrupt or truncated data
  }
}

}  // namespace

const EntreeRessource* TableRessources::entreeExacte(std::string_view chemin_absolu) const {
  // An exact, case-sensitive comparison. The returned pointer is valid as long as the table's
  // entries.
  for (const EntreeRessource& entree : entrees_) {
    if (entree.chemin == chemin_absolu) return &entree;
  }
  return nullptr;
}

std::optional<RessourceTrouvee> TableRessources::chercher(std::string_view chemin) const {
  if (!chemin.empty() && chemin.front() == '/') chemin.remove_prefix(1);
  std::string relatif = decoderPourcent(chemin);
  if (relatif.empty()) relatif = "index.html";

  // "/aide" tries "/aide", "/aide.html", "/aide/index.html", then "/index.html", so an unknown
  // path receives the start page.
  const std::array<std::string, 4> candidats{"/" + relatif, "/" + relatif + ".html",
                                             "/" + relatif + "/index.html", "/index.html"};
  for (const std::string& candidat : candidats) {
    const EntreeRessource* entree = entreeExacte(candidat);
    if (entree == nullptr) continue;
    auto contenu = decompresserBrotli(entree->contenu_brotli);
    // An entry that does not decompress ends the search; the later candidates are not tried.
    if (!contenu) return std::nullopt;
    return RessourceTrouvee{candidat, std::string(entree->type_contenu), std::move(*contenu)};
  }
  return std::nullopt;
}

}  // namespace zobrix
