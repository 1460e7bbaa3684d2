#include <windows.h>

#include <string>

#include "systeme/alea.hpp"
#include "systeme/ecriture_fichier.hpp"
#include "systeme/texte_windows.hpp"

namespace zobrix {

Resultat remplacerFichier(const std::filesystem::path& fichier, std::string_view octets,
                          DroitsFichier /*droits*/) {
  // The user's profile folders are already private to the user on Windows: the temp file
  // inherits their access rules, and the rename keeps them.
  std::wstring temporaire;
  HANDLE poignee = INVALID_HANDLE_VALUE;
  for (int essai = 0; essai < 8 && poignee == INVALID_HANDLE_VALUE; ++essai) {
    const std::wstring nom = fichier.filename().wstring().substr(0, 64);
    temporaire =
        (fichier.parent_path() /
         (L"." + nom + L"." + largeDepuisUtf8(jetonHexAleatoire(8).value_or("0")) + L".partiel"))
            .wstring();
    poignee = CreateFileW(temporaire.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    if (poignee == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (poignee == INVALID_HANDLE_VALUE) return Resultat::echec(texteErreurWindows(GetLastError()));

  bool ecrit = true;
  while (ecrit && !octets.empty()) {
    const DWORD morceau =
        octets.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(octets.size());
    DWORD ecrits = 0;
    ecrit = WriteFile(poignee, octets.data(), morceau, &ecrits, nullptr) != 0;
    octets.remove_prefix(ecrits);
  }
  // On disk before the rename, so a power cut leaves the old file or the new one.
  ecrit = ecrit && FlushFileBuffers(poignee) != 0;
  const DWORD erreur_ecriture = GetLastError();
  CloseHandle(poignee);
  if (!ecrit) {
    DeleteFileW(temporaire.c_str());
    return Resultat::echec(texteErreurWindows(erreur_ecriture));
  }
  if (MoveFileExW(temporaire.c_str(), fichier.wstring().c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
    const DWORD erreur_renommage = GetLastError();
    DeleteFileW(temporaire.c_str());
    return Resultat::echec(texteErreurWindows(erreur_renommage));
  }
  return Resultat::succes();
}

}  // namespace zobrix
