// Routes that need no session: info, salt, join, log-in; and log-out.
#include <algorithm>

#include "lan/api_wifi.hpp"
#include "lan/preuve_connexion.hpp"
#include "lan/session_wifi.hpp"
#include "lan/texte_wifi.hpp"
#include "systeme/alea.hpp"
#include "systeme/secrets.hpp"

namespace zobrix {

namespace {

// Answers without asking for a save. A path that has changed data to be kept must build its result
// itself and pass true.
ResultatApi erreur(int statut, std::string_view message) {
  return {repondreErreur(statut, message), false, nullptr};
}

// An account without a role is treated as "operateur", both in the join answer and in the session.
std::string roleOuOperateur(const json& compte) {
  const std::string role = texteDe(compte, "role");
  return role.empty() ? "operateur" : role;
}

// An account may have no password hash; apiLogin then asks for the PIN proof alone.
bool aMotDePasse(const json& compte) { return !texteDe(compte, "mot_de_passe_hash_hex").empty(); }

ResultatApi generateurIndisponible() {
  return erreur(500, "Générateur aléatoire du système indisponible.");
}

ResultatApi tropDeTentatives(std::int64_t attente_ms) {
  return erreur(429, messageBlocage(attente_ms));
}

// The host secret behind the fake salts, made at first need. True when it was just made (the
// caller then saves the state so that it survives a restart).
bool assurerSecretSel(DonneesWifi& donnees) {
  // An existing secret is never replaced here, since a new one would change the fake salts and so
  // give unknown identifiers away. If the generator fails the secret stays empty, and apiSalt
  // answers 500.
  if (!donnees.secret_sel.empty()) return false;
  donnees.secret_sel = jetonHexAleatoire().value_or("");
  return !donnees.secret_sel.empty();
}

// A refused code: counted against the device, against everyone, and, when no invitation has it,
// against every live invitation, which expires after kEchecsMaxParInvitation wrong codes.
// True when an invitation changed.
bool noterEchecRejoindre(DonneesWifi& donnees, std::string_view adresse, bool code_inconnu,
                         std::int64_t maintenant) {
  donnees.rejoindre_par_adresse.noterEchec(adresse, maintenant);
  // The empty key makes one counter shared by all devices, so changing address does not escape it.
  donnees.rejoindre_global.noterEchec("", maintenant);
  // A code that matched an invitation, even a dead one, was not a guess at the others, so the live
  // ones are not charged for it.
  if (!code_inconnu || !donnees.invitations.is_array()) return false;
  bool modifiee = false;
  for (json& invitation : donnees.invitations) {
    if (!invitation.is_object() || !invitationVivante(invitation, maintenant)) continue;
    // The first failure creates the entry at 0. The failure that brings the count up to the limit
    // already expires the invitation.
    int& echecs = donnees.echecs_par_invitation[texteDe(invitation, "code")];
    if (++echecs >= kEchecsMaxParInvitation) {
      invitation["statut"] = "expiree";
      modifiee = true;
    }
  }
  if (modifiee) donnees.invitations_modifies = true;
  return modifiee;
}

}  // namespace

ResultatApi apiInfo(const DonneesWifi& donnees) {
  const std::string nom = texteDe(donnees.structure, "nomOrganisme");
  // The default name replaces only a missing or non-string value. contains() must come before the
  // const operator[], which may not be used on a missing key.
  const bool nomTexte = donnees.structure.is_object() &&
                        donnees.structure.contains("nomOrganisme") &&
                        donnees.structure["nomOrganisme"].is_string();
  return {repondreJson(200, json{{"mode_principal", true},
                                 {"app_nom", donnees.app_nom},
                                 {"app_version", donnees.app_version},
                                 {"structure_nom", nomTexte ? nom : "Mon Entreprise"},
                                 {"revision", donnees.revision}}),
          false};
}

ResultatApi apiSalt(DonneesWifi& donnees, std::string_view requete, std::string_view adresse,
                    std::int64_t maintenant) {
  // Normalised exactly as in apiLogin, because the challenge is tied to this text: " Alice " here
  // and "alice" there must give the same identifier.
  const std::string identifiant =
      minusculesTexte(rognerTexte(parametreRequete(requete, "identifiant")));
  const bool secretNeuf = assurerSecretSel(donnees);
  const json* compte = trouverCompteParIdentifiant(donnees, identifiant);
  // Computed for every identifier, so that an unknown one is answered in the same time.
  const std::string fictif = selFictif(donnees.secret_sel, identifiant);
  if (compte != nullptr && !compteActif(*compte)) {
    // secretNeuf is passed on even with a refusal, so that a secret made by this request is saved.
    return {repondreErreur(403, "Ce compte a été révoqué par le Propriétaire."), secretNeuf};
  }
  const std::optional<std::string> defi = donnees.defis.emettre(identifiant, adresse, maintenant);
  if (!defi || donnees.secret_sel.empty()) return generateurIndisponible();
  // An unknown identifier looks like an account with a password: whether it exists is only
  // told at log-in, where the throttling applies.
  return {repondreJson(
              200, json{{"ok", true},
                        {"sel_hex", compte != nullptr ? texteDe(*compte, "sel_hex") : fictif},
                        {"a_mot_de_passe", compte == nullptr || aMotDePasse(*compte)},
                        {"premier_acces", compte != nullptr && vraiDe(*compte, "premier_acces")},
                        {"defi", *defi}}),
          secretNeuf};
}

ResultatApi apiRejoindre(DonneesWifi& donnees, const json& corps, std::string_view adresse,
                         std::int64_t maintenant) {
  // The longer of the two waits applies: 2000 ms for the device and 5000 ms overall give 5000 ms.
  // A blocked request returns before its code is looked up and adds no failure.
  if (const std::int64_t attente =
          std::max(donnees.rejoindre_par_adresse.attenteRestanteMs(adresse, maintenant),
                   donnees.rejoindre_global.attenteRestanteMs("", maintenant));
      attente > 0) {
    return tropDeTentatives(attente);
  }
  const std::string code = rognerTexte(texteDe(corps, "code"));
  json* invitation = nullptr;
  if (donnees.invitations.is_array()) {
    for (json& candidate : donnees.invitations) {
      // Requiring a string keeps an empty submitted code from matching an entry that has no code
      // at all.
      if (candidate.is_object() && candidate.contains("code") && candidate["code"].is_string() &&
          texteDe(candidate, "code") == code) {
        invitation = &candidate;
        break;
      }
    }
  }
  if (invitation == nullptr) {
    // This failure may have expired live invitations, so the result decides whether the state is
    // saved with the 404.
    const bool modifiee = noterEchecRejoindre(donnees, adresse, true, maintenant);
    return {repondreErreur(404, "Code d'invitation introuvable sur l'appareil maître."), modifiee};
  }
  const std::string statut = texteDe(*invitation, "statut");
  if (statut == "consommee" || statut == "annulee") {
    // The return value can be dropped: with code_inconnu false no invitation is touched and it is
    // always false.
    noterEchecRejoindre(donnees, adresse, false, maintenant);
    return erreur(400, statut == "consommee" ? "Cette invitation a déjà été utilisée."
                                             : "Cette invitation a été annulée.");
  }
  // "expiree" is final too, also when set before its time (too many wrong codes while it lived).
  const auto expiration = entierDe(*invitation, "expire_le_ms");
  // A missing, zero or negative expiry means no time limit. The comparison is strict: an
  // invitation expiring at 1000 is still accepted at 1000 and refused at 1001.
  if (statut == "expiree" || (expiration && *expiration > 0 && *expiration < maintenant)) {
    noterEchecRejoindre(donnees, adresse, false, maintenant);
    (*invitation)["statut"] = "expiree";
    donnees.invitations_modifies = true;
    // Saved like every invitation change, so a crash cannot bring the code back.
    return {repondreErreur(400,
                           "Cette invitation de 15 minutes a expiré. Demandez-en une nouvelle au "
                           "propriétaire."),
            true};
  }
  const std::string collaborateurId = texteDe(*invitation, "collaborateur_id");
  const std::string identifiantInvite = minusculesTexte(texteDe(*invitation, "identifiant"));
  const json* compte = nullptr;
  if (donnees.comptes.is_array()) {
    for (const json& candidat : donnees.comptes) {
      if (!candidat.is_object()) continue;
      // Either the id or the identifier is enough, and the first account in list order wins. The
      // empty checks keep an invitation lacking one of them from matching accounts that lack it
      // too.
      const bool memeId = !collaborateurId.empty() && texteDe(candidat, "id") == collaborateurId;
      const bool memeIdentifiant =
          !identifiantInvite.empty() &&
          minusculesTexte(texteDe(candidat, "identifiant")) == identifiantInvite;
      if (memeId || memeIdentifiant) {
        compte = &candidat;
        break;
      }
    }
  }
  if (compte == nullptr) return erreur(404, "Compte collaborateur associé introuvable.");
  if (!compteActif(*compte)) return erreur(403, "Ce compte collaborateur a été révoqué.");
  // Issued for the account's own identifier in lower case, so the device can go on to apiLogin
  // without calling apiSalt.
  const std::optional<std::string> defi =
      donnees.defis.emettre(minusculesTexte(texteDe(*compte, "identifiant")), adresse, maintenant);
  // Checked before the status changes, so a generator failure leaves the invitation as it was.
  if (!defi) return generateurIndisponible();
  (*invitation)["statut"] = "reservee";
  // "reservee" is not among the statuses refused above, so the device can present the code again
  // until apiLogin marks it "consommee".
  donnees.invitations_modifies = true;
  return {repondreJson(200, json{{"ok", true},
                                 {"identifiant", texteDe(*compte, "identifiant")},
                                 {"nom_complet", texteDe(*compte, "nom_complet")},
                                 {"role", roleOuOperateur(*compte)},
                                 {"premier_acces", vraiDe(*compte, "premier_acces")},
                                 {"a_mot_de_passe", aMotDePasse(*compte)},
                                 {"sel_hex", texteDe(*compte, "sel_hex")},
                                 {"defi", *defi}}),
          true};
}

ResultatApi apiLogin(DonneesWifi& donnees, const json& corps, std::string_view adresse,
                     std::int64_t maintenant) {
  const std::string identifiant = minusculesTexte(rognerTexte(texteDe(corps, "identifiant")));
  const std::string defi = texteDe(corps, "defi");
  // Every attempt uses its challenge up, refused ones included.
  const bool defiValide = donnees.defis.consommer(defi, identifiant, maintenant);
  // Refused while blocked, even with the right PIN: otherwise the block would tell nothing.
  if (const std::int64_t attente =
          std::max(donnees.connexion_par_adresse.attenteRestanteMs(adresse, maintenant),
                   donnees.connexion_par_identifiant.attenteRestanteMs(identifiant, maintenant));
      attente > 0) {
    return tropDeTentatives(attente);
  }
  if (!defiValide) return erreur(401, "Défi de connexion expiré ou déjà utilisé. Réessayez.");
  // Not const, unlike in apiSalt, because a first access writes the new salt and hashes into this
  // entry.
  json* compte = trouverCompteParIdentifiant(donnees, identifiant);
  if (compte == nullptr) {
    // Only the device is charged: there is no account whose counter should rise.
    donnees.connexion_par_adresse.noterEchec(adresse, maintenant);
    return erreur(401, "Identifiant introuvable sur l'appareil maître.");
  }
  if (!compteActif(*compte)) {
    return erreur(403, "Ce compte collaborateur a été révoqué par le Propriétaire.");
  }
  // Shared by the PIN and password checks, so either mistake counts against both the device and
  // the identifier and can lead to a block on either.
  const auto echec = [&](std::string_view message) {
    donnees.connexion_par_adresse.noterEchec(adresse, maintenant);
    donnees.connexion_par_identifiant.noterEchec(identifiant, maintenant);
    return erreur(401, message);
  };
  // The device proves it holds the fingerprints without sending them: an HMAC over this
  // challenge, which cannot be used twice.
  if (!preuveValide(texteDe(*compte, "pin_hash_hex"), defi, texteDe(corps, "preuve_pin_hex"))) {
    return echec("Code PIN incorrect.");
  }
  const std::string mdpAttendu = texteDe(*compte, "mot_de_passe_hash_hex");
  if (!mdpAttendu.empty() && !preuveValide(mdpAttendu, defi, texteDe(corps, "preuve_mdp_hex"))) {
    return echec("Mot de passe incorrect.");
  }
  const bool premierAcces = vraiDe(*compte, "premier_acces");
  const std::string nouveauSel = texteDe(corps, "nouveau_sel_hex");
  const std::string nouveauPin = texteDe(corps, "nouveau_pin_hash_hex");
  const std::string nouveauMdp = texteDe(corps, "nouveau_mdp_hash_hex");
  // Not counted as a failure, since the proofs were right. The challenge is already used up,
  // though, so the device needs a new one before it sends the complete request.
  if (premierAcces && (nouveauSel.empty() || nouveauPin.empty() || nouveauMdp.empty())) {
    return erreur(400,
                  "Premier accès : vous devez définir votre nouveau mot de passe personnel (6+ "
                  "caractères) et votre nouveau PIN à 6 chiffres.");
  }
  // Drawn before anything is written, so a generator failure leaves the account, the invitation
  // and the session list unchanged.
  const std::optional<std::string> jeton = jetonHexAleatoire();
  if (!jeton) return generateurIndisponible();
  // Only the identifier's counter hears of the success; the device's counter is not told, so
  // logging in to one account does not wipe its failures on others.
  donnees.connexion_par_identifiant.noterSucces(identifiant);

  // The salt and both hashes are replaced together, because hashes only match the salt they were
  // made with. Clearing the flag makes later log-ins ignore the three "nouveau" fields.
  if (premierAcces) {
    (*compte)["sel_hex"] = nouveauSel;
    (*compte)["pin_hash_hex"] = nouveauPin;
    (*compte)["mot_de_passe_hash_hex"] = nouveauMdp;
    (*compte)["premier_acces"] = false;
    donnees.comptes_modifies = true;
  }
  if (const std::string code = texteDe(corps, "code_invite");
      !code.empty() && donnees.invitations.is_array()) {
    // There is no break, so every entry carrying this code is consumed. Entries already
    // "consommee" are skipped and do not raise the modified flag.
    for (json& invitation : donnees.invitations) {
      if (invitation.is_object() && invitation.contains("code") && invitation["code"].is_string() &&
          texteDe(invitation, "code") == code && texteDe(invitation, "statut") != "consommee") {
        invitation["statut"] = "consommee";
        donnees.invitations_modifies = true;
      }
    }
  }
  SessionWifi session;
  session.token = *jeton;
  // Identity and role are copied into the session as they stand at log-in.
  session.compte_id = texteDe(*compte, "id");
  session.identifiant = texteDe(*compte, "identifiant");
  session.nom_complet = texteDe(*compte, "nom_complet");
  session.role = roleOuOperateur(*compte);
  const std::string libelle = texteDe(corps, "device_label");
  session.device_label = libelle.empty() ? "Appareil collaborateur"
                                         : premiersCaracteres(libelle, kLongueurMaxLibelleAppareil);
  session.cree_le_ms = maintenant;
  session.derniere_activite_ms = maintenant;
  // Counted from the same `maintenant` as the creation time, so the session's initial span is
  // exactly kDureeSessionMs.
  session.expire_le_ms = maintenant + kDureeSessionMs;
  donnees.sessions.push_back(session);
  return {repondreJson(200, json{{"ok", true},
                                 {"token", session.token},
                                 {"compte", comptePublic(*compte)},
                                 {"structure", donnees.structure},
                                 {"revision", donnees.revision}}),
          true};
}

// Answers ok whether or not the token matched a session, so a device can repeat a log-out without
// getting an error.
ResultatApi apiLogout(DonneesWifi& donnees, std::string_view jeton) {
  revoquerSessionsParJeton(donnees, jeton);
  return {repondreJson(200, json{{"ok", true}}), true};
}

}  // namespace zobrix
