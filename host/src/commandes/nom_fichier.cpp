/*
 * Turns arbitrary text into a single folder or file name by replacing characters, then trimming,
 * then rejecting what is left if it is unusable. For example, "../x" becomes ".._x", then "_x".
 */
#include "commandes/nom_fichier.hpp"

namespace zobrix {
namespace {

bool estAutorise(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' ||
         c == '_' || c == '-' || c == '.';
}

bool estSuiteUtf8(unsigned char c) { return (c & 0xC0u) == 0x80u; }

}  // namespace

std::string nettoyerNomFichier(std::string_view texte, std::string_view defaut) {
  std::string nom;
  nom.reserve(texte.size());
  for (std::size_t i = 0; i < texte.size(); ++i) {
    const auto c = static_cast<unsigned char>(texte[i]);
    if (estAutorise(c)) {
      nom.push_back(static_cast<char>(c));
      continue;
    }
    // One "_" per character, not per byte: skip the continuation bytes of a UTF-8 sequence.
    nom.push_back('_');
    // "€" is the three bytes E2 82 AC: the lead byte gives one "_" and the other two are skipped.
    // A continuation byte without a lead gets its own "_".
    if (c >= 0xC0u) {
      while (i + 1 < texte.size() && estSuiteUtf8(static_cast<unsigned char>(texte[i + 1]))) ++i;
    }
  }

  const auto debut = nom.find_first_not_of(' ');
  if (debut == std::string::npos) return std::string(defaut);
  nom = nom.substr(debut, nom.find_last_not_of(' ') - debut + 1);

  const auto premier = nom.find_first_not_of('.');
  if (premier == std::string::npos) return std::string(defaut);
  nom = nom.substr(premier, nom.find_last_not_of('.') - premier + 1);

  // Trimming only reaches the ends, so "a..b" still holds ".." and gives the default.
  if (nom.empty() || nom.find("..") != std::string::npos) return std::string(defaut);
  return nom;
}

}  // namespace zobrix
