/*
 * Converts between UTF-8 and UTF-16 in two passes, one to measure and one to fill, and builds
 * error texts on top of that.
 */
#include "systeme/texte_windows.hpp"

#include <windows.h>

namespace zobrix {

std::wstring largeDepuisUtf8(std::string_view texte) {
  // The API treats a length of 0 as an error, so empty text never reaches it.
  if (texte.empty()) return {};
  // The explicit length lets the view lack a terminating null, and the size returned then counts
  // none either.
  const int taille =
      MultiByteToWideChar(CP_UTF8, 0, texte.data(), static_cast<int>(texte.size()), nullptr, 0);
  std::wstring large(static_cast<std::size_t>(taille), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, texte.data(), static_cast<int>(texte.size()), large.data(),
                      taille);
  return large;
}

std::string utf8DepuisLarge(std::wstring_view texte) {
  if (texte.empty()) return {};
  const int taille = WideCharToMultiByte(CP_UTF8, 0, texte.data(), static_cast<int>(texte.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(taille), '\0');
  WideCharToMultiByte(CP_UTF8, 0, texte.data(), static_cast<int>(texte.size()), utf8.data(), taille,
                      nullptr, nullptr);
  return utf8;
}

std::string texteErreurWindows(unsigned long code) {
  wchar_t* texte = nullptr;
  // The system allocates the buffer and stores its address in texte, so LocalFree must follow the
  // copy.
  const DWORD longueur = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&texte), 0, nullptr);
  std::string resultat = longueur > 0 ? utf8DepuisLarge(std::wstring_view(texte, longueur)) : "";
  if (texte != nullptr) LocalFree(texte);
  // The final full stop goes too: "Access is denied.\r\n" becomes "Access is denied".
  while (!resultat.empty() && (resultat.back() == '\n' || resultat.back() == '\r' ||
                               resultat.back() == ' ' || resultat.back() == '.')) {
    resultat.pop_back();
  }
  return resultat.empty() ? "erreur " + std::to_string(code) : resultat;
}

}  // namespace zobrix
