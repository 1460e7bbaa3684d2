/*
 * Builds HTTP answers and turns them into bytes. A body is corps followed by the pieces of suite,
 * and the length announced in the head is computed over both. Each answer closes its connection
 * and forbids caching. A separate parser decides from an Accept-Encoding style value whether gzip
 * may be used.
 */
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
    case 413:
      return "Payload Too Large";
    case 429:
      return "Too Many Requests";
    case 503:
      return "Service Unavailable";
    default:
      // Also the reason for any status not listed above, so a new status needs its own case.
      return "Internal Server Error";
  }
}

std::size_t ReponseHttp::longueurCorps() const {
  std::size_t longueur = corps.size();
  // Null pieces count as zero, just as serialiserReponse skips them; the two must agree or
  // Content-Length would be wrong.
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
  // The header is written only for an encoded body; the length above is that of the bytes as
  // stored.
  if (!reponse.encodage.empty())
    tete.append("Content-Encoding: ").append(reponse.encodage).append("\r\n");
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
  return ReponseHttp{statut, std::string(kTypeTexte), std::move(corps), {}, {}};
}

ReponseHttp reponseCorpsTropVolumineux(std::uint64_t plafond) {
  // Whole division rounds down: 4194304 gives "4 Mo", and a cap under 1048576 gives 0 and is shown
  // in bytes instead.
  const std::uint64_t mio = plafond / (1024 * 1024);
  const std::string limite =
      mio > 0 ? std::to_string(mio) + " Mo" : std::to_string(plafond) + " octets";
  return ReponseHttp{413,
                     std::string(kTypeJson),
                     "{\"ok\":false,\"erreur\":\"Requête trop volumineuse : la taille maximale "
                     "acceptée est de " +
                         limite + ".\"}",
                     {},
                     {}};
}

// Walks the comma-separated list and lets the first gzip entry decide. "br, GZIP;q=0.5" accepts;
// an empty list, or "*" alone, does not.
bool accepteGzip(std::string_view valeur) {
  while (!valeur.empty()) {
    const std::size_t virgule = valeur.find(',');
    std::string_view element = valeur.substr(0, virgule);
    // Moves past this element before any continue, so the loop always advances.
    valeur = virgule == std::string_view::npos ? std::string_view{} : valeur.substr(virgule + 1);
    const std::size_t pointVirgule = element.find(';');
    std::string_view jeton = element.substr(0, pointVirgule);
    std::string_view parametres =
        pointVirgule == std::string_view::npos ? std::string_view{} : element.substr(pointVirgule);
    while (!jeton.empty() && (jeton.front() == ' ' || jeton.front() == '\t'))
      jeton.remove_prefix(1);
    while (!jeton.empty() && (jeton.back() == ' ' || jeton.back() == '\t')) jeton.remove_suffix(1);
    if (jeton.size() != 4) continue;
    std::string minuscule(jeton);
    for (char& c : minuscule) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (minuscule != "gzip") continue;
    // "q=0", "q=0.0", "q=0.000": refused; any other weight accepts.
    std::string sansBlancs;
    for (const char c : parametres) {
      if (c != ' ' && c != '\t') sansBlancs.push_back(c);
    }
    const std::size_t q = sansBlancs.find("q=");
    // No weight means full acceptance.
    if (q == std::string::npos) return true;
    const std::string poids = sansBlancs.substr(q + 2);
    // A weight made only of zeros and dots, or an empty one, refuses: "0.5" accepts because of its
    // 5, "0.00" finds nothing.
    return poids.find_first_not_of("0.") != std::string::npos && !poids.empty();
  }
  return false;
}

}  // namespace zobrix
