#pragma once

// Incremental snapshot: the principal's partial push (`maj_partielle_snapshot_wifi`) and the
// changes a device asks for with `?depuis=<n>`.

#include <cstdint>
#include <optional>
#include <string>

#include "lan/donnees_wifi.hpp"

namespace zobrix {

inline constexpr char kErreurInstantaneAbsent[] = "Instantané absent : envoi complet nécessaire.";

// Why `changements` is not a partial push ({tables: {<table>: [records with an id]}, supprimes:
// [{table, id}], tombstones: [{table, id, …}], structure: {…}, comptes: […], invitations: […]},
// every key optional); empty when it is one.
std::string defautChangementsPartiels(const json& changements);

// Applies a checked partial push: records replaced or added by id (a held deletion record of the
// same record goes, as the principal's store drops it on a save), `supprimes` removed, tombstones
// replaced or added, the organisation and the lists replaced as a full push does; changes accepted
// from devices and not yet pulled stay over the records they touch. Marks what changed and raises
// the revision by one.
void appliquerInstantanePartiel(DonneesWifi& donnees, const json& changements);

// Marks at `revision` the records touched by the queued changes (after they were applied again
// from the state file at a start).
void noterMutationsEnAttente(DonneesWifi& donnees, std::uint64_t revision);

// {tables: {<table>: [records changed after `depuis`]} (tables with changes only), supprimes:
// [{table, id}], tombstones: [changed after `depuis`]}; nothing when the full answer is due:
// `depuis` before the first snapshot of this process or not below the current revision, or so
// many changes that the shared full answer costs less.
std::optional<json> changementsDepuis(const DonneesWifi& donnees, std::uint64_t depuis);

}  // namespace zobrix
