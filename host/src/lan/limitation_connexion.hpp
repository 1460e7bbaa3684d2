#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace zobrix {

// How one kind of guess is slowed down: a few failures are free, then every further failure
// blocks the key for a doubling delay. The failures are forgotten after a quiet time that starts
// when the last block ends, so waiting out a block does not give the free failures back.
struct ReglesLimitation {
  int echecs_avant_blocage;
  std::int64_t blocage_initial_ms;
  std::int64_t blocage_maximal_ms;
  std::int64_t oubli_ms;
};

// Log-in, per login name: a 6-digit PIN tried over the shop's Wi-Fi must take years.
inline constexpr ReglesLimitation kLimiteConnexionIdentifiant{5, 60'000, 3'600'000, 3'600'000};
// Log-in and join, per client address: one noisy device is slowed down on its own.
inline constexpr ReglesLimitation kLimiteParAdresse{10, 5'000, 900'000, 60'000};
// Join, all addresses together: a device that changes address gains nothing. Short blocks, so a
// team member's phone waits at most a minute during an attack, but the failures are only
// forgotten after an invitation's whole life.
inline constexpr ReglesLimitation kLimiteRejoindreGlobale{10, 1'000, 60'000, 900'000};
// Wrong codes a live invitation tolerates before it expires: whatever the timing, a guesser
// gets at most this many tries at one code out of a million.
inline constexpr int kEchecsMaxParInvitation = 20;

// Length of the block that follows the `echecs`-th consecutive failure (0 below the threshold).
std::int64_t dureeBlocageMs(const ReglesLimitation& regles, int echecs);

// Consecutive failures per key (an address, a login name, "" for everyone), in memory only.
// Entries are dropped once forgotten; at `max_entrees` the least recently active one makes room.
class LimitationTentatives {
 public:
  explicit LimitationTentatives(const ReglesLimitation& regles, std::size_t max_entrees = 4096)
      : regles_(regles), max_entrees_(max_entrees) {}

  // Milliseconds before `cle` may try again; 0 when it may try now.
  [[nodiscard]] std::int64_t attenteRestanteMs(std::string_view cle, std::int64_t maintenant) const;
  void noterEchec(std::string_view cle, std::int64_t maintenant);
  void noterSucces(std::string_view cle);
  // Drops the entries whose failures are forgotten.
  void elaguer(std::int64_t maintenant);
  [[nodiscard]] std::size_t taille() const { return suivis_.size(); }

 private:
  struct Suivi {
    int echecs = 0;
    std::int64_t dernier_echec = 0;
    std::int64_t bloque_jusqu_a = 0;
  };
  [[nodiscard]] bool oublie(const Suivi& suivi, std::int64_t maintenant) const;

  ReglesLimitation regles_;
  std::size_t max_entrees_;
  std::map<std::string, Suivi, std::less<>> suivis_;
};

// "Trop de tentatives infructueuses. Réessayez dans N secondes." (N at least 1, rounded up)
std::string messageBlocage(std::int64_t attente_ms);

}  // namespace zobrix
