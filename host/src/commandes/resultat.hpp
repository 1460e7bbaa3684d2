#pragma once

#include <optional>
#include <string>
#include <utility>

namespace zobrix {

// Outcome of a host command: a text (or nothing) on success, a French message on failure.
struct Resultat {
  bool ok = true;
  std::optional<std::string> texte;
  std::string erreur;

  static Resultat succes(std::optional<std::string> valeur = std::nullopt) {
    return Resultat{true, std::move(valeur), {}};
  }
  static Resultat echec(std::string message) {
    return Resultat{false, std::nullopt, std::move(message)};
  }
};

}  // namespace zobrix
