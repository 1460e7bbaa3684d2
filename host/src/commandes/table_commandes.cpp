/*
 * Keeps the commands by name and runs them after checking their arguments. A call looks up the
 * name, compares the JSON with the declared arguments, then runs the handler under a guard that
 * turns standard exceptions into failures. The raw-byte call follows the same path, but leaves one
 * declared argument out of the check because its content comes separately. Handlers can therefore
 * read their declared arguments without testing them again.
 */
#include "commandes/table_commandes.hpp"

#include <exception>
#include <optional>
#include <utility>

namespace zobrix {
namespace {

const char* libelleType(TypeArgument type) {
  switch (type) {
    case TypeArgument::Texte:
      return "un texte";
    case TypeArgument::Booleen:
      return "un booléen";
    case TypeArgument::Entier:
      return "un nombre entier";
  }
  return "une valeur";
}

bool estDuType(const nlohmann::json& valeur, TypeArgument type) {
  switch (type) {
    case TypeArgument::Texte:
      return valeur.is_string();
    case TypeArgument::Booleen:
      return valeur.is_boolean();
    case TypeArgument::Entier:
      // Judged by the JSON number's type, not its value: 3 is accepted, 3.0 is not.
      return valeur.is_number_integer();
  }
  return false;
}

}  // namespace

void TableCommandes::ajouter(Commande commande) {
  // The key needs its own copy of the name, since the command that holds it is moved in the same
  // call. Adding a name again replaces the earlier command.
  std::string nom = commande.nom;
  commandes_.insert_or_assign(std::move(nom), std::move(commande));
}

bool TableCommandes::contient(std::string_view nom) const {
  return commandes_.find(nom) != commandes_.end();
}

namespace {

// The presence and JSON type of every declared argument but `sauf`; nothing when all are right.
std::optional<Resultat> verifierArguments(const Commande& commande, const nlohmann::json& arguments,
                                          std::string_view sauf) {
  // A command without arguments may be called with nothing at all.
  if (!arguments.is_object() && !(arguments.is_null() && commande.arguments.empty())) {
    return Resultat::echec("Arguments invalides pour " + commande.nom +
                           " : un objet JSON est attendu");
  }
  // Stops at the first problem, in declaration order. Arguments that were not declared are not
  // reported; they reach the handler as they are.
  for (const ArgumentAttendu& attendu : commande.arguments) {
    if (attendu.nom == sauf) continue;
    const auto valeur = arguments.find(attendu.nom);
    if (valeur == arguments.end()) {
      return Resultat::echec("Argument manquant pour " + commande.nom + " : " + attendu.nom);
    }
    if (!estDuType(*valeur, attendu.type)) {
      return Resultat::echec("Argument invalide pour " + commande.nom + " : " + attendu.nom +
                             " doit être " + libelleType(attendu.type));
    }
  }
  return std::nullopt;
}

// No command may end the process: anything thrown becomes an error text.
template <typename Appel>
Resultat executerProtege(const Commande& commande, Appel appel) {
  try {
    return appel();
  } catch (const std::exception& erreur) {
    return Resultat::echec("Erreur interne de la commande " + commande.nom + " : " + erreur.what());
  }
}

}  // namespace

Resultat TableCommandes::appeler(std::string_view nom, const nlohmann::json& arguments) const {
  const auto trouvee = commandes_.find(nom);
  if (trouvee == commandes_.end()) {
    return Resultat::echec("Commande inconnue : " + std::string(nom));
  }
  const Commande& commande = trouvee->second;
  if (auto refus = verifierArguments(commande, arguments, {})) return std::move(*refus);
  return executerProtege(commande, [&] {
    // A null accepted by the check is replaced by an empty object, so handlers always receive an
    // object.
    return commande.executer(arguments.is_object() ? arguments : nlohmann::json::object());
  });
}

Resultat TableCommandes::appelerAvecOctets(std::string_view nom, const nlohmann::json& arguments,
                                           std::string_view octets) const {
  const auto trouvee = commandes_.find(nom);
  if (trouvee == commandes_.end()) {
    return Resultat::echec("Commande inconnue : " + std::string(nom));
  }
  const Commande& commande = trouvee->second;
  // Raw bytes are opt-in: a command without this second handler is refused, even if it exists and
  // its arguments are right.
  if (!commande.executer_octets) {
    return Resultat::echec("La commande " + commande.nom + " n'accepte pas de contenu binaire");
  }
  // Stricter than the check below, which lets null through for a command without arguments; here
  // the handler receives the JSON unchanged, so it must already be an object.
  if (!arguments.is_object()) {
    return Resultat::echec("Arguments invalides pour " + commande.nom +
                           " : un objet JSON est attendu");
  }
  // The argument replaced by the bytes is neither required nor type-checked; the others are
  // checked as in a plain call.
  if (auto refus = verifierArguments(commande, arguments, commande.argument_octets)) {
    return std::move(*refus);
  }
  return executerProtege(commande, [&] { return commande.executer_octets(arguments, octets); });
}

}  // namespace zobrix
