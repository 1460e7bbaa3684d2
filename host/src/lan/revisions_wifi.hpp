#pragma once

// Per-record revisions of the held snapshot, so that a device that already holds revision n is
// sent only what changed after n: for each record held, the revision at which its content last
// changed; for each record that left the tables, the revision at which it left; for each deletion
// record (tombstone), the revision at which it was added or changed.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "lan/json_wifi.hpp"

namespace zobrix {

class RevisionsWifi {
 public:
  // The content of (table, id) changed at `revision`: added, replaced, or back after leaving.
  void modifie(std::string_view table, std::string_view id, std::uint64_t revision);
  // (table, id) left the tables at `revision`; nothing when it was not held.
  void parti(std::string_view table, std::string_view id, std::uint64_t revision);
  void tombstoneModifie(std::string_view table, std::string_view id, std::uint64_t revision);
  void tombstoneRetire(std::string_view table, std::string_view id);

  // Revision of the held record's content; nothing when unknown.
  [[nodiscard]] std::optional<std::uint64_t> revisionDe(std::string_view table,
                                                        std::string_view id) const;
  // The highest revision of a record of `table` (0 when none).
  [[nodiscard]] std::uint64_t derniereModification(std::string_view table) const;
  // Records of any table that left after `depuis` and are not back: {table, id} each.
  [[nodiscard]] json partisDepuis(std::uint64_t depuis) const;
  // Revision of the deletion record (table, id); nothing when unknown.
  [[nodiscard]] std::optional<std::uint64_t> revisionTombstone(std::string_view table,
                                                               std::string_view id) const;

  // The revision from which deltas can be answered: the one reached by the first snapshot this
  // process applied (nothing before it; earlier revisions are another process's).
  std::optional<std::uint64_t> base_partielle;

 private:
  struct ParTable {
    std::unordered_map<std::string, std::uint64_t> presents;
    std::unordered_map<std::string, std::uint64_t> partis;
    std::uint64_t dernier_present = 0;
    std::uint64_t dernier_parti = 0;
  };
  ParTable& table(std::string_view nom);
  std::map<std::string, ParTable, std::less<>> tables_;
  std::map<std::string, std::uint64_t, std::less<>> tombstones_;  // key: table '\n' id
};

// The record's `id` when it is a text; nothing otherwise.
const std::string* idEnregistrement(const json& enregistrement);

// Compares what a full snapshot push left in the tables and tombstones with what was held before,
// and marks at `revision` only what differs: a record whose content is the same keeps its
// revision, so a full push does not make every device reload everything.
void noterInstantaneComplet(RevisionsWifi& revisions, const json& tables_avant,
                            const json& tables_apres, const json& tombstones_avant,
                            const json& tombstones_apres, std::uint64_t revision);

}  // namespace zobrix
