// Routing of the LAN server's requests: OPTIONS, the seven API routes, static delivery, 405.
#include "lan/api_wifi.hpp"
#include "lan/etat_serveur_wifi.hpp"
#include "lan/livraison_statique.hpp"

namespace zobrix {

ReponseHttp EtatServeurWifi::traiterRequete(const RequeteHttp& requete) {
  const std::string& methode = requete.methode;
  const std::string& chemin = requete.chemin;
  if (methode == "OPTIONS") return reponseTexte(204, "");

  enum class Route { Aucune, Info, Salt, Rejoindre, Login, Snapshot, Mutate, Logout };
  Route route = Route::Aucune;
  if (methode == "GET") {
    if (chemin == "/api/wifi/info") route = Route::Info;
    if (chemin == "/api/wifi/salt") route = Route::Salt;
    if (chemin == "/api/wifi/snapshot") route = Route::Snapshot;
  } else if (methode == "POST") {
    if (chemin == "/api/wifi/rejoindre") route = Route::Rejoindre;
    if (chemin == "/api/wifi/login") route = Route::Login;
    if (chemin == "/api/wifi/mutate") route = Route::Mutate;
    if (chemin == "/api/wifi/logout") route = Route::Logout;
  }
  if (route == Route::Aucune) {
    if (methode == "GET" || methode == "HEAD") {
      return livrerStatique(ressources_, options_.dossier_dist, chemin);  // no lock
    }
    return reponseTexte(405, "Method Not Allowed");
  }

  // Parsing happens before the lock; the answer is complete when the lock is released.
  const json corps = route == Route::Rejoindre || route == Route::Login || route == Route::Mutate
                         ? lireCorpsJson(requete.corps)
                         : json::object();
  const std::lock_guard garde(verrou_);
  const std::int64_t instant = maintenant();
  ResultatApi resultat;
  switch (route) {
    case Route::Info:
      resultat = apiInfo(donnees_);
      break;
    case Route::Salt:
      resultat = apiSalt(donnees_, requete.requete);
      break;
    case Route::Rejoindre:
      resultat = apiRejoindre(donnees_, corps, instant);
      break;
    case Route::Login:
      resultat = apiLogin(donnees_, corps, instant);
      break;
    case Route::Snapshot:
      resultat = apiSnapshot(donnees_, requete.jeton_porteur, instant);
      break;
    case Route::Mutate:
      resultat = apiMutate(donnees_, requete.jeton_porteur, corps, instant);
      break;
    case Route::Logout:
      resultat = apiLogout(donnees_, requete.jeton_porteur);
      break;
    case Route::Aucune:
      break;
  }
  if (resultat.enregistrer_etat) (void)enregistrerEtat();  // a failure is in the journal
  return std::move(resultat.reponse);
}

}  // namespace zobrix
