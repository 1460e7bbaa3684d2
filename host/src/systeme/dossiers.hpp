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

[[nodiscard]] Environnement environnementSysteme();

// Base folder for the files the interface saves: USERPROFILE/Documents, else LOCALAPPDATA,
// else the XDG documents folder, else $XDG_DATA_HOME (or ~/.local/share), else the temp folder.
[[nodiscard]] std::filesystem::path dossierDocuments(const Environnement& env);
[[nodiscard]] std::filesystem::path dossierDocuments();

// The per-user local application-data folder: LOCALAPPDATA, else $XDG_DATA_HOME, else
// ~/.local/share, else the temp folder.
[[nodiscard]] std::filesystem::path dossierDonneesLocales(const Environnement& env);

// The XDG_DOCUMENTS_DIR entry of a user-dirs.dirs file, "$HOME" expanded; nothing when absent.
[[nodiscard]] std::optional<std::filesystem::path> lireDossierDocumentsXdg(
    std::string_view contenu_user_dirs, std::string_view home);

}  // namespace zobrix
