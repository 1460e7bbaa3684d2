#pragma once

#include "commandes/table_commandes.hpp"
#include "lan/etat_serveur_wifi.hpp"

namespace zobrix {

// Adds the LAN commands (demarrer_serveur_wifi, arreter_serveur_wifi, etat_serveur_wifi,
// maj_snapshot_wifi, maj_partielle_snapshot_wifi, tirer_mutations_wifi, revoquer_session_wifi).
// `etat` must outlive `table`.
void enregistrerCommandesWifi(TableCommandes& table, EtatServeurWifi& etat);

}  // namespace zobrix
