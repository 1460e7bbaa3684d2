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

// Windows refuses to rename over a file that someone holds open without sharing its deletion:
// an antivirus or a search indexer reading the file we have just written, a backup tool, a
// reader of ours. The rename is tried again for a bounded time, since those readers let go
// within moments; a folder in the way or a read-only file fail at once.
bool cibleTenueOuverte(DWORD erreur, const std::wstring& cible) {
  if (erreur == ERROR_SHARING_VIOLATION || erreur == ERROR_LOCK_VIOLATION) return true;
  if (erreur != ERROR_ACCESS_DENIED) return false;
  const DWORD attributs = GetFileAttributesW(cible.c_str());
  return attributs != INVALID_FILE_ATTRIBUTES &&
         (attributs & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) == 0;
}

// Renames `temporaire` over `fichier`, written through to disk; removes it on failure.
Resultat publier(const std::wstring& temporaire, const std::filesystem::path& fichier) {
  const std::wstring cible = fichier.wstring();
  // 10, 20, 40 … 500 ms between tries, about 3 s in all.
  DWORD attendu_ms = 0;
  for (DWORD pause_ms = 10;; pause_ms = pause_ms >= 250 ? 500 : pause_ms * 2) {
    if (MoveFileExW(temporaire.c_str(), cible.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0) {
      return Resultat::succes();
    }
    const DWORD erreur = GetLastError();
    if (attendu_ms >= 3000 || !cibleTenueOuverte(erreur, cible)) {
      DeleteFileW(temporaire.c_str());
      return echecWindows(erreur);
    }
    Sleep(pause_ms);
    attendu_ms += pause_ms;
  }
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
