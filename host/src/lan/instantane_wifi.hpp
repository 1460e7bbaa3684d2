#pragma once

#include <cstdint>

#include "lan/donnees_wifi.hpp"

namespace zobrix {

// A snapshot pushed by the principal (`maj_snapshot_wifi`, and the start of the server): replaces
// what it holds, keeps server-side account and invitation changes that were not pulled yet,
// applies again the accepted changes not yet pulled, and raises the revision.
void appliquerInstantane(DonneesWifi& donnees, const json& instantane);

// The organisation record, the accounts and the invitations of a push (full or partial); the
// server's own account and invitation changes not yet pulled stay.
void appliquerOrganisationEtListes(DonneesWifi& donnees, const json& instantane);

// Applies every queued change again, oldest first, to `tables`.
void reappliquerMutationsEnAttente(DonneesWifi& donnees);

// `tirer_mutations_wifi`. When `acquitter` is the `lot` of the previous answer, first drops what
// that answer carried: its changes from the queue, and the changed-accounts and
// changed-invitations flags unless the server changed them again since. Then hands over the whole
// queue with the changed accounts and invitations (null when unchanged), the active sessions, the
// revision and the new answer's `lot`. True in `acquitte` when something was dropped.
json tirerMutations(DonneesWifi& donnees, std::int64_t acquitter, std::int64_t maintenant,
                    bool& acquitte);

// Removes every record with this `id` from a list of records.
void retirerEnregistrements(json& liste, const std::string& id);
// Replaces the record with the same `id`, or appends it.
void remplacerOuAjouter(json& liste, const json& enregistrement);

}  // namespace zobrix
