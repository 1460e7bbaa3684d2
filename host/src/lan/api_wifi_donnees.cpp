// Routes of an open session: the snapshot and the submission of a change.
#include <algorithm>

#include "lan/api_wifi.hpp"
#include "lan/instantane_partiel.hpp"
#include "lan/instantane_wifi.hpp"
#include "lan/session_wifi.hpp"
#include "lan/texte_wifi.hpp"

namespace zobrix {

namespace {

// The `false` flag and null snapshot mark an answer that changed nothing and carries no bulk body.
// In the two `appliquer` functions, the flag is `true` only once a mutation has been recorded.
ResultatApi erreur(int statut, std::string_view message) {
  return {repondreErreur(statut, message), false, nullptr};
}

// Drops whatever tombstones name this record, so that a deletion ends with exactly one and an
// upsert with none. A value that is not an array is first replaced by an empty one, because
// `get_ref` on another type throws.
void retirerTombstones(DonneesWifi& donnees, const std::string& table, const std::string& id) {
  if (!donnees.tombstones.is_array()) donnees.tombstones = json::array();
  auto& liste = donnees.tombstones.get_ref<json::array_t&>();
  // Both fields have to match, since the same id may exist in two tables.
  liste.erase(std::remove_if(liste.begin(), liste.end(),
                             [&](const json& t) {
                               return texteDe(t, "table") == table && texteDe(t, "id") == id;
                             }),
              liste.end());
}

// Linear search through the remembered operations. `noterOperationAppliquee` keeps only the newest
// ones, so a resend older than that window is not recognised here.
bool dejaAppliquee(const DonneesWifi& donnees, const std::string& op_uuid) {
  return std::find(donnees.applied_op_uuids.begin(), donnees.applied_op_uuids.end(), op_uuid) !=
         donnees.applied_op_uuids.end();
}

// Stored version of a record: its `version_enregistrement` when a non-negative integer, else 1.
std::int64_t versionCourante(const json& enregistrement) {
  // A missing, non-integer or negative version counts as 1, while a stored 0 stays 0.
  const auto version = entierDe(enregistrement, "version_enregistrement");
  return version && *version >= 0 ? *version : 1;
}

// Deletes without comparing versions: `base_version` is not read, and an id absent from the table
// still gets a tombstone, a queued mutation and a new revision. The id is checked before the first
// write, so a 400 leaves the data as it was.
ResultatApi appliquerSuppression(DonneesWifi& donnees, const json& corps, const std::string& table,
                                 const std::string& op_uuid, const std::string& utilisateur,
                                 const std::string& auteur, std::int64_t maintenant) {
  const std::string id = texteDe(corps, "id");
  if (id.empty()) return erreur(400, "Identifiant à supprimer manquant.");
  // `find` rather than `operator[]`, so that deleting from an unknown table does not create it.
  if (const auto liste = donnees.tables.find(table); liste != donnees.tables.end()) {
    retirerEnregistrements(*liste, id);
  }
  // The old tombstone goes first: a second deletion under another `op_uuid` then leaves a single
  // entry, with the latest date and author.
  retirerTombstones(donnees, table, id);
  donnees.tombstones.push_back(json{{"table", table},
                                    {"id", id},
                                    {"deleted_at", isoDepuisMs(maintenant)},
                                    {"deleted_by", auteur}});
  noterOperationAppliquee(donnees, op_uuid);
  donnees.mutations.push_back(json{{"op_uuid", op_uuid},
                                   {"type", "delete"},
                                   {"table", table},
                                   {"id", id},
                                   {"utilisateur", utilisateur}});
  // The revision rises before the index is updated, so both entries carry the new number. Going
  // from 41 to 42, the departure and the tombstone are noted at 42, which a device holding 41 has
  // not seen yet.
  ++donnees.revision;
  donnees.revisions.parti(table, id, donnees.revision);
  donnees.revisions.tombstoneModifie(table, id, donnees.revision);
  donnees.tablesModifiees();
  return {repondreJson(200, json{{"ok", true}, {"revision", donnees.revision}}), true};
}

// Inserts the record or replaces the stored one whole. Nothing is merged: a field missing from
// `record` is gone afterwards, except those the server sets itself. The conflict answer returns
// before any write, so the `op_uuid` is not noted and the device can send it again with `force`.
ResultatApi appliquerUpsert(DonneesWifi& donnees, const json& corps, const std::string& table,
                            const std::string& op_uuid, const std::string& utilisateur,
                            std::int64_t maintenant) {
  const auto recu = corps.find("record");
  if (recu == corps.end() || !recu->is_object()) return erreur(400, "Enregistrement manquant.");
  const std::string id = texteDe(*recu, "id");
  if (id.empty()) return erreur(400, "Identifiant d'enregistrement manquant.");

  // `operator[]` adds a null entry for an unknown table, which the next line turns into an empty
  // list.
  json& liste = donnees.tables[table];
  if (liste.is_null()) liste = json::array();
  // The principal only pushes lists; a table of another shape is left as it is.
  if (!liste.is_array()) return erreur(400, "Table du serveur illisible : modification refusée.");

  // This pointer into the list stays valid because nothing is inserted while it is in use;
  // `push_back` below runs only when it is null.
  json* existant = nullptr;
  for (json& candidat : liste) {
    if (candidat.is_object() && texteDe(candidat, "id") == id) {
      existant = &candidat;
      break;
    }
  }
  std::int64_t nouvelleVersion = 1;
  std::string creeLe = isoDepuisMs(maintenant);
  if (existant != nullptr) {
    const std::int64_t courante = versionCourante(*existant);
    const auto versionBase = entierDe(corps, "base_version");
    // A conflict needs a `base_version` lower than the stored version and no `force`. With version
    // 5 stored, base 4 gets the 409 and the current record, while base 5 is accepted. A request
    // without `base_version` overwrites.
    if (versionBase && !vraiDe(corps, "force") && *versionBase < courante) {
      return {repondreJson(
                  409, json{{"ok", false},
                            {"conflit", true},
                            {"erreur", "Conflit de version : cette fiche a été modifiée ailleurs."},
                            {"current", *existant},
                            {"revision", donnees.revision}}),
              false};
    }
    // The maximum keeps the version rising even when the device's base differs: stored 5 with a
    // forced base 3 gives 6, stored 5 with base 7 gives 8.
    nouvelleVersion = std::max(courante, versionBase.value_or(courante)) + 1;
    // The stored creation date survives a replacement; the one in the received record is ignored,
    // for a new record too.
    if (const auto cree = existant->find("cree_le"); cree != existant->end() && cree->is_string()) {
      creeLe = cree->get<std::string>();
    }
  }
  json enregistrement = *recu;
  // These assignments come after the copy so that they override whatever the device sent under the
  // same names.
  enregistrement["version_enregistrement"] = nouvelleVersion;
  enregistrement["op_uuid"] = op_uuid;
  enregistrement["cree_le"] = creeLe;
  enregistrement["modifie_le"] = isoDepuisMs(maintenant);
  enregistrement["est_formation"] = false;
  if (existant != nullptr) {
    *existant = enregistrement;
  } else {
    liste.push_back(enregistrement);
  }
  retirerTombstones(donnees, table, id);
  noterOperationAppliquee(donnees, op_uuid);
  // The queue gets the completed record, with the server's version and dates, not the one
  // received. It is copied here because the answer below moves it away.
  donnees.mutations.push_back(json{{"op_uuid", op_uuid},
                                   {"type", "upsert"},
                                   {"table", table},
                                   {"record", enregistrement},
                                   {"utilisateur", utilisateur}});
  ++donnees.revision;
  // The index has to follow the lists: the record is noted at the new revision and its tombstone
  // entry leaves, as it did above.
  donnees.revisions.modifie(table, id, donnees.revision);
  donnees.revisions.tombstoneRetire(table, id);
  donnees.tablesModifiees();
  return {repondreJson(200, json{{"ok", true},
                                 {"record", std::move(enregistrement)},
                                 {"revision", donnees.revision}}),
          true};
}

}  // namespace

// Gives the shortest answer that brings the device up to date: unchanged, then a delta, then the
// full snapshot. An invalid session stops at 401 before any of them.
ResultatApi apiSnapshot(DonneesWifi& donnees, std::string_view jeton, std::string_view requete,
                        std::int64_t maintenant) {
  const VerificationSession verification = verifierSessionWifi(donnees, jeton, maintenant);
  if (!verification.ok) return erreur(401, verification.erreur);
  // A device that already holds this revision gets three keys instead of every table; one that
  // holds an earlier revision of this process gets what changed since.
  const auto depuis = entierNonSigne(parametreRequete(requete, "depuis"));
  // `depuis` wins when both parameters parse. `revision` alone can earn the unchanged answer but
  // never a delta, as the branch below tests `depuis`.
  const auto connue = depuis ? depuis : entierNonSigne(parametreRequete(requete, "revision"));
  SessionWifi& session = *verification.session;
  // Only a revision this process sent to this session says what the device holds: after a restart
  // the counter can come back to a number a device kept from before, with other content.
  const bool connueDeCeProcessus = connue && session.premiere_revision_complete != 0 &&
                                   *connue >= session.premiere_revision_complete;
  // Say the session's first full snapshot was revision 12. A device announcing 9 gets everything
  // again; one announcing 12 gets the short answer while the server is at 12, and a delta through
  // `depuis` once it is at 15.
  if (connueDeCeProcessus && *connue == donnees.revision) {
    return {
        repondreJson(200, json{{"ok", true}, {"inchange", true}, {"revision", donnees.revision}}),
        false, nullptr};
  }
  if (depuis && connueDeCeProcessus) {
    // When no delta can be built, control falls through to the full snapshot.
    if (auto changements = changementsDepuis(donnees, *depuis)) {
      json reponse = {{"ok", true},
                      {"partiel", true},
                      {"revision", donnees.revision},
                      {"structure", donnees.structure},
                      {"compte", comptePublic(*verification.compte)}};
      reponse.update(*changements);
      return {repondreJson(200, reponse), false, nullptr};
    }
  }
  // The tables are serialised once per change, not once per device poll.
  if (!donnees.corps_instantane) {
    // The answer takes its own share of this body, so a later mutation that resets the cached
    // pointer does not destroy what is still being sent.
    donnees.corps_instantane =
        std::make_shared<CorpsInstantane>(donnees.tables, donnees.tombstones);
  }
  // Set once per session: later full snapshots must not raise this bound, or revisions already
  // sent would stop counting as known.
  if (session.premiere_revision_complete == 0)
    session.premiere_revision_complete = donnees.revision;
  // The text built here has no closing brace: it is only the head of the object, and `instantane`
  // carries the rest.
  ResultatApi resultat;
  // ASCII like the bulk, so that the whole answer is.
  resultat.reponse.corps = "{\"ok\":true,\"revision\":" + std::to_string(donnees.revision) +
                           ",\"structure\":" + jsonCompactAscii(donnees.structure) +
                           ",\"compte\":" + jsonCompactAscii(comptePublic(*verification.compte));
  resultat.instantane = donnees.corps_instantane;
  return resultat;
}

// Checks run in a fixed order: session, role, parameters, repeat, then type. The role is read from
// the account on each call rather than from the session, so a changed role applies to the next
// request.
ResultatApi apiMutate(DonneesWifi& donnees, std::string_view jeton, const json& corps,
                      std::int64_t maintenant) {
  const VerificationSession verification = verifierSessionWifi(donnees, jeton, maintenant);
  if (!verification.ok) return erreur(401, verification.erreur);
  const json& compte = *verification.compte;
  const std::string roleCompte = texteDe(compte, "role");
  // An account without a role gets read-only rights.
  const std::string role = roleCompte.empty() ? "lecteur" : roleCompte;
  const std::string type = texteDe(corps, "type");
  if (role == "lecteur") return erreur(403, "Rôle Lecteur : accès strictement en lecture seule.");
  if (type == "delete" && role == "operateur") {
    return erreur(403, "Rôle Opérateur : suppression réservée au Gestionnaire ou au Propriétaire.");
  }
  const std::string table = texteDe(corps, "table");
  const std::string op_uuid = texteDe(corps, "op_uuid");
  if (table.empty() || op_uuid.empty()) {
    return erreur(400, "Paramètres de mutation incomplets (table/op_uuid).");
  }
  // A device that lost the first answer can resend safely: it gets a 200 and nothing is applied
  // twice. The revision returned is the current one, not that of the first application.
  if (dejaAppliquee(donnees, op_uuid)) {
    return {
        repondreJson(200, json{{"ok", true}, {"idempotent", true}, {"revision", donnees.revision}}),
        false};
  }
  if (type != "upsert" && type != "delete") return erreur(400, "Type de mutation inconnu.");
  const std::string identifiant = texteDe(compte, "identifiant");
  // The fallback name goes only into the queued mutation; a tombstone's `deleted_by` receives the
  // identifier as it is, even empty.
  const std::string utilisateur = identifiant.empty() ? "collab" : identifiant;
  // Indexing a JSON value of another type by name would throw, so the container is put in shape
  // before either branch uses it.
  if (!donnees.tables.is_object()) donnees.tables = json::object();
  if (type == "delete") {
    return appliquerSuppression(donnees, corps, table, op_uuid, utilisateur, identifiant,
                                maintenant);
  }
  return appliquerUpsert(donnees, corps, table, op_uuid, utilisateur, maintenant);
}

}  // namespace zobrix
