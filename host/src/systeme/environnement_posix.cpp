/*
 * Supplies the POSIX side of the folder choice: variables are looked up when asked for, the temp
 * folder is resolved once, and UTF-8 text serves as the path's own bytes.
 */
#include <cstdlib>
#include <system_error>

#include "systeme/dossiers.hpp"

namespace zobrix {
namespace fs = std::filesystem;

fs::path cheminDepuisUtf8(std::string_view texte) { return fs::path(texte); }

std::string texteDepuisChemin(const fs::path& chemin) { return chemin.string(); }

Environnement environnementSysteme() {
  Environnement env;
  env.variable = [](const char* nom) -> std::optional<std::string> {
    // Read-only use; the host never changes its environment while running.
    const char* valeur = std::getenv(nom);  // NOLINT(concurrency-mt-unsafe)
    if (valeur == nullptr) return std::nullopt;
    return std::string(valeur);
  };
  env.lireFichier = lireFichierEntier;
  std::error_code erreur;
  env.dossierTemporaire = fs::temp_directory_path(erreur);
  // The error_code overload does not throw when the temp folder is missing or not a directory.
  if (erreur) env.dossierTemporaire = "/tmp";
  return env;
}

}  // namespace zobrix
