// windows.h first: the other Windows headers rely on its types.
#include <windows.h>

#include <shellapi.h>

#include "systeme/ouverture.hpp"
#include "systeme/texte_windows.hpp"

namespace zobrix {

Resultat ouvrirAvecApplicationParDefaut(const std::string& cible) {
  // ShellExecuteW hands the path or URL to its registered handler as one item: no command
  // interpreter ever reads it, so no character of it can become a command.
  const std::wstring large = largeDepuisUtf8(cible);
  // Some handlers are COM objects: this command thread needs its own apartment.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  SHELLEXECUTEINFOW demande{};
  demande.cbSize = sizeof demande;
  demande.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  demande.lpVerb = L"open";
  demande.lpFile = large.c_str();
  demande.nShow = SW_SHOWNORMAL;
  const bool lance = ShellExecuteExW(&demande) != 0;
  const DWORD erreur = GetLastError();
  if (SUCCEEDED(com)) CoUninitialize();
  if (!lance) return Resultat::echec(texteErreurWindows(erreur));
  return Resultat::succes();
}

}  // namespace zobrix
