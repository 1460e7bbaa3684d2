/*
 * Compares secrets without stopping at the first difference, and turns system random bytes into
 * lowercase hex tokens.
 */
#include <vector>

#include "systeme/alea.hpp"
#include "systeme/secrets.hpp"

namespace zobrix {

bool egauxTempsConstant(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Differing bits accumulate through OR, so a later match cannot clear an earlier mismatch.
    difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  }
  return difference == 0;
}

std::optional<std::string> jetonHexAleatoire(std::size_t nombre_octets) {
  std::vector<unsigned char> octets(nombre_octets);
  if (!octetsAleatoiresSysteme(octets.data(), octets.size())) return std::nullopt;
  static constexpr char kHexa[] = "0123456789abcdef";
  std::string jeton;
  jeton.reserve(2 * nombre_octets);
  for (const unsigned char octet : octets) {
    // High half first: 0x3F becomes "3f", and 8 bytes give 16 characters.
    jeton.push_back(kHexa[octet >> 4]);
    jeton.push_back(kHexa[octet & 0x0F]);
  }
  return jeton;
}

}  // namespace zobrix
