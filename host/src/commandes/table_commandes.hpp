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
using FonctionCommandeOctets =
    std::function<Resultat(const nlohmann::json& arguments, std::string_view octets)>;

struct Commande {
  std::string nom;
  std::vector<ArgumentAttendu> arguments;
  FonctionCommande executer;
  // A command may also take its content as raw bytes (browser mode's binary body) in place of
  // the base64 text argument named here: no base64 nor JSON text of megabytes to decode.
  std::string argument_octets = {};
  FonctionCommandeOctets executer_octets = {};
};

// The one table of host commands. The bridge checks the presence and JSON type of every
// declared argument, with its own French message, before the command runs.
class TableCommandes {
 public:
  void ajouter(Commande commande);
  [[nodiscard]] Resultat appeler(std::string_view nom, const nlohmann::json& arguments) const;
  // Same checks, except that `octets` stands for the command's `argument_octets`; refused for a
  // command that takes no raw bytes.
  [[nodiscard]] Resultat appelerAvecOctets(std::string_view nom, const nlohmann::json& arguments,
                                           std::string_view octets) const;
  [[nodiscard]] bool contient(std::string_view nom) const;

 private:
  std::map<std::string, Commande, std::less<>> commandes_;
};

}  // namespace zobrix
