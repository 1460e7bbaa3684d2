/*
 * Turns each HTTP request of browser mode into a command call or an embedded file.
 * traiterRequeteNavigateur checks the Host header first, then the method and path; a POST under
 * /ipc/ must also carry the token before its command runs, while GET and HEAD read the asset table
 * without one. The outcome of a command, success or error, travels in a JSON envelope with status
 * 200, so 403, 404 and 405 concern the request itself.
 */
#include "navigateur/acces_navigateur.hpp"

#include "commandes/pont_commandes.hpp"
#include "lan/texte_wifi.hpp"
#include "systeme/secrets.hpp"

namespace zobrix {
namespace {

constexpr std::string_view kPrefixeIpc = "/ipc/";
constexpr std::string_view kTypeOctets = "application/octet-stream";

std::string enMinuscules(std::string_view texte) {
  std::string resultat(texte);
  for (char& c : resultat) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return resultat;
}

// Uses the same envelope as a failed command. zobrixNavigateurALEcoute searches this body for the
// refusal text.
ReponseHttp refusJson(int statut, std::string_view message) {
  return ReponseHttp{statut,
                     std::string(kTypeJson),
                     enveloppeReponse(Resultat::echec(std::string(message))),
                     {},
                     {}};
}

// A command's content as raw bytes: the body is the content itself and the other arguments come
// as percent-encoded JSON in X-Zobrix-Arguments (large pieces of a file then need no base64).
bool estCorpsBinaire(const RequeteHttp& requete) {
  const std::string* type = requete.entete("content-type");
  // A prefix test, so a type followed by parameters still counts as binary. Without the header the
  // body is taken as JSON arguments.
  return type != nullptr && enMinuscules(*type).rfind(kTypeOctets, 0) == 0;
}

Resultat appelerCommande(const RequeteHttp& requete, const TableCommandes& commandes,
                         const std::string& commande) {
  if (!estCorpsBinaire(requete)) return appelerDepuisTexte(commandes, commande, requete.corps);
  const std::string* arguments = requete.entete("x-zobrix-arguments");
  return appelerAvecOctetsDepuisTexte(
      commandes, commande, arguments ? decoderComposantUrl(*arguments) : "", requete.corps);
}

}  // namespace

bool hoteLocalAutorise(const std::string* entete_host, std::uint16_t port) {
  if (entete_host == nullptr) return false;
  const std::string hote = enMinuscules(*entete_host);
  const std::string suffixe = ":" + std::to_string(port);
  return hote == "127.0.0.1" + suffixe || hote == "localhost" + suffixe;
}

ReponseHttp traiterRequeteNavigateur(const RequeteHttp& requete,
                                     const ContexteNavigateur& contexte) {
  if (!hoteLocalAutorise(requete.entete("host"), contexte.port)) {
    return reponseTexte(403, "Forbidden");
  }

  if (requete.methode == "POST" && requete.chemin.rfind(kPrefixeIpc, 0) == 0) {
    const std::string* jeton = requete.entete("x-zobrix-jeton");
    if (jeton == nullptr || !egauxTempsConstant(*jeton, contexte.jeton)) {
      return refusJson(403, kRefusJetonNavigateur);
    }
    // "/ipc/etat_serveur_wifi" gives the command "etat_serveur_wifi".
    const std::string commande = requete.chemin.substr(kPrefixeIpc.size());
    const Resultat resultat = appelerCommande(requete, *contexte.commandes, commande);
    return ReponseHttp{200, std::string(kTypeJson), enveloppeReponse(resultat), {}, {}};
  }

  if (requete.methode == "GET" || requete.methode == "HEAD") {
    auto trouvee = contexte.ressources->chercher(requete.chemin);
    // chercher also returns nothing when the matching entry cannot be decompressed, which gives a
    // 404 too.
    if (!trouvee) return reponseTexte(404, "Not Found");
    return ReponseHttp{200, std::move(trouvee->type_contenu), std::move(trouvee->contenu), {}, {}};
  }
  return reponseTexte(405, "Method Not Allowed");
}

}  // namespace zobrix
