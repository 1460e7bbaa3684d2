#include "commandes/base64.hpp"

#include <array>
#include <cstdint>

namespace zobrix {
namespace {

constexpr std::int8_t kEspace = -2;
constexpr std::int8_t kInvalide = -1;

// The value of each byte: 0–63 for the alphabet, kEspace for ASCII white space to skip.
constexpr std::array<std::int8_t, 256> kValeurs = [] {
  std::array<std::int8_t, 256> valeurs{};
  valeurs.fill(kInvalide);
  for (int i = 0; i < 26; ++i) {
    valeurs['A' + i] = static_cast<std::int8_t>(i);
    valeurs['a' + i] = static_cast<std::int8_t>(26 + i);
  }
  for (int i = 0; i < 10; ++i) valeurs['0' + i] = static_cast<std::int8_t>(52 + i);
  valeurs['+'] = 62;
  valeurs['/'] = 63;
  for (const char c : {' ', '\t', '\n', '\f', '\r'})
    valeurs[static_cast<unsigned char>(c)] = kEspace;
  return valeurs;
}();

}  // namespace

std::optional<std::string> decoderBase64(std::string_view texte) {
  // Written by index into a buffer sized once: pieces of megabytes go through here.
  std::string octets(texte.size() / 4 * 3 + 3, '\0');
  std::size_t ecrits = 0;
  std::uint32_t accumulateur = 0;
  int bits = 0;
  for (const char c : texte) {
    if (c == '=') break;
    const std::int8_t sextet = kValeurs[static_cast<unsigned char>(c)];
    if (sextet == kEspace) continue;
    if (sextet < 0) return std::nullopt;
    accumulateur = ((accumulateur << 6) | static_cast<std::uint32_t>(sextet)) & 0xFFFFFFu;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      octets[ecrits++] = static_cast<char>((accumulateur >> bits) & 0xFFu);
    }
  }
  octets.resize(ecrits);
  return octets;
}

}  // namespace zobrix
