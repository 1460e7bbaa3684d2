#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zobrix {

// What the folder choice reads from the system, so that the choice itself can be tested.
struct Environnement {
  std::function<std::optional<std::string>(const char* nom)> variable;
  std::function<std::optional<std::string>(const std::filesystem::path& fichier)> lireFichier;
  std::filesystem::path dossierTemporaire;
};

// A whole file's bytes; nothing when it cannot be read.
[[nodiscard]] std::optional<std::string> lireFichierEntier(const std::filesystem::path& fichier);

// The real environment (environnement_posix.cpp, environnement_win.cpp): variables as UTF-8.
[[nodiscard]] Environnement environnementSysteme();

// A path from UTF-8 text (variables, file contents). Windows paths are wide: the letters of a
// user's name outside the ANSI code page must survive.
[[nodiscard]] std::filesystem::path cheminDepuisUtf8(std::string_view texte);
// The UTF-8 text of a path (command results, messages): the inverse of cheminDepuisUtf8.
[[nodiscard]] std::string texteDepuisChemin(const std::filesystem::path& chemin);

// Base folder for the files the interface saves: USERPROFILE/Documents, else LOCALAPPDATA,
// else the XDG documents folder, else $XDG_DATA_HOME (or ~/.local/share), else the temp folder.
[[nodiscard]] std::filesystem::path dossierDocuments(const Environnement& env);
[[nodiscard]] std::filesystem::path dossierDocuments();

// The one rule for the per-user local application-data folder, used by the window's web data,
// browser mode's remembered port and the LAN state file: LOCALAPPDATA, else $XDG_DATA_HOME when
// absolute (the XDG rule: a relative value is ignored), else ~/.local/share. Nothing when none is
// known; each caller says what it does then.
[[nodiscard]] std::optional<std::filesystem::path> dossierDonneesLocales(const Environnement& env);
[[nodiscard]] std::optional<std::filesystem::path> dossierDonneesLocales();

// <données locales>/ZOBRIX/<identifiant>: the folder of this application's own data.
[[nodiscard]] std::filesystem::path dossierApplication(const std::filesystem::path& base,
                                                       std::string_view identifiant);

// The XDG_DOCUMENTS_DIR entry of a user-dirs.dirs file, "$HOME" expanded; nothing when absent.
[[nodiscard]] std::optional<std::filesystem::path> lireDossierDocumentsXdg(
    std::string_view contenu_user_dirs, std::string_view home);

}  // namespace zobrix
