#pragma once

#include <cstdint>

#include "lan/donnees_wifi.hpp"

namespace zobrix {

// A snapshot pushed by the principal (`maj_snapshot_wifi`, and the start of the server): replaces
// what it holds, keeps server-side account and invitation changes that were not pulled yet,
// applies again the accepted changes not yet pulled, and raises the revision.
void appliquerInstantane(DonneesWifi& donnees, const json& instantane);

// Applies every queued change again, oldest first, to `tables`.
void reappliquerMutationsEnAttente(DonneesWifi& donnees);

// `tirer_mutations_wifi`: empties the queue and hands it over with the changed accounts and
// invitations (null when unchanged), the active sessions and the revision.
json tirerMutations(DonneesWifi& donnees, std::int64_t maintenant);

// Removes every record with this `id` from a list of records.
void retirerEnregistrements(json& liste, const std::string& id);
// Replaces the record with the same `id`, or appends it.
void remplacerOuAjouter(json& liste, const json& enregistrement);

}  // namespace zobrix
