#pragma once

#include <string>
#include <string_view>

namespace zobrix {

// A name safe as one folder or file name: anything but ASCII letters, digits, space, "_", "-"
// and "." becomes "_" (one per character), spaces then dots are trimmed at both ends, and the
// default is returned when nothing is left or ".." remains.
[[nodiscard]] std::string nettoyerNomFichier(std::string_view texte, std::string_view defaut);

}  // namespace zobrix
