#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace zobrix {

// Fills `octets` from the operating system's cryptographic generator; false when it fails.
// One backend per platform (alea_posix.cpp, alea_win.cpp).
[[nodiscard]] bool octetsAleatoiresSysteme(unsigned char* octets, std::size_t taille);

// `nombre_octets` bytes from the system's generator as lower-case hex (twice as many digits);
// nothing when the generator fails. Session tokens, launch tokens, log-in challenges.
[[nodiscard]] std::optional<std::string> jetonHexAleatoire(std::size_t nombre_octets = 32);

}  // namespace zobrix
