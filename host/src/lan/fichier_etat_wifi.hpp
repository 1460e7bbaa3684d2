#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "commandes/resultat.hpp"
#include "lan/donnees_wifi.hpp"

namespace zobrix {

inline constexpr const char* kPrefixeErreurEtatWifi =
    "Enregistrement de l'état Wi-Fi impossible : ";

// <base> (systeme/dossiers.hpp:
// dossierDonneesLocales)/ZOBRIX/<nettoyerNomFichier(identifiant_paquet,
// "com.zobrix.app")>/wifi_state.json
std::filesystem::path cheminFichierEtatWifi(const std::filesystem::path& base,
                                            const std::string& identifiant_paquet);

// The state file (`enregistrerEtatWifi`): sessions, applied_op_uuids, revision, the queue of
// accepted changes not yet confirmed ("mutations"), and the account and invitation lists while they
// hold changes not yet confirmed ("comptes_maj", "invitations_maj"; null otherwise), written
// compactly to a temporary file that then replaces the old one (systeme/ecriture_fichier.hpp),
// owner-only. A failure comes back as kPrefixeErreurEtatWifi + the system's text; the memory stays
// authoritative either way. `texteEtatWifi` is the content, taken under the server's lock;
// `ecrireEtatWifi` writes it, after the lock is released.
[[nodiscard]] std::string texteEtatWifi(const DonneesWifi& donnees);
[[nodiscard]] Resultat ecrireEtatWifi(const std::filesystem::path& fichier, std::string_view texte);

// Start-up reading: when the file parses as an object, the sessions become its sessions that are
// neither revoked nor past their 24 hours, the de-duplication list becomes its texts, the
// revision the larger value, an empty queue takes the file's queue back (and applies it to the
// tables again), and unflagged accounts or invitations take the file's changed lists back with
// their flag. A missing or unreadable file changes nothing.
void lireEtatWifi(DonneesWifi& donnees, const std::filesystem::path& fichier,
                  std::int64_t maintenant);

}  // namespace zobrix
