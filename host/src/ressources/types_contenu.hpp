#pragma once

#include <string_view>

namespace zobrix {

// Content type of a file from its lower-cased extension; "application/octet-stream" otherwise.
[[nodiscard]] std::string_view typeContenuPourChemin(std::string_view chemin);

}  // namespace zobrix
