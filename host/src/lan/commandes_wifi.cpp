/*
 * Binds the interface's command names to the methods of one `EtatServeurWifi`. Each entry pairs a
 * name and its typed arguments with a closure that unpacks the JSON and passes on the method's
 * result. The closures capture the state by reference and keep nothing themselves, so they all act
 * on the same server.
 */
#include "lan/commandes_wifi.hpp"

namespace zobrix {

void enregistrerCommandesWifi(TableCommandes& table, EtatServeurWifi& etat) {
  table.ajouter(Commande{"demarrer_serveur_wifi",
                         {{"port", TypeArgument::Entier}, {"snapshotJson", TypeArgument::Texte}},
                         [&etat](const nlohmann::json& a) {
                           // The port is read as 64 bits, so a value such as 70000 reaches
                           // `demarrer` unchanged instead of being wrapped to 16 bits here.
                           return etat.demarrer(a.at("port").get<std::int64_t>(),
                                                a.at("snapshotJson").get<std::string>());
                         }});
  table.ajouter(Commande{"arreter_serveur_wifi", {}, [&etat](const nlohmann::json&) {
                           etat.arreter();
                           // `arreter` gives no result to pass on, so the command reports success
                           // once it returns.
                           return Resultat::succes();
                         }});
  table.ajouter(Commande{"etat_serveur_wifi", {}, [&etat](const nlohmann::json&) {
                           return Resultat::succes(etat.statut());
                         }});
  table.ajouter(Commande{"maj_snapshot_wifi",
                         {{"snapshotJson", TypeArgument::Texte}},
                         [&etat](const nlohmann::json& a) {
                           return etat.majSnapshot(a.at("snapshotJson").get<std::string>());
                         }});
  table.ajouter(Commande{"maj_partielle_snapshot_wifi",
                         {{"changementsJson", TypeArgument::Texte}},
                         [&etat](const nlohmann::json& a) {
                           return etat.majPartielleSnapshot(
                               a.at("changementsJson").get<std::string>());
                         }});
  // `acquitter` is optional (older interfaces never send it), so it is checked here.
  table.ajouter(Commande{"tirer_mutations_wifi", {}, [&etat](const nlohmann::json& a) {
                           // An absent or null argument leaves 0, the same as sending 0. The
                           // integer test refuses `3.0` and `"3"`, and the refusal returns before
                           // `tirerMutations` is called, so the queue is not touched.
                           std::int64_t acquitter = 0;
                           if (const auto v = a.find("acquitter"); v != a.end() && !v->is_null()) {
                             if (!v->is_number_integer()) {
                               return Resultat::echec(
                                   "Argument acquitter invalide : nombre entier attendu.");
                             }
                             acquitter = v->get<std::int64_t>();
                           }
                           return Resultat::succes(etat.tirerMutations(acquitter));
                         }});
  table.ajouter(Commande{
      "revoquer_session_wifi", {{"token", TypeArgument::Texte}}, [&etat](const nlohmann::json& a) {
        return etat.revoquerSession(a.at("token").get<std::string>());
      }});
}

}  // namespace zobrix
