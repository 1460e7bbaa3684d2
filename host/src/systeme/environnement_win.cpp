/*
 * Supplies the Windows side of the folder choice, converting between UTF-8 and the wide API in
 * both directions.
 */
#include <windows.h>

#include "systeme/dossiers.hpp"
#include "systeme/texte_windows.hpp"

namespace zobrix {
namespace fs = std::filesystem;

fs::path cheminDepuisUtf8(std::string_view texte) { return fs::path(largeDepuisUtf8(texte)); }

std::string texteDepuisChemin(const fs::path& chemin) { return utf8DepuisLarge(chemin.native()); }

Environnement environnementSysteme() {
  Environnement env;
  env.variable = [](const char* nom) -> std::optional<std::string> {
    const std::wstring nom_large = largeDepuisUtf8(nom);
    // Without a buffer the call returns the size with its terminating null, so 0 means no value.
    // The second call returns the length without it: "abc" gives 4, then 3, and the resize drops
    // the extra character.
    const DWORD taille = GetEnvironmentVariableW(nom_large.c_str(), nullptr, 0);
    if (taille == 0) return std::nullopt;
    std::wstring valeur(taille, L'\0');
    const DWORD lus = GetEnvironmentVariableW(nom_large.c_str(), valeur.data(), taille);
    valeur.resize(lus);
    return utf8DepuisLarge(valeur);
  };
  env.lireFichier = lireFichierEntier;
  wchar_t temporaire[MAX_PATH + 2] = {};
  const DWORD longueur = GetTempPathW(MAX_PATH + 1, temporaire);
  env.dossierTemporaire = longueur > 0 ? fs::path(temporaire) : fs::path(L"C:\\Windows\\Temp");
  return env;
}

}  // namespace zobrix
