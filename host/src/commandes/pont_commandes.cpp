/*
 * Translates between text and the command table: JSON arguments are parsed on the way in, and the
 * Resultat is wrapped in a JSON envelope on the way out. Parse errors become ordinary failures, so
 * the table is called only with parsed arguments.
 */
#include "commandes/pont_commandes.hpp"

#include <optional>

namespace zobrix {

namespace {

// Empty text is null; anything else must be JSON.
std::optional<nlohmann::json> lireArguments(std::string_view arguments_json, Resultat& refus) {
  if (arguments_json.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    // Null is not an empty object: the table accepts it only for a command that declares no
    // arguments.
    return nlohmann::json();
  }
  try {
    return nlohmann::json::parse(arguments_json);
  } catch (const nlohmann::json::parse_error& erreur) {
    refus = Resultat::echec("Arguments JSON invalides : " + std::string(erreur.what()));
    return std::nullopt;
  }
}

}  // namespace

Resultat appelerDepuisTexte(const TableCommandes& table, std::string_view nom,
                            std::string_view arguments_json) {
  // Filled only when parsing fails, so it is returned only when there are no arguments to pass on.
  Resultat refus;
  const auto arguments = lireArguments(arguments_json, refus);
  if (!arguments) return refus;
  return table.appeler(nom, *arguments);
}

Resultat appelerAvecOctetsDepuisTexte(const TableCommandes& table, std::string_view nom,
                                      std::string_view arguments_json, std::string_view octets) {
  Resultat refus;
  const auto arguments = lireArguments(arguments_json, refus);
  if (!arguments) return refus;
  return table.appelerAvecOctets(nom, *arguments, octets);
}

std::string enveloppeReponse(const Resultat& resultat) {
  nlohmann::json enveloppe;
  if (resultat.ok) {
    // The "resultat" key is present on every success, with null when the command has no text to
    // give.
    enveloppe = {{"ok", true},
                 {"resultat", resultat.texte ? nlohmann::json(*resultat.texte) : nullptr}};
  } else {
    enveloppe = {{"ok", false}, {"erreur", resultat.erreur}};
  }
  // A path may hold bytes that are not UTF-8; they must not break the answer.
  return enveloppe.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace zobrix
