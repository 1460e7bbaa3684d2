#pragma once

#include <filesystem>
#include <string_view>

#include "commandes/resultat.hpp"

namespace zobrix {

enum class DroitsFichier {
  Usuels,       // what the user's file-creation mask allows (saved documents)
  Proprietaire  // readable and writable by the owner only (the LAN state file)
};

// Replaces `fichier` with `octets` as a whole: the bytes go to a temporary file beside it, are
// flushed to disk, and the temporary file is renamed over the target, so a crash or a power cut
// leaves the old file or the new one, never half of one. The folder must exist. The error is the
// system's own text. One backend per platform (ecriture_fichier_posix.cpp, …_win.cpp).
[[nodiscard]] Resultat remplacerFichier(const std::filesystem::path& fichier,
                                        std::string_view octets,
                                        DroitsFichier droits = DroitsFichier::Usuels);

}  // namespace zobrix
