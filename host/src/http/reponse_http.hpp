#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zobrix {

// One answer. It is sent with four headers: Content-Type, Content-Length, Cache-Control:
// no-store and Connection: close; and Content-Encoding when the body is compressed.
struct ReponseHttp {
  int statut = 200;
  std::string type_contenu = "text/plain";
  std::string corps;
  // Shared, immutable pieces sent after `corps` without being copied (big cached documents).
  std::vector<std::shared_ptr<const std::string>> suite;
  std::string encodage;  // "gzip" when the body is compressed, else ""

  [[nodiscard]] std::size_t longueurCorps() const;
};

inline constexpr std::string_view kTypeTexte = "text/plain";
inline constexpr std::string_view kTypeHtml = "text/html; charset=utf-8";
inline constexpr std::string_view kTypeJson = "application/json; charset=utf-8";

// "OK", "No Content", … ; "Internal Server Error" for a code without its own reason.
std::string_view raisonStatut(int statut);
// Status line and the four headers, ended by the empty line.
std::string serialiserTeteReponse(const ReponseHttp& reponse);
// Head and body (with its `suite`) together.
std::string serialiserReponse(const ReponseHttp& reponse);

ReponseHttp reponseTexte(int statut, std::string corps);

// 413 for a body above `plafond` bytes, with a French message ({"ok":false,"erreur":…}).
ReponseHttp reponseCorpsTropVolumineux(std::uint64_t plafond);

// True when an Accept-Encoding value accepts gzip (listed without "q=0").
bool accepteGzip(std::string_view accept_encoding);

}  // namespace zobrix
