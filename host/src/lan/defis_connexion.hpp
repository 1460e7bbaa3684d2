#pragma once

// Log-in by challenge: the salt (or join) answer carries a random single-use challenge; the
// device proves that it knows the PIN and password fingerprints with an HMAC over it
// (lan/preuve_connexion.hpp), so what travels on the Wi-Fi can never be replayed. An eavesdropper
// who captured one exchange can still try PINs offline against it (the fingerprints are PBKDF2
// with 600 000 iterations).

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace zobrix {

inline constexpr std::int64_t kDureeDefiMs = 60'000;
inline constexpr std::size_t kMaxDefisParAdresse = 16;
inline constexpr std::size_t kMaxDefis = 4096;

class DefisConnexion {
 public:
  // A new challenge (64 lower-case hex digits) bound to `identifiant` (already lower-cased),
  // valid kDureeDefiMs; nothing when the system's generator fails. One address holds at most
  // kMaxDefisParAdresse live challenges (its oldest makes room), so a flood from one device
  // cannot push out the challenge a team member is answering.
  std::optional<std::string> emettre(std::string_view identifiant, std::string_view adresse,
                                     std::int64_t maintenant);
  // Removes the challenge whatever the outcome; true when it was issued for `identifiant` and
  // has not expired.
  bool consommer(std::string_view defi, std::string_view identifiant, std::int64_t maintenant);
  void elaguer(std::int64_t maintenant);
  [[nodiscard]] std::size_t taille() const { return defis_.size(); }

 private:
  struct Defi {
    std::string identifiant;
    std::string adresse;
    std::int64_t expire_le_ms = 0;
    std::uint64_t ordre = 0;
  };
  // The oldest challenge of `adresse`, or of all when nothing is given.
  void retirerLePlusAncien(const std::optional<std::string_view>& adresse);

  // Keyed by the SHA-256 of the challenge: looking one up tells nothing about a stored one.
  std::map<std::string, Defi, std::less<>> defis_;
  std::uint64_t compteur_ = 0;
};

}  // namespace zobrix
