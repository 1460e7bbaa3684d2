#pragma once

// The seven /api/wifi/ routes as plain functions of the server's data (lock held by the caller).

#include <cstdint>
#include <string_view>

#include "http/reponse_http.hpp"
#include "lan/donnees_wifi.hpp"

namespace zobrix {

struct ResultatApi {
  ReponseHttp reponse;
  bool enregistrer_etat = false;  // the caller writes wifi_state.json before releasing the lock
};

ResultatApi apiInfo(const DonneesWifi& donnees);
ResultatApi apiSalt(DonneesWifi& donnees, std::string_view requete);
ResultatApi apiRejoindre(DonneesWifi& donnees, const json& corps, std::int64_t maintenant);
ResultatApi apiLogin(DonneesWifi& donnees, const json& corps, std::int64_t maintenant);
ResultatApi apiSnapshot(DonneesWifi& donnees, std::string_view jeton, std::int64_t maintenant);
ResultatApi apiMutate(DonneesWifi& donnees, std::string_view jeton, const json& corps,
                      std::int64_t maintenant);
ResultatApi apiLogout(DonneesWifi& donnees, std::string_view jeton);

}  // namespace zobrix
