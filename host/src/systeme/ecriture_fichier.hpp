#pragma once

#include <filesystem>
#include <string_view>

#include "commandes/resultat.hpp"

namespace zobrix {

// Replaces `fichier` with `octets` as a whole: the bytes go to a temporary file beside it that is
// renamed over the target, so a failed write never leaves a half-written file. The error is the
// system's own text.
[[nodiscard]] Resultat remplacerFichier(const std::filesystem::path& fichier,
                                        std::string_view octets);

}  // namespace zobrix
