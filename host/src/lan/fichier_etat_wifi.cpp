/*
 * Turns the part of the shared data that must outlive the process into one JSON text, writes it,
 * and merges it back at start. Writing is split in two so that the text can be built under the
 * server's lock and the disk reached without it. Reading replaces the sessions and the applied
 * operations, but only raises the counters and lets queue, accounts and invitations already
 * changed in memory win over the file.
 */
#include "lan/fichier_etat_wifi.hpp"

#include <fstream>
#include <iterator>
#include <system_error>

#include "commandes/nom_fichier.hpp"
#include "lan/instantane_wifi.hpp"
#include "systeme/dossiers.hpp"
#include "systeme/ecriture_fichier.hpp"

namespace zobrix {

std::filesystem::path cheminFichierEtatWifi(const std::filesystem::path& base,
                                            const std::string& identifiant_paquet) {
  return dossierApplication(base, nettoyerNomFichier(identifiant_paquet, "com.zobrix.app")) /
         "wifi_state.json";
}

std::string texteEtatWifi(const DonneesWifi& donnees) {
  json sessions = json::array();
  for (const SessionWifi& session : donnees.sessions) sessions.push_back(versJson(session));
  json operations = json::array();
  for (const std::string& op : donnees.applied_op_uuids) operations.push_back(op);
  return jsonCompact(
      json{{"sessions", std::move(sessions)},
           {"applied_op_uuids", std::move(operations)},
           {"revision", donnees.revision},
           {"mutations", donnees.mutations},
           {"comptes_maj", donnees.comptes_modifies ? donnees.comptes : json(nullptr)},
           {"invitations_maj", donnees.invitations_modifies ? donnees.invitations : json(nullptr)},
           {"secret_sel_hex", donnees.secret_sel},
           {"dernier_lot", donnees.dernier_lot}});
}

Resultat ecrireEtatWifi(const std::filesystem::path& fichier, std::string_view texte) {
  std::error_code erreur;
  // Folders that already exist are not an error, so this runs before each write.
  std::filesystem::create_directories(fichier.parent_path(), erreur);
  if (erreur) return Resultat::echec(kPrefixeErreurEtatWifi + erreur.message());
  // Owner-only: the file holds the session tokens of the team's devices.
  const Resultat ecriture = remplacerFichier(fichier, texte, DroitsFichier::Proprietaire);
  if (!ecriture.ok) return Resultat::echec(kPrefixeErreurEtatWifi + ecriture.erreur);
  return Resultat::succes();
}

// Each field is tested on its own, so one of the wrong type does not stop the others from being
// read.
void lireEtatWifi(DonneesWifi& donnees, const std::filesystem::path& fichier,
                  std::int64_t maintenant) {
  std::ifstream flux(fichier, std::ios::binary);
  if (!flux) return;
  const std::string texte{std::istreambuf_iterator<char>(flux), std::istreambuf_iterator<char>()};
  const json etat = json::parse(texte, nullptr, /*allow_exceptions=*/false);
  if (!etat.is_object()) return;

  // Cleared as soon as the file parses as an object, so a file without this list leaves no
  // session.
  donnees.sessions.clear();
  if (const auto s = etat.find("sessions"); s != etat.end() && s->is_array()) {
    for (const json& valeur : *s) {
      auto session = sessionDepuisJson(valeur);
      // A session that expires exactly at `maintenant` is dropped too.
      if (session && !session->revoquee && session->expire_le_ms > maintenant) {
        donnees.sessions.push_back(std::move(*session));
      }
    }
  }
  donnees.applied_op_uuids.clear();
  if (const auto ops = etat.find("applied_op_uuids"); ops != etat.end() && ops->is_array()) {
    for (const json& op : *ops) {
      if (op.is_string()) noterOperationAppliquee(donnees, op.get<std::string>());
    }
  }
  // Only ever raised: with 7 in memory and 5 in the file, 7 stays, so batch numbers do not go
  // backwards.
  if (const auto lot = entierDe(etat, "dernier_lot"); lot && *lot > donnees.dernier_lot) {
    donnees.dernier_lot = *lot;
  }
  if (const std::string secret = texteDe(etat, "secret_sel_hex"); !secret.empty()) {
    donnees.secret_sel = secret;
  }
  // The sign is tested before the cast: -1 would become the largest unsigned value and win the
  // comparison.
  if (const auto revision = entierDe(etat, "revision"); revision && *revision > 0) {
    donnees.revision = std::max(donnees.revision, static_cast<std::uint64_t>(*revision));
  }
  // Changes accepted before the host stopped, never pulled: back in the queue and the tables.
  if (const auto file = etat.find("mutations");
      file != etat.end() && file->is_array() && !file->empty() && donnees.mutations.empty()) {
    // Reached only with an empty queue in memory, so no change accepted by this process is
    // overwritten.
    donnees.mutations = *file;
    reappliquerMutationsEnAttente(donnees);
  }
  // Accounts and invitations changed on this server (credentials chosen at a first access,
  // consumed codes) that the principal has not pulled: they outrank its snapshot again, unless
  // this process already holds newer changes of its own.
  if (const auto comptes = etat.find("comptes_maj");
      comptes != etat.end() && comptes->is_array() && !donnees.comptes_modifies) {
    donnees.comptes = *comptes;
    // Without the flag the next texteEtatWifi would write null and the restored list would be lost
    // at the following start.
    donnees.comptes_modifies = true;
  }
  if (const auto invitations = etat.find("invitations_maj");
      invitations != etat.end() && invitations->is_array() && !donnees.invitations_modifies) {
    donnees.invitations = *invitations;
    donnees.invitations_modifies = true;
  }
}

}  // namespace zobrix
