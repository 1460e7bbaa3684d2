/*
 * Counts consecutive failures per key and turns the count into a block stored as an end time. A
 * caller asks attenteRestanteMs before a try, then reports the outcome with noterEchec or
 * noterSucces, which update the same map. The current time comes from the caller, so the calls
 * must share one millisecond clock.
 */
#include "lan/limitation_connexion.hpp"

#include <algorithm>

namespace zobrix {

std::int64_t dureeBlocageMs(const ReglesLimitation& regles, int echecs) {
  if (echecs < regles.echecs_avant_blocage) return 0;
  std::int64_t duree = regles.blocage_initial_ms;
  // With a threshold of 5, a first block of 60 s and a cap of 3600 s, failure 5 gives 60 s,
  // failure 6 gives 120 s, and failure 11 reaches 3840 s, cut to 3600 s below. Stopping at the cap
  // also keeps a high count from overflowing.
  for (int i = regles.echecs_avant_blocage; i < echecs && duree < regles.blocage_maximal_ms; ++i) {
    duree *= 2;
  }
  return std::min(duree, regles.blocage_maximal_ms);
}

bool LimitationTentatives::oublie(const Suivi& suivi, std::int64_t maintenant) const {
  return maintenant - std::max(suivi.dernier_echec, suivi.bloque_jusqu_a) > regles_.oubli_ms;
}

std::int64_t LimitationTentatives::attenteRestanteMs(std::string_view cle,
                                                     std::int64_t maintenant) const {
  const auto trouve = suivis_.find(cle);
  if (trouve == suivis_.end()) return 0;
  return std::max<std::int64_t>(0, trouve->second.bloque_jusqu_a - maintenant);
}

void LimitationTentatives::noterEchec(std::string_view cle, std::int64_t maintenant) {
  auto trouve = suivis_.find(cle);
  if (trouve == suivis_.end()) {
    if (suivis_.size() >= max_entrees_) elaguer(maintenant);
    // Still full after pruning: an entry that still counts has to go.
    if (suivis_.size() >= max_entrees_) {
      const auto ancien = std::min_element(suivis_.begin(), suivis_.end(), [](auto& a, auto& b) {
        return std::max(a.second.dernier_echec, a.second.bloque_jusqu_a) <
               std::max(b.second.dernier_echec, b.second.bloque_jusqu_a);
      });
      suivis_.erase(ancien);
    }
    trouve = suivis_.emplace(std::string(cle), Suivi{}).first;
  }
  Suivi& suivi = trouve->second;
  // A forgotten entry stays in the map until a pruning, so its count restarts here and this
  // failure is number 1.
  if (suivi.echecs > 0 && oublie(suivi, maintenant)) suivi = Suivi{};
  ++suivi.echecs;
  suivi.dernier_echec = maintenant;
  const std::int64_t duree = dureeBlocageMs(regles_, suivi.echecs);
  if (duree > 0) suivi.bloque_jusqu_a = maintenant + duree;
}

void LimitationTentatives::noterSucces(std::string_view cle) {
  if (const auto trouve = suivis_.find(cle); trouve != suivis_.end()) suivis_.erase(trouve);
}

void LimitationTentatives::elaguer(std::int64_t maintenant) {
  std::erase_if(suivis_, [&](const auto& entree) { return oublie(entree.second, maintenant); });
}

std::string messageBlocage(std::int64_t attente_ms) {
  // Rounded up so that nobody retries too early: 1500 ms gives 2 seconds.
  const std::int64_t secondes = std::max<std::int64_t>(1, (attente_ms + 999) / 1000);
  return "Trop de tentatives infructueuses. Réessayez dans " + std::to_string(secondes) +
         (secondes > 1 ? " secondes." : " seconde.");
}

}  // namespace zobrix
