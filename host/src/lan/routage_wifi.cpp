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

  // Parsing happens before the lock; the answer is built under it, except the snapshot's shared
  // bulk, which is only joined (or compressed, once per revision) after it.
  const json corps = route == Route::Rejoindre || route == Route::Login || route == Route::Mutate
                         ? lireCorpsJson(requete.corps)
                         : json::object();
  ResultatApi resultat;
  std::optional<EcritureEtat> ecriture;
  {
    const std::lock_guard garde(verrou_);
    const std::int64_t instant = maintenant();
    elaguerDonnees(donnees_, instant);
    const std::string& adresse = requete.adresse_client;
    switch (route) {
      case Route::Info:
        resultat = apiInfo(donnees_);
        break;
      case Route::Salt:
        resultat = apiSalt(donnees_, requete.requete, adresse, instant);
        break;
      case Route::Rejoindre:
        resultat = apiRejoindre(donnees_, corps, adresse, instant);
        break;
      case Route::Login:
        resultat = apiLogin(donnees_, corps, adresse, instant);
        break;
      case Route::Snapshot:
        resultat = apiSnapshot(donnees_, requete.jeton_porteur, requete.requete, instant);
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
    if (resultat.enregistrer_etat) ecriture = preparerEcritureEtat();
  }
  // On disk before the answer leaves (an accepted change is never acknowledged unsaved), but
  // without holding the lock every other request waits on.
  (void)ecrireEtat(ecriture);  // a failure is in the journal
  if (resultat.instantane) {
    // Joined and compressed outside the lock: a big snapshot never makes the others wait.
    const std::string* encodages = requete.entete("accept-encoding");
    return reponseInstantane(std::move(resultat.reponse.corps), *resultat.instantane,
                             encodages != nullptr && accepteGzip(*encodages));
  }
  return std::move(resultat.reponse);
}

}  // namespace zobrix
