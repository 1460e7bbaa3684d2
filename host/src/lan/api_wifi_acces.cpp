// Routes that need no session: info, salt, join, log-in; and log-out.
#include "lan/api_wifi.hpp"
#include "lan/session_wifi.hpp"
#include "lan/texte_wifi.hpp"
#include "systeme/alea.hpp"
#include "systeme/secrets.hpp"

namespace zobrix {

namespace {

ResultatApi erreur(int statut, std::string_view message) {
  return {repondreErreur(statut, message), false};
}

std::string roleOuOperateur(const json& compte) {
  const std::string role = texteDe(compte, "role");
  return role.empty() ? "operateur" : role;
}

bool aMotDePasse(const json& compte) { return !texteDe(compte, "mot_de_passe_hash_hex").empty(); }

}  // namespace

ResultatApi apiInfo(const DonneesWifi& donnees) {
  const std::string nom = texteDe(donnees.structure, "nomOrganisme");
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

ResultatApi apiSalt(DonneesWifi& donnees, std::string_view requete) {
  const std::string identifiant =
      minusculesTexte(rognerTexte(parametreRequete(requete, "identifiant")));
  const json* compte = trouverCompteParIdentifiant(donnees, identifiant);
  if (compte == nullptr) {
    return erreur(404, "Identifiant collaborateur introuvable sur l'appareil maître.");
  }
  if (!compteActif(*compte)) return erreur(403, "Ce compte a été révoqué par le Propriétaire.");
  return {repondreJson(200, json{{"ok", true},
                                 {"sel_hex", texteDe(*compte, "sel_hex")},
                                 {"a_mot_de_passe", aMotDePasse(*compte)},
                                 {"premier_acces", vraiDe(*compte, "premier_acces")}}),
          false};
}

ResultatApi apiRejoindre(DonneesWifi& donnees, const json& corps, std::int64_t maintenant) {
  const std::string code = rognerTexte(texteDe(corps, "code"));
  json* invitation = nullptr;
  if (donnees.invitations.is_array()) {
    for (json& candidate : donnees.invitations) {
      if (candidate.is_object() && candidate.contains("code") && candidate["code"].is_string() &&
          texteDe(candidate, "code") == code) {
        invitation = &candidate;
        break;
      }
    }
  }
  if (invitation == nullptr) {
    return erreur(404, "Code d'invitation introuvable sur l'appareil maître.");
  }
  const std::string statut = texteDe(*invitation, "statut");
  if (statut == "consommee") return erreur(400, "Cette invitation a déjà été utilisée.");
  if (statut == "annulee") return erreur(400, "Cette invitation a été annulée.");
  const auto expiration = entierDe(*invitation, "expire_le_ms");
  if (expiration && *expiration > 0 && *expiration < maintenant) {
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
  (*invitation)["statut"] = "reservee";
  donnees.invitations_modifies = true;
  return {repondreJson(200, json{{"ok", true},
                                 {"identifiant", texteDe(*compte, "identifiant")},
                                 {"nom_complet", texteDe(*compte, "nom_complet")},
                                 {"role", roleOuOperateur(*compte)},
                                 {"premier_acces", vraiDe(*compte, "premier_acces")},
                                 {"a_mot_de_passe", aMotDePasse(*compte)},
                                 {"sel_hex", texteDe(*compte, "sel_hex")}}),
          true};
}

ResultatApi apiLogin(DonneesWifi& donnees, const json& corps, std::int64_t maintenant) {
  const std::string identifiant = minusculesTexte(rognerTexte(texteDe(corps, "identifiant")));
  json* compte = trouverCompteParIdentifiant(donnees, identifiant);
  if (compte == nullptr) return erreur(401, "Identifiant introuvable sur l'appareil maître.");
  if (!compteActif(*compte)) {
    return erreur(403, "Ce compte collaborateur a été révoqué par le Propriétaire.");
  }
  // Refused while blocked, even with the right PIN: otherwise the block would tell nothing.
  if (const auto attente = donnees.limitation.attenteRestanteMs(identifiant, maintenant);
      attente > 0) {
    return erreur(401, messageBlocage(attente));
  }
  const std::string pinAttendu = texteDe(*compte, "pin_hash_hex");
  if (pinAttendu.empty() || !egauxTempsConstant(texteDe(corps, "pin_hash_hex"), pinAttendu)) {
    donnees.limitation.noterEchec(identifiant, maintenant);
    return erreur(401, "Code PIN incorrect.");
  }
  const std::string mdpAttendu = texteDe(*compte, "mot_de_passe_hash_hex");
  if (!mdpAttendu.empty() &&
      !egauxTempsConstant(texteDe(corps, "mot_de_passe_hash_hex"), mdpAttendu)) {
    donnees.limitation.noterEchec(identifiant, maintenant);
    return erreur(401, "Mot de passe incorrect.");
  }
  const bool premierAcces = vraiDe(*compte, "premier_acces");
  const std::string nouveauSel = texteDe(corps, "nouveau_sel_hex");
  const std::string nouveauPin = texteDe(corps, "nouveau_pin_hash_hex");
  const std::string nouveauMdp = texteDe(corps, "nouveau_mdp_hash_hex");
  if (premierAcces && (nouveauSel.empty() || nouveauPin.empty() || nouveauMdp.empty())) {
    return erreur(400,
                  "Premier accès : vous devez définir votre nouveau mot de passe personnel (6+ "
                  "caractères) et votre nouveau PIN à 6 chiffres.");
  }
  const std::optional<std::string> jeton = jetonHexAleatoire();
  if (!jeton) return erreur(500, "Générateur aléatoire du système indisponible.");
  donnees.limitation.noterSucces(identifiant);

  if (premierAcces) {
    (*compte)["sel_hex"] = nouveauSel;
    (*compte)["pin_hash_hex"] = nouveauPin;
    (*compte)["mot_de_passe_hash_hex"] = nouveauMdp;
    (*compte)["premier_acces"] = false;
    donnees.comptes_modifies = true;
  }
  if (const std::string code = texteDe(corps, "code_invite");
      !code.empty() && donnees.invitations.is_array()) {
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
  session.compte_id = texteDe(*compte, "id");
  session.identifiant = texteDe(*compte, "identifiant");
  session.nom_complet = texteDe(*compte, "nom_complet");
  session.role = roleOuOperateur(*compte);
  const std::string libelle = texteDe(corps, "device_label");
  session.device_label = libelle.empty() ? "Appareil collaborateur"
                                         : premiersCaracteres(libelle, kLongueurMaxLibelleAppareil);
  session.cree_le_ms = maintenant;
  session.derniere_activite_ms = maintenant;
  session.expire_le_ms = maintenant + kDureeSessionMs;
  donnees.sessions.push_back(session);
  return {repondreJson(200, json{{"ok", true},
                                 {"token", session.token},
                                 {"compte", comptePublic(*compte)},
                                 {"structure", donnees.structure},
                                 {"revision", donnees.revision}}),
          true};
}

ResultatApi apiLogout(DonneesWifi& donnees, std::string_view jeton) {
  revoquerSessionsParJeton(donnees, jeton);
  return {repondreJson(200, json{{"ok", true}}), true};
}

}  // namespace zobrix
