/*
 * Converts, looks up and prunes the state shared by the LAN routes. Sessions travel to and from
 * JSON here, and one activity test serves both the status answer and the choice of which sessions
 * to drop. Lookups return pointers into the stored account list, so these are valid only until
 * that list changes. Nothing here takes the lock.
 */
#include "lan/donnees_wifi.hpp"

#include "lan/texte_wifi.hpp"

namespace zobrix {

// The token is included, so whatever receives this JSON can act as the session.
// `premiere_revision_complete` is left out, as it means nothing to another process.
json versJson(const SessionWifi& session) {
  return json{{"token", session.token},
              {"compte_id", session.compte_id},
              {"identifiant", session.identifiant},
              {"nom_complet", session.nom_complet},
              {"role", session.role},
              {"device_label", session.device_label},
              {"cree_le_ms", session.cree_le_ms},
              {"derniere_activite_ms", session.derniere_activite_ms},
              {"expire_le_ms", session.expire_le_ms},
              {"revoquee", session.revoquee}};
}

// Missing times become 0, and an expiry of 0 makes `sessionActive` refuse the session.
std::optional<SessionWifi> sessionDepuisJson(const json& valeur) {
  if (!valeur.is_object()) return std::nullopt;
  SessionWifi session;
  session.token = texteDe(valeur, "token");
  session.compte_id = texteDe(valeur, "compte_id");
  session.identifiant = texteDe(valeur, "identifiant");
  session.nom_complet = texteDe(valeur, "nom_complet");
  session.role = texteDe(valeur, "role");
  session.device_label = texteDe(valeur, "device_label");
  session.cree_le_ms = entierDe(valeur, "cree_le_ms").value_or(0);
  session.derniere_activite_ms = entierDe(valeur, "derniere_activite_ms").value_or(0);
  session.expire_le_ms = entierDe(valeur, "expire_le_ms").value_or(0);
  session.revoquee = vraiDe(valeur, "revoquee");
  return session;
}

// The expiry is exclusive and the idle limit inclusive: last active at 1,000,000, a session still
// counts at 1,300,000 and no longer at 1,300,001.
bool sessionActive(const SessionWifi& session, std::int64_t maintenant) {
  return !session.revoquee && session.expire_le_ms > maintenant &&
         maintenant - session.derniere_activite_ms <= kInactiviteMaxSessionMs;
}

bool compteActif(const json& compte) { return vraiDe(compte, "actif"); }

// Works on a copy, so the stored account keeps the fields that log-in needs.
json comptePublic(const json& compte) {
  json publie = compte;
  if (publie.is_object()) {
    publie.erase("sel_hex");
    publie.erase("pin_hash_hex");
    publie.erase("mot_de_passe_hash_hex");
  }
  return publie;
}

json* trouverCompteParIdentifiant(DonneesWifi& donnees, const std::string& identifiant_minuscule) {
  if (!donnees.comptes.is_array()) return nullptr;
  for (json& compte : donnees.comptes) {
    // The type test keeps an account without a text `identifiant` from matching an empty search.
    if (compte.is_object() && compte.contains("identifiant") && compte["identifiant"].is_string() &&
        minusculesTexte(texteDe(compte, "identifiant")) == identifiant_minuscule) {
      return &compte;
    }
  }
  return nullptr;
}

json* trouverCompteParId(DonneesWifi& donnees, const std::string& id) {
  if (!donnees.comptes.is_array()) return nullptr;
  for (json& compte : donnees.comptes) {
    if (compte.is_object() && compte.contains("id") && compte["id"].is_string() &&
        texteDe(compte, "id") == id) {
      return &compte;
    }
  }
  return nullptr;
}

// A missing, zero or negative expiry means no time limit; otherwise the last millisecond still
// counts.
bool invitationVivante(const json& invitation, std::int64_t maintenant) {
  const std::string statut = texteDe(invitation, "statut");
  if (statut != "active" && statut != "reservee") return false;
  const auto expiration = entierDe(invitation, "expire_le_ms");
  return !expiration || *expiration <= 0 || *expiration >= maintenant;
}

void elaguerDonnees(DonneesWifi& donnees, std::int64_t maintenant, bool force) {
  // The second condition handles a clock set back. With the last pruning at 50,000, a call at
  // 55,000 is skipped and one at 60,000 runs, as does one at 40,000, which would otherwise wait
  // for the clock to catch up.
  if (!force && maintenant - donnees.dernier_elagage_ms < kIntervalleElagageMs &&
      maintenant >= donnees.dernier_elagage_ms) {
    return;
  }
  donnees.dernier_elagage_ms = maintenant;
  donnees.defis.elaguer(maintenant);
  donnees.connexion_par_identifiant.elaguer(maintenant);
  donnees.connexion_par_adresse.elaguer(maintenant);
  donnees.rejoindre_par_adresse.elaguer(maintenant);
  donnees.rejoindre_global.elaguer(maintenant);
  // A counter lives only as long as its invitation: it goes when the code is no longer listed or
  // its invitation is not live.
  std::erase_if(donnees.echecs_par_invitation, [&](const auto& entree) {
    if (!donnees.invitations.is_array()) return true;
    for (const json& invitation : donnees.invitations) {
      if (texteDe(invitation, "code") == entree.first) {
        return !invitationVivante(invitation, maintenant);
      }
    }
    return true;
  });
  auto& sessions = donnees.sessions;
  // An hour past its 24 hours, a session's device has been told; it is forgotten.
  std::erase_if(sessions, [&](const SessionWifi& s) {
    return s.expire_le_ms + kGardeSessionExpireeMs < maintenant;
  });
  // Beyond the cap, closed sessions go first, oldest first; then the oldest open ones.
  for (const bool fermeesSeulement : {true, false}) {
    // Walks from the front, so "oldest" relies on sessions being stored in order of arrival. With
    // 520 sessions of which 5 are closed, the first pass removes those 5 and the second the 3 at
    // the front, stopping at 512.
    for (auto it = sessions.begin();
         sessions.size() > kMaxSessionsGardees && it != sessions.end();) {
      if (!fermeesSeulement || !sessionActive(*it, maintenant)) {
        it = sessions.erase(it);
      } else {
        ++it;
      }
    }
  }
}

void noterOperationAppliquee(DonneesWifi& donnees, std::string op_uuid) {
  // Newest at the back, so trimming from the front forgets the oldest operation first.
  donnees.applied_op_uuids.push_back(std::move(op_uuid));
  while (donnees.applied_op_uuids.size() > kMaxOperationsAppliquees) {
    donnees.applied_op_uuids.pop_front();
  }
}

std::vector<SessionWifi> sessionsActives(const DonneesWifi& donnees, std::int64_t maintenant) {
  std::vector<SessionWifi> actives;
  for (const SessionWifi& session : donnees.sessions) {
    if (sessionActive(session, maintenant)) actives.push_back(session);
  }
  return actives;
}

// Lists only active sessions, each with its token. When the server is stopped `url_base` is empty,
// but the address and port are still given.
json statutServeurWifi(const DonneesWifi& donnees, bool actif, std::int64_t maintenant) {
  json sessions = json::array();
  for (const SessionWifi& session : sessionsActives(donnees, maintenant)) {
    sessions.push_back(versJson(session));
  }
  return json{{"actif", actif},
              {"ip", donnees.ip},
              {"port", donnees.port},
              {"url_base",
               actif ? "http://" + donnees.ip + ":" + std::to_string(donnees.port) : std::string{}},
              {"sessions", std::move(sessions)},
              {"revision", donnees.revision}};
}

}  // namespace zobrix
