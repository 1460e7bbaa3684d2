#include <windows.h>

#include <string>

#include "systeme/alea.hpp"
#include "systeme/ecriture_fichier.hpp"
#include "systeme/fichier_partiel.hpp"
#include "systeme/texte_windows.hpp"

// The user's profile folders are already private to the user on Windows: a temporary file
// inherits their access rules, and the rename keeps them.

namespace zobrix {
namespace {

Resultat echecWindows(DWORD code) { return Resultat::echec(texteErreurWindows(code)); }

bool toutEcrire(HANDLE poignee, std::string_view octets) {
  while (!octets.empty()) {
    const DWORD morceau =
        octets.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(octets.size());
    DWORD ecrits = 0;
    if (WriteFile(poignee, octets.data(), morceau, &ecrits, nullptr) == 0) return false;
    octets.remove_prefix(ecrits);
  }
  return true;
}

// Renames `temporaire` over `fichier`, written through to disk; removes it on failure.
Resultat publier(const std::wstring& temporaire, const std::filesystem::path& fichier) {
  if (MoveFileExW(temporaire.c_str(), fichier.wstring().c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
    const DWORD erreur = GetLastError();
    DeleteFileW(temporaire.c_str());
    return echecWindows(erreur);
  }
  return Resultat::succes();
}

}  // namespace

Resultat remplacerFichier(const std::filesystem::path& fichier, std::string_view octets,
                          DroitsFichier /*droits*/) {
  std::wstring temporaire;
  HANDLE poignee = INVALID_HANDLE_VALUE;
  for (int essai = 0; essai < 8 && poignee == INVALID_HANDLE_VALUE; ++essai) {
    temporaire = cheminTemporaire(fichier, jetonHexAleatoire(8).value_or("0")).wstring();
    poignee = CreateFileW(temporaire.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    if (poignee == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (poignee == INVALID_HANDLE_VALUE) return echecWindows(GetLastError());

  // On disk before the rename, so a power cut leaves the old file or the new one.
  const bool ecrit = toutEcrire(poignee, octets) && FlushFileBuffers(poignee) != 0;
  const DWORD erreur_ecriture = GetLastError();
  CloseHandle(poignee);
  if (!ecrit) {
    DeleteFileW(temporaire.c_str());
    return echecWindows(erreur_ecriture);
  }
  return publier(temporaire, fichier);
}

// --- Files written in several calls (fichier_partiel.hpp). ---

std::filesystem::path cheminTemporaire(const std::filesystem::path& fichier,
                                       std::string_view suffixe) {
  // The name is shortened so that a target near the file-name limit still gets a temp file,
  // never between the two halves of a UTF-16 pair.
  std::wstring nom = fichier.filename().wstring();
  std::size_t longueur = nom.size() < 64 ? nom.size() : 64;
  if (longueur < nom.size() && IS_HIGH_SURROGATE(nom[longueur - 1])) --longueur;
  return fichier.parent_path() /
         (L"." + nom.substr(0, longueur) + L"." + largeDepuisUtf8(suffixe) + L".partiel");
}

Resultat creerFichierPartiel(const std::filesystem::path& temporaire) {
  const HANDLE poignee = CreateFileW(temporaire.wstring().c_str(), GENERIC_WRITE, 0, nullptr,
                                     CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (poignee == INVALID_HANDLE_VALUE) return echecWindows(GetLastError());
  CloseHandle(poignee);
  return Resultat::succes();
}

Resultat ajouterAuFichierPartiel(const std::filesystem::path& temporaire, std::string_view octets) {
  // OPEN_EXISTING: a temporary file removed meanwhile must fail, not restart from nothing.
  const HANDLE poignee = CreateFileW(temporaire.wstring().c_str(), FILE_APPEND_DATA, 0, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (poignee == INVALID_HANDLE_VALUE) return echecWindows(GetLastError());
  const bool ecrit = toutEcrire(poignee, octets);
  const DWORD erreur = GetLastError();
  CloseHandle(poignee);
  return ecrit ? Resultat::succes() : echecWindows(erreur);
}

Resultat publierFichierPartiel(const std::filesystem::path& temporaire,
                               const std::filesystem::path& fichier) {
  const std::wstring chemin = temporaire.wstring();
  const HANDLE poignee = CreateFileW(chemin.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
  if (poignee == INVALID_HANDLE_VALUE) {
    const DWORD erreur = GetLastError();
    DeleteFileW(chemin.c_str());
    return echecWindows(erreur);
  }
  const bool synchronise = FlushFileBuffers(poignee) != 0;
  const DWORD erreur = GetLastError();
  CloseHandle(poignee);
  if (!synchronise) {
    DeleteFileW(chemin.c_str());
    return echecWindows(erreur);
  }
  return publier(chemin, fichier);
}

void supprimerFichierPartiel(const std::filesystem::path& temporaire) noexcept {
  DeleteFileW(temporaire.c_str());  // Windows paths are UTF-16 already: no conversion, no throw
}

}  // namespace zobrix
