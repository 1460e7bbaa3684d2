#include "navigateur/acces_navigateur.hpp"

#include <array>

#include "commandes/pont_commandes.hpp"
#include "lan/alea_systeme.hpp"
#include "lan/texte_wifi.hpp"

namespace zobrix {
namespace {

constexpr std::string_view kPrefixeIpc = "/ipc/";

std::string enMinuscules(std::string_view texte) {
  std::string resultat(texte);
  for (char& c : resultat) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return resultat;
}

ReponseHttp refusJson(int statut, std::string_view message) {
  return ReponseHttp{
      statut, std::string(kTypeJson), enveloppeReponse(Resultat::echec(std::string(message))), {}};
}

}  // namespace

std::optional<std::string> nouveauJetonNavigateur() {
  std::array<unsigned char, 32> octets{};
  if (!octetsAleatoiresSysteme(octets.data(), octets.size())) return std::nullopt;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string jeton;
  for (const unsigned char octet : octets) {
    jeton.push_back(kHex[octet >> 4]);
    jeton.push_back(kHex[octet & 0x0F]);
  }
  return jeton;
}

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
      return refusJson(403, "Accès refusé : jeton de session invalide");
    }
    const std::string commande = requete.chemin.substr(kPrefixeIpc.size());
    const Resultat resultat = appelerDepuisTexte(*contexte.commandes, commande, requete.corps);
    return ReponseHttp{200, std::string(kTypeJson), enveloppeReponse(resultat), {}};
  }

  if (requete.methode == "GET" || requete.methode == "HEAD") {
    auto trouvee = contexte.ressources->chercher(requete.chemin);
    if (!trouvee) return reponseTexte(404, "Not Found");
    return ReponseHttp{200, std::move(trouvee->type_contenu), std::move(trouvee->contenu), {}};
  }
  return reponseTexte(405, "Method Not Allowed");
}

}  // namespace zobrix
