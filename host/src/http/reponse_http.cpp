#include "http/reponse_http.hpp"

namespace zobrix {

std::string_view raisonStatut(int statut) {
  switch (statut) {
    case 200:
      return "OK";
    case 204:
      return "No Content";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 409:
      return "Conflict";
    default:
      return "Internal Server Error";
  }
}

std::string serialiserTeteReponse(const ReponseHttp& reponse) {
  std::string tete;
  tete.reserve(160 + reponse.type_contenu.size());
  tete.append("HTTP/1.1 ").append(std::to_string(reponse.statut)).append(" ");
  tete.append(raisonStatut(reponse.statut)).append("\r\n");
  tete.append("Content-Type: ").append(reponse.type_contenu).append("\r\n");
  tete.append("Content-Length: ").append(std::to_string(reponse.corps.size())).append("\r\n");
  tete.append("Cache-Control: no-store\r\nConnection: close\r\n\r\n");
  return tete;
}

std::string serialiserReponse(const ReponseHttp& reponse) {
  return serialiserTeteReponse(reponse) + reponse.corps;
}

ReponseHttp reponseTexte(int statut, std::string corps) {
  return ReponseHttp{statut, std::string(kTypeTexte), std::move(corps)};
}

}  // namespace zobrix
