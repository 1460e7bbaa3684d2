/*
 * Works out the documents and local data folders from environment variables, the Windows ones
 * before the XDG ones. The functions that take an Environnement read variables and files through
 * it, so they can run on supplied values; the overloads without one use the real system. Folders
 * are only named here, neither created nor checked for existence.
 */
#include "systeme/dossiers.hpp"

#include <fstream>
#include <sstream>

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
  // Absolute in the XDG sense: it begins with "/" (a relative value is ignored).
  if (auto donnees = variableNonVide(env, "XDG_DATA_HOME"); donnees && donnees->front() == '/') {
    return cheminDepuisUtf8(*donnees);
  }
  if (auto home = variableNonVide(env, "HOME")) return cheminDepuisUtf8(*home) / ".local" / "share";
  return std::nullopt;
}

std::optional<fs::path> dossierDocumentsXdg(const Environnement& env) {
  if (auto direct = variableNonVide(env, "XDG_DOCUMENTS_DIR")) return cheminDepuisUtf8(*direct);
  const auto home = variableNonVide(env, "HOME");
  if (!home) return std::nullopt;
  const auto config_xdg = variableNonVide(env, "XDG_CONFIG_HOME");
  const fs::path config =
      config_xdg ? cheminDepuisUtf8(*config_xdg) : cheminDepuisUtf8(*home) / ".config";
  if (auto contenu = env.lireFichier(config / "user-dirs.dirs")) {
    // A file without a usable entry falls through to "Documents" under HOME.
    if (auto dossier = lireDossierDocumentsXdg(*contenu, *home)) return dossier;
  }
  return cheminDepuisUtf8(*home) / "Documents";
}

}  // namespace

std::optional<fs::path> lireDossierDocumentsXdg(std::string_view contenu, std::string_view home) {
  std::istringstream lignes{std::string(contenu)};
  std::string ligne;
  const std::string cle = "XDG_DOCUMENTS_DIR=";
  while (std::getline(lignes, ligne)) {
    // The key must open the line, so a line commented out with "#" is skipped.
    if (ligne.rfind(cle, 0) != 0) continue;
    std::string valeur = ligne.substr(cle.size());
    if (valeur.size() >= 2 && valeur.front() == '"' && valeur.back() == '"') {
      valeur = valeur.substr(1, valeur.size() - 2);
    }
    // substr(5) drops the five characters of "$HOME": with home "/home/a", "$HOME/Docs" becomes
    // "/home/a/Docs".
    if (valeur.rfind("$HOME", 0) == 0) valeur = std::string(home) + valeur.substr(5);
    // The first line with the key decides; if its value is not absolute, later lines are not read.
    if (valeur.empty() || valeur.front() != '/') return std::nullopt;
    return cheminDepuisUtf8(valeur);
  }
  return std::nullopt;
}

// Ends at the temporary folder, so it gives a path in every case.
fs::path dossierDocuments(const Environnement& env) {
  if (auto profil = variableNonVide(env, "USERPROFILE"))
    return cheminDepuisUtf8(*profil) / "Documents";
  if (auto local = variableNonVide(env, "LOCALAPPDATA")) return cheminDepuisUtf8(*local);
  if (auto documents = dossierDocumentsXdg(env)) return *documents;
  if (auto donnees = dossierDonneesXdg(env)) return *donnees;
  return env.dossierTemporaire;
}

// Binary mode keeps the bytes as they are. An empty file gives an empty string, and only a file
// that cannot be opened gives nothing.
std::optional<std::string> lireFichierEntier(const fs::path& fichier) {
  std::ifstream flux(fichier, std::ios::binary);
  if (!flux) return std::nullopt;
  std::ostringstream contenu;
  contenu << flux.rdbuf();
  return contenu.str();
}

// Has no temporary fallback, so each caller decides what an unknown folder means: the window uses
// the temporary one, browser mode remembers no port.
std::optional<fs::path> dossierDonneesLocales(const Environnement& env) {
  if (auto local = variableNonVide(env, "LOCALAPPDATA")) return cheminDepuisUtf8(*local);
  return dossierDonneesXdg(env);
}

std::optional<fs::path> dossierDonneesLocales() {
  return dossierDonneesLocales(environnementSysteme());
}

fs::path dossierApplication(const fs::path& base, std::string_view identifiant) {
  return base / "ZOBRIX" / std::string(identifiant);
}

fs::path dossierDocuments() { return dossierDocuments(environnementSysteme()); }

}  // namespace zobrix
