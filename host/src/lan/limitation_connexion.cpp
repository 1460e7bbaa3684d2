#include "lan/limitation_connexion.hpp"

#include <algorithm>

namespace zobrix {

std::int64_t dureeBlocageMs(int echecs) {
  if (echecs < kEchecsAvantBlocage) return 0;
  std::int64_t duree = kBlocageInitialMs;
  for (int i = kEchecsAvantBlocage; i < echecs && duree < kBlocageMaximalMs; ++i) duree *= 2;
  return std::min(duree, kBlocageMaximalMs);
}

std::int64_t LimitationConnexion::attenteRestanteMs(const std::string& identifiant,
                                                    std::int64_t maintenant) const {
  const auto trouve = suivis_.find(identifiant);
  if (trouve == suivis_.end()) return 0;
  return std::max<std::int64_t>(0, trouve->second.bloque_jusqu_a - maintenant);
}

void LimitationConnexion::noterEchec(const std::string& identifiant, std::int64_t maintenant) {
  Suivi& suivi = suivis_[identifiant];
  ++suivi.echecs;
  const std::int64_t duree = dureeBlocageMs(suivi.echecs);
  if (duree > 0) suivi.bloque_jusqu_a = maintenant + duree;
}

void LimitationConnexion::noterSucces(const std::string& identifiant) {
  suivis_.erase(identifiant);
}

std::string messageBlocage(std::int64_t attente_ms) {
  const std::int64_t minutes = std::max<std::int64_t>(1, (attente_ms + 59'999) / 60'000);
  return "Trop de tentatives de connexion pour cet identifiant. Réessayez dans " +
         std::to_string(minutes) + (minutes > 1 ? " minutes." : " minute.");
}

}  // namespace zobrix
