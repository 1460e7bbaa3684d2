#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "commandes/commandes_fichiers.hpp"

namespace zobrix {

// Saving a large file in pieces, so that no single message carries the whole file (the window's
// message bridge, browser mode's body cap). The interface numbers its pieces from 0 under one
// transfer identifier it draws; the host appends each piece to a temporary file in the target
// folder and renames it over the target on the last piece. A piece out of order, a bad piece or
// a failed write drops the transfer and its temporary file: the target is written whole or not
// at all.

using Horloge = std::function<std::chrono::steady_clock::time_point()>;

// Transfers under way. Commands run on several threads at once; one lock guards the list, never
// held while a file is written.
class RegistreTransferts {
 public:
  // A transfer without a piece for this long is abandoned (the page was closed mid-save).
  static constexpr std::chrono::minutes kInactiviteMax{10};
  static constexpr std::size_t kTransfertsMax = 16;

  explicit RegistreTransferts(Horloge horloge = std::chrono::steady_clock::now);

  struct Transfert {
    std::filesystem::path fichier;
    std::filesystem::path temporaire;
    std::int64_t prochain = 0;
  };

  enum class Inscription { Faite, IdentifiantPris, TropDeTransferts };
  // Registers a new transfer, marked busy with piece 0 (stale transfers are dropped first).
  [[nodiscard]] Inscription inscrire(const std::string& id, Transfert transfert);
  // Marks the transfer busy with piece `index` for `fichier`; nothing when it is unknown, busy,
  // expects another piece or another file.
  [[nodiscard]] std::optional<Transfert> prendre(const std::string& id, std::int64_t index,
                                                 const std::filesystem::path& fichier);
  // The busy transfer now expects piece `prochain`; its temporary file is removed instead when
  // it was abandoned meanwhile.
  void rendre(const std::string& id, std::int64_t prochain);
  // Forgets a busy transfer that ended (published or failed).
  void terminer(const std::string& id);
  // Drops a transfer and its temporary file (later, by its busy holder, when busy).
  void abandonner(const std::string& id);
  [[nodiscard]] std::size_t nombre();

 private:
  struct Entree {
    Transfert transfert;
    std::chrono::steady_clock::time_point activite;
    bool occupe = false;
    bool abandonne = false;
  };
  void oublierInactifs();

  Horloge horloge_;
  std::mutex verrou_;
  std::map<std::string, Entree, std::less<>> entrees_;
};

struct DemandeMorceau {
  std::string dossierApp;
  std::string nomFichier;
  std::string transfert;
  std::int64_t index = 0;
  bool dernier = false;
  bool ouvrirApres = false;
};

// Transfer identifiers are 32 lower-case hex digits: they become part of a file name.
[[nodiscard]] bool estIdentifiantTransfert(std::string_view texte);

// One piece of `octets`: nothing on success, the full path of the written file after the last
// piece.
[[nodiscard]] Resultat enregistrerMorceauFichierLocal(const DemandeMorceau& demande,
                                                      std::string_view octets,
                                                      const ServicesFichiers& services,
                                                      RegistreTransferts& registre);

// Registers enregistrer_morceau_fichier_local (its content as base64 text in `contenuBase64`, or
// as raw bytes through browser mode's binary body) and abandonner_fichier_local.
void ajouterCommandesMorceaux(TableCommandes& table, const ServicesFichiers& services,
                              std::shared_ptr<RegistreTransferts> registre);

}  // namespace zobrix
