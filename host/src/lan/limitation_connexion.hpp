#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace zobrix {

inline constexpr int kEchecsAvantBlocage = 5;
inline constexpr std::int64_t kBlocageInitialMs = 60'000;     // 1 minute, doubled each failure
inline constexpr std::int64_t kBlocageMaximalMs = 3'600'000;  // 1 hour

// Length of the refusal after `echecs` consecutive failed log-ins (0 below the threshold).
std::int64_t dureeBlocageMs(int echecs);

// Consecutive failed log-ins per login name: a 6-digit PIN tried over the shop's Wi-Fi must
// take years, not minutes. Held in memory only; one entry per existing account at most.
class LimitationConnexion {
 public:
  // Milliseconds before `identifiant` may try again; 0 when it may try now.
  [[nodiscard]] std::int64_t attenteRestanteMs(const std::string& identifiant,
                                               std::int64_t maintenant) const;
  void noterEchec(const std::string& identifiant, std::int64_t maintenant);
  void noterSucces(const std::string& identifiant);

 private:
  struct Suivi {
    int echecs = 0;
    std::int64_t bloque_jusqu_a = 0;
  };
  std::map<std::string, Suivi, std::less<>> suivis_;
};

// "Trop de tentatives … Réessayez dans N minutes."
std::string messageBlocage(std::int64_t attente_ms);

}  // namespace zobrix
