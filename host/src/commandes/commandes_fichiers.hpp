#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "commandes/table_commandes.hpp"
#include "systeme/ouverture.hpp"

namespace zobrix {

// What the file and link commands need from the system; tests replace both.
struct ServicesFichiers {
  std::function<std::filesystem::path()> dossierDocuments;
  OuvreurExterne ouvrir;
};

[[nodiscard]] ServicesFichiers servicesFichiersSysteme();

struct DemandeEnregistrement {
  std::string dossierApp;
  std::string nomFichier;
  std::string contenuBase64;
  bool ouvrirApres = false;
};

[[nodiscard]] Resultat enregistrerFichierLocal(const DemandeEnregistrement& demande,
                                               const ServicesFichiers& services);

// Only WhatsApp click-to-chat links may leave the application.
[[nodiscard]] bool estUrlExterneAutorisee(std::string_view url);
[[nodiscard]] Resultat ouvrirUrlExterne(const std::string& url, const ServicesFichiers& services);

// Registers enregistrer_fichier_local, ouvrir_url_externe and the piece-wise save of large files
// (enregistrement_morceaux.hpp).
void ajouterCommandesFichiers(TableCommandes& table, const ServicesFichiers& services);

}  // namespace zobrix
