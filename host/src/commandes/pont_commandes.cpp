#include "commandes/pont_commandes.hpp"

namespace zobrix {

Resultat appelerDepuisTexte(const TableCommandes& table, std::string_view nom,
                            std::string_view arguments_json) {
  nlohmann::json arguments;
  if (arguments_json.find_first_not_of(" \t\r\n") != std::string_view::npos) {
    try {
      arguments = nlohmann::json::parse(arguments_json);
    } catch (const nlohmann::json::parse_error& erreur) {
      return Resultat::echec("Arguments JSON invalides : " + std::string(erreur.what()));
    }
  }
  return table.appeler(nom, arguments);
}

std::string enveloppeReponse(const Resultat& resultat) {
  nlohmann::json enveloppe;
  if (resultat.ok) {
    enveloppe = {{"ok", true},
                 {"resultat", resultat.texte ? nlohmann::json(*resultat.texte) : nullptr}};
  } else {
    enveloppe = {{"ok", false}, {"erreur", resultat.erreur}};
  }
  // A path may hold bytes that are not UTF-8; they must not break the answer.
  return enveloppe.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace zobrix
