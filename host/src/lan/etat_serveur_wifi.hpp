#pragma once

// The LAN collaboration server: its shared state, its life cycle and the operations behind the
// LAN host commands. One instance per process, created at start with the asset table:
//
//   EtatServeurWifi etat(tableRessourcesEmbarquee());
//   enregistrerCommandesWifi(table, etat);   // lan/commandes_wifi.hpp
//
// One lock guards DonneesWifi; only the running flag lives outside it. Each HTTP handler builds
// its whole answer under the lock and the HTTP core writes it after the lock is released, so a
// slow device never holds the lock while it reads.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "commandes/resultat.hpp"
#include "http/serveur_http.hpp"
#include "lan/donnees_wifi.hpp"
#include "lan/sonde_adresse.hpp"
#include "ressources/table_ressources.hpp"

namespace zobrix {

// Copies of the tables and tombstones of a full push, taken before the server's lock (null for
// a part the push does not carry).
struct CopiesPush {
  std::shared_ptr<const json> tables;
  std::shared_ptr<const json> tombstones;
};
CopiesPush copiesDuPush(const json& instantane);

// What tests replace; every empty member takes the real one.
struct OptionsServeurWifi {
  std::function<std::int64_t()> horloge;  // milliseconds since 1970
  SondeAdresse sonde;                     // advertised-address probe
  // Base folder of the state file; nothing keeps no file.
  std::function<std::optional<std::filesystem::path>()> dossier_donnees;
  std::filesystem::path dossier_dist = "../dist";
  // Where failures nobody asked for are reported (the state file's); stderr by default.
  std::function<void(const std::string& message)> journal;
  // Runs on the preparing thread as it starts serialising a revision's snapshot body (tests).
  std::function<void(std::uint64_t revision)> avant_preparation_instantane;
};

class EtatServeurWifi {
 public:
  explicit EtatServeurWifi(const TableRessources& ressources, OptionsServeurWifi options = {});
  ~EtatServeurWifi();
  EtatServeurWifi(const EtatServeurWifi&) = delete;
  EtatServeurWifi& operator=(const EtatServeurWifi&) = delete;

  // demarrer_serveur_wifi: StatutServeurWifi as JSON text, or a French error.
  Resultat demarrer(std::int64_t port, const std::string& snapshot_json);
  // arreter_serveur_wifi: clears the running flag and returns once the listening socket is
  // closed (within 30 ms).
  void arreter();
  // etat_serveur_wifi
  std::string statut();
  // maj_snapshot_wifi: {"ok":true,"revision":…} or "Snapshot JSON invalide : …".
  Resultat majSnapshot(const std::string& snapshot_json);
  // maj_partielle_snapshot_wifi: the changed records since the last push; the same answer, or
  // "Instantané absent : envoi complet nécessaire." / "Snapshot JSON invalide : …" with nothing
  // changed.
  Resultat majPartielleSnapshot(const std::string& changements_json);
  // tirer_mutations_wifi; `acquitter`: the `lot` of the previous answer, once the principal's
  // store holds what it carried (0 confirms nothing).
  std::string tirerMutations(std::int64_t acquitter = 0);
  // revoquer_session_wifi: fails when the revocation could not be written to the state file
  // (it would not survive a restart); the session is revoked in memory either way.
  Resultat revoquerSession(const std::string& token);

  // Routing of one HTTP request (called on the connection's thread).
  ReponseHttp traiterRequete(const RequeteHttp& requete);

  [[nodiscard]] bool actif() const { return actif_.load(); }
  // Connections being handled now (diagnostics, tests).
  [[nodiscard]] int connexionsEnCours() { return connexions_->enCours(); }
  // Runs `f` on the guarded data under the lock (tests, diagnostics).
  template <typename F>
  auto avecDonnees(F&& f) {
    const std::lock_guard garde(verrou_);
    return f(donnees_);
  }

 private:
  [[nodiscard]] std::int64_t maintenant() const;
  // The state file of the current package identifier, when a base folder is known.
  std::optional<std::filesystem::path> fichierEtat() const;
  // The state file's content, numbered, taken under the lock (nothing when no file is kept).
  struct EcritureEtat {
    std::filesystem::path fichier;
    std::string texte;
    std::uint64_t numero = 0;
  };
  std::optional<EcritureEtat> preparerEcritureEtat();
  // Writes it after the lock is released, so that no request waits for the disk; a content
  // older than one already written is skipped (the newer one holds it). A failure is reported to
  // the journal and returned.
  Resultat ecrireEtat(const std::optional<EcritureEtat>& ecriture);
  // After a full push has been applied (lock held): the new revision's snapshot body, made from
  // `copies` (the push's parts copied before the lock) where they are what is now held, and kept
  // as the current one; the caller hands it to preparateur_ once the lock is released.
  std::shared_ptr<CorpsInstantane> corpsApresPush(CopiesPush copies);

  const TableRessources& ressources_;
  OptionsServeurWifi options_;

  std::mutex verrou_;
  DonneesWifi donnees_;
  std::uint64_t numero_etat_ = 0;  // guarded by verrou_
  std::atomic<bool> actif_{false};

  // Serialises the state file's writes (taken after verrou_ is released, never inside it).
  std::mutex ecriture_etat_;
  std::uint64_t numero_ecrit_ = 0;  // guarded by ecriture_etat_

  // Serialises start and stop with each other (taken before verrou_, never inside it).
  std::mutex cycle_;
  std::thread ecouteur_;
  std::shared_ptr<SuiviConnexions> connexions_ = std::make_shared<SuiviConnexions>();

  // Builds each full push's snapshot body ahead of the first phone that asks for it.
  PreparateurInstantanes preparateur_;
};

// P..P+9 (up to 65534 when P is above 65525), P being 47820 when 0 is asked.
struct PlagePorts {
  std::uint32_t premier;
  std::uint32_t dernier;  // inclusive; below `premier` when the range is empty
};
PlagePorts plagePortsWifi(std::uint16_t port_demande);

}  // namespace zobrix
