/*
 * Keeps, for each record and deletion record, the revision of its last change, so that a reader
 * holding an older revision can be told only what is newer. Single changes go straight to the
 * modifie, parti and tombstone methods; a full snapshot goes through noterInstantaneComplet, which
 * compares old and new content and calls those same methods for the differences. Both ways feed
 * the same maps, and revisions are expected to grow from one change to the next.
 */
#include "lan/revisions_wifi.hpp"

#include <algorithm>
#include <unordered_map>

namespace zobrix {

namespace {

// The NUL keeps the two parts apart: without it, table "ab" with id "c" and table "a" with id "bc"
// would share one key.
std::string cleTombstone(std::string_view table, std::string_view id) {
  std::string cle(table);
  cle.push_back('\0');
  cle.append(id);
  return cle;
}

using Index = std::unordered_map<std::string_view, const json*>;

// Records of a list by id (views into the list, valid while it is).
Index indexer(const json& liste) {
  // Keys and pointers refer into `liste`, so it must neither change nor be destroyed while the
  // index is used. Elements without a text id are left out, and for a repeated id the first
  // element is kept.
  Index index;
  if (!liste.is_array()) return index;
  index.reserve(liste.size());
  for (const json& element : liste) {
    if (const std::string* id = idEnregistrement(element)) index.emplace(*id, &element);
  }
  return index;
}

}  // namespace

const std::string* idEnregistrement(const json& enregistrement) {
  if (!enregistrement.is_object()) return nullptr;
  const auto id = enregistrement.find("id");
  return id != enregistrement.end() && id->is_string() ? &id->get_ref<const std::string&>()
                                                       : nullptr;
}

RevisionsWifi::ParTable& RevisionsWifi::table(std::string_view nom) {
  auto trouve = tables_.find(nom);
  if (trouve == tables_.end()) trouve = tables_.emplace(std::string(nom), ParTable{}).first;
  return trouve->second;
}

void RevisionsWifi::modifie(std::string_view table, std::string_view id, std::uint64_t revision) {
  // `this->` is needed because the parameter `table` hides the method of that name.
  ParTable& t = this->table(table);
  // An id is in `presents` or in `partis`, not in both: a record that comes back must no longer be
  // reported as gone.
  t.partis.erase(std::string(id));
  t.presents[std::string(id)] = revision;
  // This mark does not go down when a record leaves, so it can be higher than the revision of
  // every record still present.
  t.dernier_present = std::max(t.dernier_present, revision);
}

void RevisionsWifi::parti(std::string_view table, std::string_view id, std::uint64_t revision) {
  ParTable& t = this->table(table);
  t.presents.erase(std::string(id));
  // Noted even if `presents` had no entry, since a record can be held in the snapshot without a
  // known revision here.
  t.partis[std::string(id)] = revision;
  t.dernier_parti = std::max(t.dernier_parti, revision);
}

void RevisionsWifi::tombstoneModifie(std::string_view table, std::string_view id,
                                     std::uint64_t revision) {
  tombstones_[cleTombstone(table, id)] = revision;
}

void RevisionsWifi::tombstoneRetire(std::string_view table, std::string_view id) {
  if (const auto t = tombstones_.find(cleTombstone(table, id)); t != tombstones_.end()) {
    tombstones_.erase(t);
  }
}

std::optional<std::uint64_t> RevisionsWifi::revisionDe(std::string_view table,
                                                       std::string_view id) const {
  const auto t = tables_.find(table);
  if (t == tables_.end()) return std::nullopt;
  const auto r = t->second.presents.find(std::string(id));
  if (r == t->second.presents.end()) return std::nullopt;
  return r->second;
}

std::uint64_t RevisionsWifi::derniereModification(std::string_view table) const {
  const auto t = tables_.find(table);
  return t == tables_.end() ? 0 : t->second.dernier_present;
}

json RevisionsWifi::partisDepuis(std::uint64_t depuis) const {
  json partis = json::array();
  for (const auto& [nom, t] : tables_) {
    // The table's latest departure lets a whole table be skipped without reading its ids. The
    // limit is exclusive: with `depuis` at 7, a departure at 7 is already known to the reader and
    // one at 8 is listed.
    if (t.dernier_parti <= depuis) continue;
    for (const auto& [id, revision] : t.partis) {
      if (revision > depuis) partis.push_back(json{{"table", nom}, {"id", id}});
    }
  }
  return partis;
}

std::optional<std::uint64_t> RevisionsWifi::revisionTombstone(std::string_view table,
                                                              std::string_view id) const {
  const auto t = tombstones_.find(cleTombstone(table, id));
  if (t == tombstones_.end()) return std::nullopt;
  return t->second;
}

void noterInstantaneComplet(RevisionsWifi& revisions, const json& tables_avant,
                            const json& tables_apres, const json& tombstones_avant,
                            const json& tombstones_apres, std::uint64_t revision) {
  const json vide = json::array();
  // The explicit reference return type matters: a copy would die after indexer returns and leave
  // the index pointing at freed records. `vide` is declared outside for the same reason.
  const auto listeAvant = [&](const std::string& nom) -> const json& {
    if (!tables_avant.is_object()) return vide;
    const auto t = tables_avant.find(nom);
    return t == tables_avant.end() ? vide : *t;
  };
  if (tables_apres.is_object()) {
    for (auto t = tables_apres.begin(); t != tables_apres.end(); ++t) {
      const std::string& nom = t.key();
      // `avant` starts with every old record and loses each one met in the new list, so what
      // remains has left. Old a, b, c against new a (same), b (changed), d: b and d are marked
      // modified, c is marked gone, a keeps its revision.
      Index avant = indexer(listeAvant(nom));
      if (t->is_array()) {
        for (const json& enregistrement : *t) {
          const std::string* id = idEnregistrement(enregistrement);
          if (id == nullptr) continue;
          const auto ancien = avant.find(*id);
          const bool identique = ancien != avant.end() && *ancien->second == enregistrement;
          // An unchanged record still gets a revision when it has none yet, otherwise revisionDe
          // would keep answering nothing for it.
          if (!identique || !revisions.revisionDe(nom, *id)) revisions.modifie(nom, *id, revision);
          if (ancien != avant.end()) avant.erase(ancien);
        }
      }
      for (const auto& [id, _] : avant) revisions.parti(nom, id, revision);
    }
  }
  // Tables no longer sent at all: every record of theirs left.
  if (tables_avant.is_object()) {
    for (auto t = tables_avant.begin(); t != tables_avant.end(); ++t) {
      if (tables_apres.is_object() && tables_apres.contains(t.key())) continue;
      for (const auto& [id, _] : indexer(*t)) {
        revisions.parti(t.key(), id, revision);
      }
    }
  }

  // Same method of elimination as for the records, but the keys are built texts, so the map owns
  // them and only the values point into `tombstones_avant`.
  std::unordered_map<std::string, const json*> avant;
  if (tombstones_avant.is_array()) {
    for (const json& t : tombstones_avant) {
      if (t.is_object()) avant.emplace(cleTombstone(texteDe(t, "table"), texteDe(t, "id")), &t);
    }
  }
  if (tombstones_apres.is_array()) {
    for (const json& t : tombstones_apres) {
      if (!t.is_object()) continue;
      const std::string table = texteDe(t, "table");
      const std::string id = texteDe(t, "id");
      const auto ancien = avant.find(cleTombstone(table, id));
      const bool identique = ancien != avant.end() && *ancien->second == t;
      if (!identique || !revisions.revisionTombstone(table, id)) {
        revisions.tombstoneModifie(table, id, revision);
      }
      if (ancien != avant.end()) avant.erase(ancien);
    }
  }
  // Deletion records that are no longer sent are dropped without a trace; unlike records, their
  // removal gets no revision.
  for (const auto& [c, t] : avant) {
    revisions.tombstoneRetire(texteDe(*t, "table"), texteDe(*t, "id"));
  }
}

}  // namespace zobrix
