#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lan/defis_connexion.hpp"
#include "lan/instantane_prepare.hpp"
#include "lan/json_wifi.hpp"
#include "lan/limitation_connexion.hpp"
#include "lan/revisions_wifi.hpp"

namespace zobrix {

inline constexpr std::int64_t kInactiviteMaxSessionMs = 300'000;  // 5 minutes
inline constexpr std::int64_t kDureeSessionMs = 86'400'000;       // 24 hours
inline constexpr std::size_t kMaxOperationsAppliquees = 1000;
inline constexpr std::uint16_t kPortWifiParDefaut = 47820;
inline constexpr std::size_t kLongueurMaxLibelleAppareil = 80;  // characters
// Sessions kept (revoked ones included, so a revoked device is told so); the oldest closed ones
// go first beyond this.
inline constexpr std::size_t kMaxSessionsGardees = 512;
inline constexpr std::int64_t kIntervalleElagageMs = 10'000;
inline constexpr std::int64_t kGardeSessionExpireeMs = 3'600'000;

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
  // Revision of the first full snapshot this process sent to the session (0: none yet; not kept
  // in the state file). Deltas go only to a session that holds this process's revisions: after a
  // restart, a device's revision may be another process's with the same number.
  std::uint64_t premiere_revision_complete = 0;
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
  // Per-record revisions of `tables` and `tombstones`, for the answers to `?depuis=<n>`.
  RevisionsWifi revisions;
  bool comptes_modifies = false;
  bool invitations_modifies = false;

  // Acknowledged pull: what the last `tirer_mutations_wifi` answer carried, dropped only once the
  // principal confirms that its store holds it (by sending that answer's `lot` back).
  std::int64_t dernier_lot = 0;  // last lot number handed out (kept in the state file)
  std::int64_t lot_livre = 0;    // lot of the last answer; 0 after a start
  std::size_t mutations_livrees = 0;
  std::optional<json> comptes_livres;  // the account list that answer carried, if any
  std::optional<json> invitations_livrees;
  std::string ip = "127.0.0.1";
  std::uint16_t port = kPortWifiParDefaut;

  // Guess throttling and log-in challenges, in memory only.
  LimitationTentatives connexion_par_identifiant{kLimiteConnexionIdentifiant};
  LimitationTentatives connexion_par_adresse{kLimiteParAdresse};
  LimitationTentatives rejoindre_par_adresse{kLimiteParAdresse};
  LimitationTentatives rejoindre_global{kLimiteRejoindreGlobale};
  std::map<std::string, int, std::less<>> echecs_par_invitation;  // code → wrong codes seen
  DefisConnexion defis;
  // Key of the fake salts shown for unknown identifiers (hex); kept in the state file so that
  // they do not change when the host restarts.
  std::string secret_sel;
  std::int64_t dernier_elagage_ms = 0;

  // `tables` and `tombstones` as sent by the snapshot route, shared by every answer of that
  // revision: prepared in the background after a full push, else built at the first request
  // after a change. Only the current revision's is kept.
  std::shared_ptr<CorpsInstantane> corps_instantane;

  // Must follow every change of `tables` or `tombstones`.
  void tablesModifiees() { corps_instantane.reset(); }
};

bool compteActif(const json& compte);
// The account without its salt and fingerprints.
json comptePublic(const json& compte);
// First account whose lower-cased `identifiant` equals `identifiant_minuscule`.
json* trouverCompteParIdentifiant(DonneesWifi& donnees, const std::string& identifiant_minuscule);
json* trouverCompteParId(DonneesWifi& donnees, const std::string& id);

// "active" or "reservee" and not past its `expire_le_ms` (when that is a positive integer).
bool invitationVivante(const json& invitation, std::int64_t maintenant);

// Drops what has expired: challenges, forgotten throttle entries, counters of invitations no
// longer live, sessions past their 24 hours, and the oldest closed sessions beyond
// kMaxSessionsGardees. At most once every kIntervalleElagageMs unless `force`.
void elaguerDonnees(DonneesWifi& donnees, std::int64_t maintenant, bool force = false);

// Appends to applied_op_uuids, keeping the newest kMaxOperationsAppliquees.
void noterOperationAppliquee(DonneesWifi& donnees, std::string op_uuid);

std::vector<SessionWifi> sessionsActives(const DonneesWifi& donnees, std::int64_t maintenant);
// StatutServeurWifi
json statutServeurWifi(const DonneesWifi& donnees, bool actif, std::int64_t maintenant);

}  // namespace zobrix
