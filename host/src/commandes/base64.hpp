#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zobrix {

// Standard-alphabet base64 as the interface sends it: ASCII white space is dropped, reading stops
// at the first "=", leftover bits are dropped. Nothing when any other character appears.
[[nodiscard]] std::optional<std::string> decoderBase64(std::string_view texte);

}  // namespace zobrix
