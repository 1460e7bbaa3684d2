#include "systeme/dossiers.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace zobrix {
namespace fs = std::filesystem;

namespace {

// An empty variable counts as unset: it would otherwise turn into a relative folder.
std::optional<std::string> variableNonVide(const Environnement& env, const char* nom) {
  auto valeur = env.variable(nom);
  if (!valeur || valeur->empty()) return std::nullopt;
  return valeur;
}

std::optional<fs::path> dossierDonneesXdg(const Environnement& env) {
  if (auto donnees = variableNonVide(env, "XDG_DATA_HOME")) return fs::path(*donnees);
  if (auto home = variableNonVide(env, "HOME")) return fs::path(*home) / ".local" / "share";
  return std::nullopt;
}

std::optional<fs::path> dossierDocumentsXdg(const Environnement& env) {
  if (auto direct = variableNonVide(env, "XDG_DOCUMENTS_DIR")) return fs::path(*direct);
  const auto home = variableNonVide(env, "HOME");
  if (!home) return std::nullopt;
  const fs::path config =
      variableNonVide(env, "XDG_CONFIG_HOME").value_or((fs::path(*home) / ".config").string());
  if (auto contenu = env.lireFichier(config / "user-dirs.dirs")) {
    if (auto dossier = lireDossierDocumentsXdg(*contenu, *home)) return dossier;
  }
  return fs::path(*home) / "Documents";
}

}  // namespace

std::optional<fs::path> lireDossierDocumentsXdg(std::string_view contenu, std::string_view home) {
  std::istringstream lignes{std::string(contenu)};
  std::string ligne;
  const std::string cle = "XDG_DOCUMENTS_DIR=";
  while (std::getline(lignes, ligne)) {
    if (ligne.rfind(cle, 0) != 0) continue;
    std::string valeur = ligne.substr(cle.size());
    if (valeur.size() >= 2 && valeur.front() == '"' && valeur.back() == '"') {
      valeur = valeur.substr(1, valeur.size() - 2);
    }
    if (valeur.rfind("$HOME", 0) == 0) valeur = std::string(home) + valeur.substr(5);
    if (valeur.empty() || valeur.front() != '/') return std::nullopt;
    return fs::path(valeur);
  }
  return std::nullopt;
}

fs::path dossierDocuments(const Environnement& env) {
  if (auto profil = variableNonVide(env, "USERPROFILE")) return fs::path(*profil) / "Documents";
  if (auto local = variableNonVide(env, "LOCALAPPDATA")) return fs::path(*local);
  if (auto documents = dossierDocumentsXdg(env)) return *documents;
  if (auto donnees = dossierDonneesXdg(env)) return *donnees;
  return env.dossierTemporaire;
}

fs::path dossierDonneesLocales(const Environnement& env) {
  if (auto local = variableNonVide(env, "LOCALAPPDATA")) return fs::path(*local);
  if (auto donnees = dossierDonneesXdg(env)) return *donnees;
  return env.dossierTemporaire;
}

Environnement environnementSysteme() {
  Environnement env;
  env.variable = [](const char* nom) -> std::optional<std::string> {
    const char* valeur = std::getenv(nom);
    if (valeur == nullptr) return std::nullopt;
    return std::string(valeur);
  };
  env.lireFichier = [](const fs::path& fichier) -> std::optional<std::string> {
    std::ifstream flux(fichier, std::ios::binary);
    if (!flux) return std::nullopt;
    std::ostringstream contenu;
    contenu << flux.rdbuf();
    return contenu.str();
  };
  std::error_code erreur;
  env.dossierTemporaire = fs::temp_directory_path(erreur);
  if (erreur) env.dossierTemporaire = "/tmp";
  return env;
}

fs::path dossierDocuments() { return dossierDocuments(environnementSysteme()); }

}  // namespace zobrix
