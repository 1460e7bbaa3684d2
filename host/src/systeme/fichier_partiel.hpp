#pragma once

#include <filesystem>
#include <string_view>

#include "commandes/resultat.hpp"

namespace zobrix {

// A file written in several calls: the pieces are appended to a temporary file beside the
// target, which one rename publishes once complete, so the target is never seen half-written.
// Errors are the system's own text. Written by the file-writing backend of each platform
// (ecriture_fichier_posix.cpp, …).

// The temporary file beside `fichier` for one writer: ".<name>.<suffixe>.partiel".
[[nodiscard]] std::filesystem::path cheminTemporaire(const std::filesystem::path& fichier,
                                                     std::string_view suffixe);

// Creates `temporaire`, empty; fails when it already exists.
[[nodiscard]] Resultat creerFichierPartiel(const std::filesystem::path& temporaire);

// Appends `octets` at the end of `temporaire`.
[[nodiscard]] Resultat ajouterAuFichierPartiel(const std::filesystem::path& temporaire,
                                               std::string_view octets);

// Flushes `temporaire` to disk and renames it over `fichier` (replacing an existing file).
// On failure the temporary file is removed.
[[nodiscard]] Resultat publierFichierPartiel(const std::filesystem::path& temporaire,
                                             const std::filesystem::path& fichier);

// Removes a temporary file that will not be published; a missing file is not an error.
void supprimerFichierPartiel(const std::filesystem::path& temporaire) noexcept;

}  // namespace zobrix
