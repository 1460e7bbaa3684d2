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

std::size_t ReponseHttp::longueurCorps() const {
  std::size_t longueur = corps.size();
  for (const auto& morceau : suite) longueur += morceau ? morceau->size() : 0;
  return longueur;
}

std::string serialiserTeteReponse(const ReponseHttp& reponse) {
  std::string tete;
  tete.reserve(160 + reponse.type_contenu.size());
  tete.append("HTTP/1.1 ").append(std::to_string(reponse.statut)).append(" ");
  tete.append(raisonStatut(reponse.statut)).append("\r\n");
  tete.append("Content-Type: ").append(reponse.type_contenu).append("\r\n");
  tete.append("Content-Length: ").append(std::to_string(reponse.longueurCorps())).append("\r\n");
  tete.append("Cache-Control: no-store\r\nConnection: close\r\n\r\n");
  return tete;
}

std::string serialiserReponse(const ReponseHttp& reponse) {
  std::string tout = serialiserTeteReponse(reponse) + reponse.corps;
  for (const auto& morceau : reponse.suite) {
    if (morceau) tout += *morceau;
  }
  return tout;
}

ReponseHttp reponseTexte(int statut, std::string corps) {
  return ReponseHttp{statut, std::string(kTypeTexte), std::move(corps), {}};
}

}  // namespace zobrix
