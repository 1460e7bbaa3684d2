#pragma once

#include <string>
#include <string_view>

namespace zobrix {

// One answer. It is sent with exactly four headers: Content-Type, Content-Length,
// Cache-Control: no-store and Connection: close.
struct ReponseHttp {
  int statut = 200;
  std::string type_contenu = "text/plain";
  std::string corps;
};

inline constexpr std::string_view kTypeTexte = "text/plain";
inline constexpr std::string_view kTypeHtml = "text/html; charset=utf-8";
inline constexpr std::string_view kTypeJson = "application/json; charset=utf-8";

// "OK", "No Content", … ; "Internal Server Error" for a code without its own reason.
std::string_view raisonStatut(int statut);
// Status line and the four headers, ended by the empty line.
std::string serialiserTeteReponse(const ReponseHttp& reponse);
// Head and body together.
std::string serialiserReponse(const ReponseHttp& reponse);

ReponseHttp reponseTexte(int statut, std::string corps);

}  // namespace zobrix
