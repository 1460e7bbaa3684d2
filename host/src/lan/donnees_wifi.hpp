#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lan/json_wifi.hpp"
#include "lan/limitation_connexion.hpp"

namespace zobrix {

inline constexpr std::int64_t kInactiviteMaxSessionMs = 300'000;  // 5 minutes
inline constexpr std::int64_t kDureeSessionMs = 86'400'000;       // 24 hours
inline constexpr std::size_t kMaxOperationsAppliquees = 1000;
inline constexpr std::uint16_t kPortWifiParDefaut = 47820;
inline constexpr std::size_t kLongueurMaxLibelleAppareil = 80;  // characters

struct SessionWifi {
  std::string token;
  std::string compte_id;
  std::string identifiant;
  std::string nom_complet;
  std::string role;
  std::string device_label;
  std::int64_t cree_le_ms = 0;
  std::int64_t derniere_activite_ms = 0;
  std::int64_t expire_le_ms = 0;
  bool revoquee = false;
};

json versJson(const SessionWifi& session);
// Nothing when `valeur` is not an object; missing fields take their empty values.
std::optional<SessionWifi> sessionDepuisJson(const json& valeur);
// Not revoked, not past its 24 hours, and checked within the last 5 minutes.
bool sessionActive(const SessionWifi& session, std::int64_t maintenant);

// Every field of EtatServeurWifi that its lock guards. Functions taking a DonneesWifi& expect the
// caller to hold that lock.
struct DonneesWifi {
  std::string app_nom = "ZOBRIX";
  std::string app_version = "1.2.0";
  std::string identifiant_paquet = "com.zobrix.app";
  json structure = json::object();
  json comptes = json::array();
  json invitations = json::array();
  json tables = json::object();
  json tombstones = json::array();
  std::vector<SessionWifi> sessions;
  json mutations = json::array();  // accepted, not yet pulled, oldest first
  std::deque<std::string> applied_op_uuids;
  std::uint64_t revision = 0;
  bool comptes_modifies = false;
  bool invitations_modifies = false;
  std::string ip = "127.0.0.1";
  std::uint16_t port = kPortWifiParDefaut;
  LimitationConnexion limitation;

  // `tables` and `tombstones` as sent by the snapshot route; rebuilt on demand after a change.
  std::shared_ptr<const std::string> tables_serialisees;
  std::shared_ptr<const std::string> tombstones_serialises;

  // Must follow every change of `tables` or `tombstones`.
  void tablesModifiees() {
    tables_serialisees.reset();
    tombstones_serialises.reset();
  }
};

bool compteActif(const json& compte);
// The account without its salt and fingerprints.
json comptePublic(const json& compte);
// First account whose lower-cased `identifiant` equals `identifiant_minuscule`.
json* trouverCompteParIdentifiant(DonneesWifi& donnees, const std::string& identifiant_minuscule);
json* trouverCompteParId(DonneesWifi& donnees, const std::string& id);

std::vector<SessionWifi> sessionsActives(const DonneesWifi& donnees, std::int64_t maintenant);
// StatutServeurWifi
json statutServeurWifi(const DonneesWifi& donnees, bool actif, std::int64_t maintenant);

}  // namespace zobrix
