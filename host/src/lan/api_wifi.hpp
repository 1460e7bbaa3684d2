#pragma once

// The seven /api/wifi/ routes as plain functions of the server's data (lock held by the caller).

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

#include "http/reponse_http.hpp"
#include "lan/donnees_wifi.hpp"

namespace zobrix {

struct ResultatApi {
  ResultatApi() = default;
  ResultatApi(ReponseHttp r, bool enregistrer = false,
              std::shared_ptr<CorpsInstantane> corps = nullptr)
      : reponse(std::move(r)), enregistrer_etat(enregistrer), instantane(std::move(corps)) {}

  ReponseHttp reponse;
  bool enregistrer_etat = false;  // the caller writes wifi_state.json
  // A full snapshot: `reponse.corps` holds its per-session head; the caller joins the shared bulk
  // (compressed when the device accepts gzip) after releasing the lock.
  std::shared_ptr<CorpsInstantane> instantane;
};

ResultatApi apiInfo(const DonneesWifi& donnees);
// `adresse`: the client's address, the key of the per-device throttling.
ResultatApi apiSalt(DonneesWifi& donnees, std::string_view requete, std::string_view adresse,
                    std::int64_t maintenant);
ResultatApi apiRejoindre(DonneesWifi& donnees, const json& corps, std::string_view adresse,
                         std::int64_t maintenant);
ResultatApi apiLogin(DonneesWifi& donnees, const json& corps, std::string_view adresse,
                     std::int64_t maintenant);
// `requete`: the query; "revision=<n>" or "depuis=<n>" equal to the current revision answers
// {inchange: true}; "depuis=<n>" of an earlier revision of this process answers {partiel: true}
// with what changed since; anything else gets the full answer.
ResultatApi apiSnapshot(DonneesWifi& donnees, std::string_view jeton, std::string_view requete,
                        std::int64_t maintenant);
ResultatApi apiMutate(DonneesWifi& donnees, std::string_view jeton, const json& corps,
                      std::int64_t maintenant);
ResultatApi apiLogout(DonneesWifi& donnees, std::string_view jeton);

}  // namespace zobrix
