/*
 * Turns the argument list into either a launch mode with an optional port, or a French error with
 * no launch. Parsing stops at the first bad argument.
 */
#include "hote/ligne_commande.hpp"

namespace zobrix {
namespace {

AnalyseLancement refus(std::string message) {
  return AnalyseLancement{std::nullopt, std::move(message)};
}

// Five digits at most keep the sum at 99999 or below, so it cannot overflow before the range
// check: "65536" is refused, while "0" and "00080" (80) pass.
std::optional<std::uint16_t> lirePort(const std::string& texte) {
  if (texte.empty() || texte.size() > 5) return std::nullopt;
  unsigned valeur = 0;
  for (const char c : texte) {
    if (c < '0' || c > '9') return std::nullopt;
    valeur = valeur * 10 + static_cast<unsigned>(c - '0');
  }
  if (valeur > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(valeur);
}

}  // namespace

AnalyseLancement analyserLigneCommande(const std::vector<std::string>& arguments) {
  Lancement lancement;
  bool navigateur = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--version") {
      // Returns at once, so arguments after --version are not checked.
      return AnalyseLancement{Lancement{ModeLancement::Version, std::nullopt}, {}};
    }
    if (argument == "--navigateur") {
      navigateur = true;
    } else if (argument == "--port") {
      if (i + 1 >= arguments.size()) return refus("--port attend un numéro de port");
      // Consumes the next argument whatever it is: "--port --version" reports an invalid port.
      lancement.port = lirePort(arguments[++i]);
      if (!lancement.port) return refus("port invalide : " + arguments[i] + " (0 à 65535)");
    } else {
      return refus("argument inconnu : " + argument +
                   " (usage : zobrix [--navigateur [--port N]] | --version)");
    }
  }
  // Checked after the loop so that --port may come before --navigateur.
  if (lancement.port && !navigateur) return refus("--port ne sert qu'avec --navigateur");
  lancement.mode = navigateur ? ModeLancement::Navigateur : ModeLancement::Fenetre;
  return AnalyseLancement{lancement, {}};
}

}  // namespace zobrix
