#pragma once

#include <memory>

#include "commandes/table_commandes.hpp"
#include "lan/etat_serveur_wifi.hpp"

namespace zobrix {

// What lives from start to exit: the LAN server state and the table of the eight commands,
// which refers to it. Shared, so that a command still running when the window closes keeps both.
struct Hote {
  Hote();
  EtatServeurWifi etat_wifi;
  TableCommandes commandes;
};

[[nodiscard]] std::shared_ptr<Hote> creerHote();

}  // namespace zobrix
