/*
 * Applies a push of changed records only, and builds from the tracked revisions the delta that a
 * device at an older revision needs. A push must first pass defautChangementsPartiels, because the
 * code that applies it relies on each record having an id. Applying gives the whole push one new
 * revision and stamps it on what really differs, comparing each touched record before and after.
 * changementsDepuis later reads these stamps, and answers nothing when a delta is impossible or
 * not worth its cost.
 */
#include "lan/instantane_partiel.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#include "lan/instantane_wifi.hpp"

namespace zobrix {

namespace {

// Beyond this many changed records (and half of what is held), one shared, compressed full
// answer costs the server and the device less than a delta built for each device.
constexpr std::size_t kChangementsMaxDelta = 2000;

bool texteNonVide(const json& objet, const char* cle) {
  const auto v = objet.find(cle);
  return v != objet.end() && v->is_string() && !v->get_ref<const std::string&>().empty();
}

// An empty result means no defect; an absent or null list is accepted.
std::string defautListeDesignations(const json& changements, const char* cle) {
  const auto liste = changements.find(cle);
  if (liste == changements.end() || liste->is_null()) return {};
  const std::string nom = std::string("« ") + cle + " »";
  if (!liste->is_array()) return nom + " doit être une liste.";
  for (const json& entree : *liste) {
    if (!entree.is_object() || !texteNonVide(entree, "table") || !texteNonVide(entree, "id")) {
      return nom + " : chaque entrée doit porter une table et un id.";
    }
  }
  return {};
}

using Cle = std::pair<std::string, std::string>;  // table, id

// Position of each record of a list by id.
std::unordered_map<std::string, std::size_t> positions(const json& liste) {
  std::unordered_map<std::string, std::size_t> index;
  index.reserve(liste.size());
  for (std::size_t i = 0; i < liste.size(); ++i) {
    // Records without an id are left out, and when an id occurs twice the first position is kept.
    if (const std::string* id = idEnregistrement(liste[i])) index.emplace(*id, i);
  }
  return index;
}

// Applies the records and removals of one table; returns each touched id with its content before.
void appliquerTable(json& liste, const json* enregistrements, const std::set<std::string>& retires,
                    std::map<std::string, std::optional<json>>& avant) {
  if (!liste.is_array()) liste = json::array();
  auto index = positions(liste);
  const auto noterAvant = [&](const std::string& id) {
    // Only the first content is kept, so an id that comes twice in one push is still compared with
    // what was held before it. An empty optional means the record was not held.
    if (avant.contains(id)) return;
    const auto p = index.find(id);
    avant.emplace(id, p == index.end() ? std::nullopt : std::optional<json>(liste[p->second]));
  };
  std::set<std::string> ecrits;
  if (enregistrements != nullptr) {
    for (const json& enregistrement : *enregistrements) {
      // Dereferenced without a test: defautChangementsPartiels has refused records without an id.
      const std::string& id = *idEnregistrement(enregistrement);
      noterAvant(id);
      ecrits.insert(id);
      if (const auto p = index.find(id); p != index.end()) {
        // Replaced in place, so the positions in the index stay right.
        liste[p->second] = enregistrement;
      } else {
        // Indexed before the append, while the size is still the position the record will take.
        index.emplace(id, liste.size());
        liste.push_back(enregistrement);
      }
    }
  }
  std::set<std::string> aRetirer;
  for (const std::string& id : retires) {
    noterAvant(id);
    if (!ecrits.contains(id)) aRetirer.insert(id);  // written in the same push: it stays
  }
  if (aRetirer.empty()) return;
  // Removals come last and in one pass, because they shift positions and make the index stale.
  auto& elements = liste.get_ref<json::array_t&>();
  std::erase_if(elements, [&](const json& e) {
    const std::string* id = idEnregistrement(e);
    return id != nullptr && aRetirer.contains(*id);
  });
}

// `recus` must be an array of entries that each name a table and an id.
void appliquerTombstones(DonneesWifi& donnees, const json& recus, std::uint64_t revision) {
  if (!donnees.tombstones.is_array()) donnees.tombstones = json::array();
  std::map<Cle, std::size_t> index;
  for (std::size_t i = 0; i < donnees.tombstones.size(); ++i) {
    const json& t = donnees.tombstones[i];
    index.emplace(Cle{texteDe(t, "table"), texteDe(t, "id")}, i);
  }
  for (const json& t : recus) {
    const Cle cle{texteDe(t, "table"), texteDe(t, "id")};
    if (const auto p = index.find(cle); p != index.end()) {
      // The same deletion sent again keeps its old revision, so devices that already have it do
      // not receive it a second time. If its revision is unknown, it gets one below.
      if (donnees.tombstones[p->second] == t &&
          donnees.revisions.revisionTombstone(cle.first, cle.second)) {
        continue;
      }
      donnees.tombstones[p->second] = t;
    } else {
      index.emplace(cle, donnees.tombstones.size());
      donnees.tombstones.push_back(t);
    }
    donnees.revisions.tombstoneModifie(cle.first, cle.second, revision);
  }
}

// Removes the deletion records of records that are held again.
void retirerTombstonesDe(DonneesWifi& donnees, const std::set<Cle>& presents) {
  if (presents.empty() || !donnees.tombstones.is_array()) return;
  auto& liste = donnees.tombstones.get_ref<json::array_t&>();
  std::erase_if(liste, [&](const json& t) {
    const Cle cle{texteDe(t, "table"), texteDe(t, "id")};
    // A record that is back must not stay listed as deleted; its tracked revision goes with the
    // entry.
    if (!presents.contains(cle)) return false;
    donnees.revisions.tombstoneRetire(cle.first, cle.second);
    return true;
  });
}

}  // namespace

// Returns the text that completes the caller's error message, or an empty string when the push can
// be applied. Null parts pass and keys not tested here are ignored.
std::string defautChangementsPartiels(const json& changements) {
  if (!changements.is_object()) return "un objet est attendu.";
  if (const auto tables = changements.find("tables");
      tables != changements.end() && !tables->is_null()) {
    if (!tables->is_object()) return "« tables » doit être un objet.";
    for (auto t = tables->begin(); t != tables->end(); ++t) {
      if (!t->is_array()) return "la table « " + t.key() + " » doit être une liste.";
      for (const json& enregistrement : *t) {
        const std::string* id = idEnregistrement(enregistrement);
        if (id == nullptr || id->empty()) {
          return "un enregistrement de la table « " + t.key() + " » n'a pas d'id.";
        }
      }
    }
  }
  for (const char* cle : {"supprimes", "tombstones"}) {
    if (std::string defaut = defautListeDesignations(changements, cle); !defaut.empty()) {
      return defaut;
    }
  }
  if (const auto s = changements.find("structure");
      s != changements.end() && !s->is_null() && !s->is_object()) {
    return "« structure » doit être un objet.";
  }
  for (const char* cle : {"comptes", "invitations"}) {
    if (const auto l = changements.find(cle);
        l != changements.end() && !l->is_null() && !l->is_array()) {
      return std::string("« ") + cle + " » doit être une liste.";
    }
  }
  return {};
}

// Works in this order: apply records and removals while noting the old contents, lay the queued
// device changes back on top, compare old with new to stamp revisions, then settle the deletion
// records. The comparison has to follow the queue, or it would judge contents that are about to be
// replaced.
void appliquerInstantanePartiel(DonneesWifi& donnees, const json& changements) {
  // Used for all stamps below but stored only at the end, so the whole push counts as one
  // revision.
  const std::uint64_t revision = donnees.revision + 1;
  appliquerOrganisationEtListes(donnees, changements);
  if (!donnees.tables.is_object()) donnees.tables = json::object();

  const json vide = json::object();
  const auto tables = changements.find("tables");
  // Bound to `vide` when the push has no tables, so the loops below need no special case.
  const json& recues = tables != changements.end() && tables->is_object() ? *tables : vide;
  std::map<std::string, std::set<std::string>> retires;
  if (const auto s = changements.find("supprimes"); s != changements.end() && s->is_array()) {
    for (const json& d : *s) retires[texteDe(d, "table")].insert(texteDe(d, "id"));
  }
  std::set<std::string> nomsTables;
  // A table may occur in the records, in the removals or in both; the set makes sure it is handled
  // once.
  for (auto t = recues.begin(); t != recues.end(); ++t) nomsTables.insert(t.key());
  for (const auto& [nom, _] : retires) nomsTables.insert(nom);

  std::map<std::string, std::map<std::string, std::optional<json>>> avant;
  const std::set<std::string> aucun;
  for (const std::string& nom : nomsTables) {
    const auto t = recues.find(nom);
    if (t == recues.end() && !donnees.tables.contains(nom)) continue;  // nothing to remove
    const auto r = retires.find(nom);
    // avant[nom] creates an entry even if the table's list is empty, which is enough to trigger
    // tablesModifiees below.
    appliquerTable(donnees.tables[nom], t != recues.end() ? &*t : nullptr,
                   r != retires.end() ? r->second : aucun, avant[nom]);
  }
  // A device's accepted change not yet pulled still outranks the principal's older copy.
  for (const json& mutation : donnees.mutations) {
    const std::string table = texteDe(mutation, "table");
    const auto touches = avant.find(table);
    // Tables this push did not touch still hold the device's change.
    if (touches == avant.end()) continue;
    const std::string type = texteDe(mutation, "type");
    json& liste = donnees.tables[table];
    // Likewise within a table: only ids this push touched need the change laid over them again.
    if (type == "upsert") {
      const auto record = mutation.find("record");
      if (record != mutation.end() && record->is_object() &&
          touches->second.contains(texteDe(*record, "id"))) {
        remplacerOuAjouter(liste, *record);
      }
    } else if (type == "delete" && touches->second.contains(texteDe(mutation, "id"))) {
      retirerEnregistrements(liste, texteDe(mutation, "id"));
    }
  }

  std::set<Cle> presents;
  for (const auto& [nom, ids] : avant) {
    const json& liste = donnees.tables[nom];
    const auto index = positions(liste);
    for (const auto& [id, ancien] : ids) {
      const auto p = index.find(id);
      if (p == index.end()) {
        // Only a record that was held can leave; a removal of an unknown id leaves no trace.
        if (ancien) donnees.revisions.parti(nom, id, revision);
        continue;
      }
      presents.emplace(nom, id);
      const json& actuel = liste[p->second];
      // If the push brings an old copy and the queue puts the device's version back, old and new
      // are equal and the revision stays. A record with no known revision is stamped anyway,
      // otherwise changementsDepuis would send it in each delta that looks at its table.
      if (!ancien || *ancien != actuel || !donnees.revisions.revisionDe(nom, id)) {
        donnees.revisions.modifie(nom, id, revision);
      }
    }
  }
  // Before the push's own tombstones, so that it removes earlier entries and not those that arrive
  // now.
  retirerTombstonesDe(donnees, presents);
  const auto tombstones = changements.find("tombstones");
  if (tombstones != changements.end() && tombstones->is_array()) {
    appliquerTombstones(donnees, *tombstones, revision);
  }
  if (!avant.empty() || (tombstones != changements.end() && tombstones->is_array())) {
    donnees.tablesModifiees();
  }
  // Stored last, once the records carry its stamp.
  donnees.revision = revision;
}

// Stamps the records named by the queue according to what the tables hold now, not to the type of
// change: present counts as modified, absent as gone.
void noterMutationsEnAttente(DonneesWifi& donnees, std::uint64_t revision) {
  if (!donnees.tables.is_object()) return;
  for (const json& mutation : donnees.mutations) {
    const std::string table = texteDe(mutation, "table");
    std::string id = texteDe(mutation, "id");
    if (texteDe(mutation, "type") == "upsert") {
      const auto record = mutation.find("record");
      // An upsert carries its id inside the record, a delete beside its type.
      id = record != mutation.end() ? texteDe(*record, "id") : std::string{};
    }
    // Without both names there is nothing to track.
    if (table.empty() || id.empty()) continue;
    bool present = false;
    if (const auto liste = donnees.tables.find(table);
        liste != donnees.tables.end() && liste->is_array()) {
      present = std::any_of(liste->begin(), liste->end(), [&](const json& e) {
        const std::string* i = idEnregistrement(e);
        return i != nullptr && *i == id;
      });
    }
    if (present) {
      donnees.revisions.modifie(table, id, revision);
    } else {
      donnees.revisions.parti(table, id, revision);
    }
  }
}

// An empty result means that no delta can be given and the full snapshot has to serve.
std::optional<json> changementsDepuis(const DonneesWifi& donnees, std::uint64_t depuis) {
  const auto base = donnees.revisions.base_partielle;
  // With base 40 and revision 45, 40 to 44 can get a delta; 39 is older than the tracking, and 45
  // has nothing to catch up on.
  if (!base || depuis < *base || depuis >= donnees.revision) return std::nullopt;
  json tables = json::object();
  std::size_t changes = 0;
  std::size_t tenus = 0;
  if (donnees.tables.is_object()) {
    for (auto t = donnees.tables.begin(); t != donnees.tables.end(); ++t) {
      if (!t->is_array()) continue;
      // Counted before unchanged tables are skipped, because the limit below compares with all the
      // records held.
      tenus += t->size();
      // Spares the walk through a table whose last change the device already has.
      if (donnees.revisions.derniereModification(t.key()) <= depuis) continue;
      json liste = json::array();
      for (const json& enregistrement : *t) {
        const std::string* id = idEnregistrement(enregistrement);
        if (id == nullptr) continue;
        // Unknown is treated as changed: a record sent twice costs less than one missed.
        const auto revision = donnees.revisions.revisionDe(t.key(), *id);
        if (!revision || *revision > depuis) liste.push_back(enregistrement);
      }
      changes += liste.size();
      if (!liste.empty()) tables[t.key()] = std::move(liste);
    }
  }
  // 2500 changes out of 4000 records give no delta (5000 > 4000), 2500 out of 6000 do, and so do
  // 1500 out of 1500, which stay under the first limit.
  if (changes > kChangementsMaxDelta && changes * 2 > tenus) return std::nullopt;
  json tombstones = json::array();
  if (donnees.tombstones.is_array()) {
    for (const json& t : donnees.tombstones) {
      const auto revision =
          donnees.revisions.revisionTombstone(texteDe(t, "table"), texteDe(t, "id"));
      // An unknown revision is sent, as for the records above.
      if (!revision || *revision > depuis) tombstones.push_back(t);
    }
  }
  // Departed records are no longer in the tables, so their list comes from the revision tracking.
  return json{{"tables", std::move(tables)},
              {"supprimes", donnees.revisions.partisDepuis(depuis)},
              {"tombstones", std::move(tombstones)}};
}

}  // namespace zobrix
