/*
 * Merges what the principal pushes with changes the server accepted itself, and hands those back
 * in numbered batches. `appliquerInstantane` replaces the sections a push carries, lays the queued
 * changes over the new tables, then notes the differences under the next revision.
 * `tirerMutations` delivers the queue but drops entries only when a later call acknowledges that
 * batch, so a lost answer is delivered again. Nothing here takes a lock: the caller must keep
 * other threads away from `donnees`.
 */
#include "lan/instantane_wifi.hpp"

#include <algorithm>
#include <optional>
#include <utility>

namespace zobrix {

namespace {

// Only a text `id` can match: a record holding the number 5 is not the record "5", and an element
// that is not an object is passed over.
bool memeId(const json& enregistrement, const std::string& id) {
  if (!enregistrement.is_object()) return false;
  const auto trouve = enregistrement.find("id");
  return trouve != enregistrement.end() && trouve->is_string() &&
         trouve->get_ref<const std::string&>() == id;
}

}  // namespace

void retirerEnregistrements(json& liste, const std::string& id) {
  if (!liste.is_array()) return;
  auto& elements = liste.get_ref<json::array_t&>();
  elements.erase(std::remove_if(elements.begin(), elements.end(),
                                [&](const json& e) { return memeId(e, id); }),
                 elements.end());
}

// Replaces in place and stops at the first match, so the order is kept: with a and b held, a new b
// overwrites the second entry and c becomes the third. A value that is not a list is left
// untouched.
void remplacerOuAjouter(json& liste, const json& enregistrement) {
  if (!liste.is_array()) return;
  const std::string id = texteDe(enregistrement, "id");
  for (json& existant : liste) {
    if (memeId(existant, id)) {
      existant = enregistrement;
      return;
    }
  }
  liste.push_back(enregistrement);
}

void reappliquerMutationsEnAttente(DonneesWifi& donnees) {
  if (!donnees.tables.is_object()) donnees.tables = json::object();
  // Order decides the result: an upsert then a delete of one record leaves it absent, while the
  // reverse leaves it present. Entries lacking a table name or a usable record are skipped.
  for (const json& mutation : donnees.mutations) {
    const std::string type = texteDe(mutation, "type");
    const std::string table = texteDe(mutation, "table");
    if (table.empty()) continue;
    if (type == "upsert") {
      const auto record = mutation.find("record");
      if (record == mutation.end() || !record->is_object()) continue;
      // Indexing creates a missing table as null; it must become a list first, or
      // `remplacerOuAjouter` would ignore the record. The delete branch uses `find`, so it creates
      // no table.
      json& liste = donnees.tables[table];
      if (liste.is_null()) liste = json::array();
      remplacerOuAjouter(liste, *record);
    } else if (type == "delete") {
      const auto trouve = donnees.tables.find(table);
      if (trouve != donnees.tables.end()) retirerEnregistrements(*trouve, texteDe(mutation, "id"));
    }
  }
  donnees.tablesModifiees();
}

void appliquerOrganisationEtListes(DonneesWifi& donnees, const json& instantane) {
  if (const auto s = instantane.find("structure"); s != instantane.end() && s->is_object()) {
    donnees.structure = *s;
  }
  // While the server holds account changes the principal has not pulled (fingerprints chosen
  // at a first access), its older copy must not overwrite them.
  if (const auto c = instantane.find("comptes");
      c != instantane.end() && c->is_array() && !donnees.comptes_modifies) {
    donnees.comptes = *c;
    // Runs once the new accounts are in place, since the lookup goes through `donnees`. It only
    // ever revokes: an account made active again by a later push does not revive its old sessions.
    for (SessionWifi& session : donnees.sessions) {
      const json* compte = trouverCompteParId(donnees, session.compte_id);
      if (compte == nullptr || !compteActif(*compte)) session.revoquee = true;
    }
  }
  if (const auto i = instantane.find("invitations");
      i != instantane.end() && i->is_array() && !donnees.invitations_modifies) {
    donnees.invitations = *i;
  }
}

void appliquerInstantane(DonneesWifi& donnees, const json& instantane) {
  // Fixed before the work so the marks carry the number that becomes current at the end: with 41
  // held, changes are marked 42. It rises even when the push is not an object.
  const std::uint64_t nouvelle = donnees.revision + 1;
  if (instantane.is_object()) {
    for (const auto& [cle, champ] :
         {std::pair{"app_nom", &donnees.app_nom}, std::pair{"app_version", &donnees.app_version},
          std::pair{"identifiant_paquet", &donnees.identifiant_paquet}}) {
      const auto trouve = instantane.find(cle);
      if (trouve != instantane.end() && trouve->is_string()) *champ = trouve->get<std::string>();
    }
    appliquerOrganisationEtListes(donnees, instantane);
    // What was held, to mark only the records whose content this push changes.
    std::optional<json> tablesAvant;
    std::optional<json> tombstonesAvant;
    if (const auto t = instantane.find("tables"); t != instantane.end() && t->is_object()) {
      tablesAvant = std::exchange(donnees.tables, *t);
      // Must come before the comparison below, so that the old tables are compared with what will
      // be served and not with the principal's bare copy.
      reappliquerMutationsEnAttente(donnees);
    }
    if (const auto t = instantane.find("tombstones"); t != instantane.end() && t->is_array()) {
      tombstonesAvant = std::exchange(donnees.tombstones, *t);
    }
    // A section the push did not carry is given as null on both sides, so it shows no difference.
    const json rien;
    noterInstantaneComplet(donnees.revisions, tablesAvant ? *tablesAvant : rien,
                           tablesAvant ? donnees.tables : rien,
                           tombstonesAvant ? *tombstonesAvant : rien,
                           tombstonesAvant ? donnees.tombstones : rien, nouvelle);
    donnees.tablesModifiees();
  }
  donnees.revision = nouvelle;
  // Set only while empty, so later snapshots do not move it.
  if (!donnees.revisions.base_partielle) donnees.revisions.base_partielle = nouvelle;
}

json tirerMutations(DonneesWifi& donnees, std::int64_t acquitter, std::int64_t maintenant,
                    bool& acquitte) {
  acquitte = false;
  // Zero or an older batch number drops nothing, and the whole queue is sent again.
  if (acquitter > 0 && acquitter == donnees.lot_livre) {
    auto& file = donnees.mutations.get_ref<json::array_t&>();
    // Only the front of the queue was delivered: with 3 sent and 2 added since, the first 3 go and
    // 2 remain. This relies on new changes being added at the end.
    const std::size_t confirmees = std::min(donnees.mutations_livrees, file.size());
    file.erase(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(confirmees));
    // A flag raised again after that answer stays: the newer change has not been delivered.
    if (donnees.comptes_livres && *donnees.comptes_livres == donnees.comptes) {
      donnees.comptes_modifies = false;
    }
    if (donnees.invitations_livrees && *donnees.invitations_livrees == donnees.invitations) {
      donnees.invitations_modifies = false;
    }
    acquitte = confirmees > 0 || donnees.comptes_livres || donnees.invitations_livrees;
  }
  // Each call opens a new batch, even with nothing to send, and the previous number stops being
  // valid: after 7 then 8, acknowledging 7 has no effect.
  donnees.lot_livre = ++donnees.dernier_lot;
  donnees.mutations_livrees = donnees.mutations.size();
  // Keeps the list as sent, to be compared by value at the acknowledgement. Null means unchanged,
  // so an empty list still tells the principal that no account is left.
  donnees.comptes_livres =
      donnees.comptes_modifies ? std::optional<json>(donnees.comptes) : std::nullopt;
  donnees.invitations_livrees =
      donnees.invitations_modifies ? std::optional<json>(donnees.invitations) : std::nullopt;

  json resultat = json::object();
  resultat["mutations"] = donnees.mutations;
  resultat["comptes_maj"] = donnees.comptes_livres.value_or(json(nullptr));
  resultat["invitations_maj"] = donnees.invitations_livrees.value_or(json(nullptr));
  json sessions = json::array();
  for (const SessionWifi& session : sessionsActives(donnees, maintenant)) {
    sessions.push_back(versJson(session));
  }
  resultat["sessions"] = std::move(sessions);
  resultat["revision"] = donnees.revision;
  resultat["lot"] = donnees.lot_livre;
  return resultat;
}

}  // namespace zobrix
