#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "commandes/resultat.hpp"
#include "commandes/table_commandes.hpp"
#include "ressources/table_ressources.hpp"

namespace zobrix {

// The desktop window, whatever the platform's web view. One implementation file per backend.
struct ConfigurationFenetre {
  std::string titre;
  int largeur = 1200;
  int hauteur = 800;
  int largeur_min = 360;
  int hauteur_min = 560;
  std::string identifiant_application;
  std::filesystem::path dossier_donnees_web;  // IndexedDB and local storage, kept across starts
  const TableRessources* ressources = nullptr;
  std::shared_ptr<const TableCommandes> commandes;
  std::string politique_securite;  // Content-Security-Policy of every page shown

#ifdef ZOBRIX_CROCHETS_ESSAI
  // Test build only (zobrix_essai): once the interface has mounted, evaluate this async function
  // body, print "ZOBRIX_ESSAI=<JSON result>" on stdout and close; optionally save a PNG of the
  // window after the script (which may wait for the screen it wants captured).
  std::optional<std::string> script_essai;
  std::optional<std::filesystem::path> capture_essai;
#endif
};

// Opens the window and returns when it is closed. A failure to start comes back as the error.
// code_sortie: 0, or non-zero when a test run failed. moteur_absent: the platform's web view
// itself is missing or failed to start (Windows: the WebView2 runtime), so the caller can serve
// the interface to the default browser instead.
[[nodiscard]] Resultat executerFenetre(const ConfigurationFenetre& configuration, int& code_sortie,
                                       bool& moteur_absent);

// A native message box with one button; returns once the user closed it, or false when none can
// be shown (no display).
bool afficherMessageNatif(const std::string& titre, const std::string& texte);

}  // namespace zobrix
