/*
 * Issues and redeems single-use challenges kept in one map in memory. `emettre` drops expired
 * entries, makes room per address and then overall, and stores the new one under its hash;
 * `consommer` finds it through the same hash and erases it. Nothing is locked here, so calls must
 * be serialised by the caller.
 */
#include "lan/defis_connexion.hpp"

#include <algorithm>

#include "lan/hmac_sha256.hpp"
#include "systeme/alea.hpp"

namespace zobrix {

namespace {

std::string cleDefi(std::string_view defi) { return versHexa(sha256(defi)); }

}  // namespace

void DefisConnexion::retirerLePlusAncien(const std::optional<std::string_view>& adresse) {
  auto ancien = defis_.end();
  for (auto it = defis_.begin(); it != defis_.end(); ++it) {
    if (adresse && it->second.adresse != *adresse) continue;
    // The issue counter decides, not the expiry time, which several challenges can share.
    if (ancien == defis_.end() || it->second.ordre < ancien->second.ordre) ancien = it;
  }
  if (ancien != defis_.end()) defis_.erase(ancien);
}

std::optional<std::string> DefisConnexion::emettre(std::string_view identifiant,
                                                   std::string_view adresse,
                                                   std::int64_t maintenant) {
  std::optional<std::string> defi = jetonHexAleatoire();
  if (!defi) return std::nullopt;
  elaguer(maintenant);
  // Counted after pruning, so expired challenges take no room. A 17th live one from an address
  // pushes out that address's first.
  const auto deLAdresse = std::count_if(defis_.begin(), defis_.end(),
                                        [&](const auto& e) { return e.second.adresse == adresse; });
  if (static_cast<std::size_t>(deLAdresse) >= kMaxDefisParAdresse) {
    retirerLePlusAncien(adresse);
  }
  if (defis_.size() >= kMaxDefis) retirerLePlusAncien(std::nullopt);
  defis_[cleDefi(*defi)] =
      Defi{std::string(identifiant), std::string(adresse), maintenant + kDureeDefiMs, ++compteur_};
  return defi;
}

bool DefisConnexion::consommer(std::string_view defi, std::string_view identifiant,
                               std::int64_t maintenant) {
  if (defi.empty()) return false;
  const auto trouve = defis_.find(cleDefi(defi));
  if (trouve == defis_.end()) return false;
  // Read before the erase, which invalidates the iterator. The limit is inclusive: issued at 1000,
  // a challenge is accepted up to 61000.
  const bool valide =
      trouve->second.identifiant == identifiant && trouve->second.expire_le_ms >= maintenant;
  defis_.erase(trouve);
  return valide;
}

void DefisConnexion::elaguer(std::int64_t maintenant) {
  std::erase_if(defis_, [&](const auto& e) { return e.second.expire_le_ms < maintenant; });
}

}  // namespace zobrix
