#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zobrix {

using Empreinte256 = std::array<unsigned char, 32>;

// SHA-256 of a byte string (FIPS 180-4).
Empreinte256 sha256(std::string_view octets);
// HMAC-SHA-256 (RFC 2104) of `message` under `cle`.
Empreinte256 hmacSha256(std::string_view cle, std::string_view message);

// Lower-case hexadecimal text of bytes.
std::string versHexa(const unsigned char* octets, std::size_t taille);
inline std::string versHexa(const Empreinte256& empreinte) {
  return versHexa(empreinte.data(), empreinte.size());
}
// Bytes of an even-length hexadecimal text (either case); nothing for any other text.
std::optional<std::string> depuisHexa(std::string_view hexa);

}  // namespace zobrix
