/*
 * Decides whether a token still opens a session, and closes sessions. The checks run from the
 * token to the session, its two time limits and then its account; the first that fails sets the
 * message and returns with `ok` false. The sessions are changed in place, so both functions need
 * the caller to hold the lock on `donnees`.
 */
#include "lan/session_wifi.hpp"

#include "systeme/secrets.hpp"

namespace zobrix {

VerificationSession verifierSessionWifi(DonneesWifi& donnees, std::string_view jeton,
                                        std::int64_t maintenant) {
  VerificationSession verification;
  if (jeton.empty()) {
    verification.erreur = "Jeton de session manquant.";
    return verification;
  }
  SessionWifi* session = nullptr;
  for (SessionWifi& candidate : donnees.sessions) {
    if (egauxTempsConstant(candidate.token, jeton)) {
      session = &candidate;
      break;
    }
  }
  if (session == nullptr) {
    verification.erreur = "Session inconnue ou expirée.";
    return verification;
  }
  if (session->revoquee) {
    verification.erreur = "Session révoquée par le Propriétaire.";
    return verification;
  }
  // The bound is inclusive: a request at exactly `expire_le_ms` still passes.
  if (session->expire_le_ms < maintenant) {
    session->revoquee = true;
    verification.erreur = "Session expirée (durée maximale de 24 heures atteinte).";
    return verification;
  }
  // A clock set back would give a negative duration; it counts as no inactivity.
  const std::int64_t inactivite =
      maintenant > session->derniere_activite_ms ? maintenant - session->derniere_activite_ms : 0;
  if (inactivite > kInactiviteMaxSessionMs) {
    session->revoquee = true;
    verification.erreur = "Session expirée après 5 minutes d'inactivité.";
    return verification;
  }
  json* compte = trouverCompteParId(donnees, session->compte_id);
  if (compte == nullptr) {
    verification.erreur = "Compte collaborateur introuvable.";
    return verification;
  }
  if (!compteActif(*compte)) {
    session->revoquee = true;
    verification.erreur = "Ce compte a été révoqué par le Propriétaire.";
    return verification;
  }
  // Reached only once every check has passed, so a refused request does not prolong the session.
  session->derniere_activite_ms = maintenant;
  verification.ok = true;
  verification.session = session;
  verification.compte = compte;
  return verification;
}

void revoquerSessionsParJeton(DonneesWifi& donnees, std::string_view jeton) {
  if (jeton.empty()) return;
  // No early exit here, unlike the search above: a second session with the same token must be
  // closed too.
  for (SessionWifi& session : donnees.sessions) {
    if (egauxTempsConstant(session.token, jeton)) session.revoquee = true;
  }
}

}  // namespace zobrix
