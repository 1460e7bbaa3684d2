/*
 * Builds the program-wide host state: construction fills the command table, and the Wi-Fi commands
 * work on this object's own etat_wifi.
 */
#include "hote/hote.hpp"

#include "commandes/commandes_fichiers.hpp"
#include "lan/commandes_wifi.hpp"

namespace zobrix {

Hote::Hote() : etat_wifi(tableRessourcesEmbarquee()) {
  ajouterCommandesFichiers(commandes, servicesFichiersSysteme());
  enregistrerCommandesWifi(commandes, etat_wifi);
}

std::shared_ptr<Hote> creerHote() { return std::make_shared<Hote>(); }

}  // namespace zobrix
