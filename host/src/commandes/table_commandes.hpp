#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "commandes/resultat.hpp"

namespace zobrix {

enum class TypeArgument { Texte, Booleen, Entier };

struct ArgumentAttendu {
  std::string nom;
  TypeArgument type;
};

using FonctionCommande = std::function<Resultat(const nlohmann::json& arguments)>;

struct Commande {
  std::string nom;
  std::vector<ArgumentAttendu> arguments;
  FonctionCommande executer;
};

// The one table of host commands. The bridge checks the presence and JSON type of every
// declared argument, with its own French message, before the command runs.
class TableCommandes {
 public:
  void ajouter(Commande commande);
  [[nodiscard]] Resultat appeler(std::string_view nom, const nlohmann::json& arguments) const;
  [[nodiscard]] bool contient(std::string_view nom) const;

 private:
  std::map<std::string, Commande, std::less<>> commandes_;
};

}  // namespace zobrix
