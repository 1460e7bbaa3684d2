#pragma once

#include <string_view>

namespace zobrix {

// Equality that looks at every byte whatever the first difference, for secrets (tokens,
// fingerprints, proofs). Only the length may leak, and secrets here have a fixed length.
[[nodiscard]] bool egauxTempsConstant(std::string_view a, std::string_view b);

}  // namespace zobrix
