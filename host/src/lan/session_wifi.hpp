#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "lan/donnees_wifi.hpp"

namespace zobrix {

struct VerificationSession {
  bool ok = false;
  std::string erreur;              // 401 message when !ok
  SessionWifi* session = nullptr;  // valid while the lock is held
  json* compte = nullptr;
};

// Session check of the snapshot and mutate routes; marks the session revoked when its time is
// up and records the activity on success.
VerificationSession verifierSessionWifi(DonneesWifi& donnees, std::string_view jeton,
                                        std::int64_t maintenant);

// Marks revoked every session holding this token (an empty token matches none).
void revoquerSessionsParJeton(DonneesWifi& donnees, std::string_view jeton);

}  // namespace zobrix
