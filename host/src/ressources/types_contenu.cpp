/*
 * Picks the Content-Type of a file from the text after the last dot of its path, compared without
 * regard to ASCII case against a fixed table.
 */
#include "ressources/types_contenu.hpp"

#include <array>
#include <string>
#include <utility>

namespace zobrix {

std::string_view typeContenuPourChemin(std::string_view chemin) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kTypes{{
      {".html", "text/html; charset=utf-8"},
      {".js", "application/javascript; charset=utf-8"},
      {".mjs", "application/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".json", "application/json; charset=utf-8"},
      {".woff2", "font/woff2"},
      {".ico", "image/x-icon"},
  }};
  const auto point = chemin.rfind('.');
  const auto barre = chemin.rfind('/');
  // A dot before the last slash belongs to a folder: "/v1.2/readme" has no extension.
  if (chemin.size() < 3 || point == std::string_view::npos ||
      (barre != std::string_view::npos && barre > point)) {
    return "application/octet-stream";
  }
  std::string extension(chemin.substr(point));
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  for (const auto& [suffixe, type] : kTypes) {
    // The dot is part of the comparison, so "app.min.JS" is looked up as ".js". The returned view
    // refers to a string literal and stays valid.
    if (extension == suffixe) return type;
  }
  return "application/octet-stream";
}

}  // namespace zobrix
