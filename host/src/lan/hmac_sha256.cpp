/*
 * Computes SHA-256 and HMAC-SHA-256 with no outside library, and converts bytes to and from
 * hexadecimal text. The hash object gathers input into 64-byte blocks, compresses each full one
 * into its eight-word state, and pads the last when it is finished. HMAC runs two such objects in
 * turn, the second over the first one's digest. A hash object serves for one message, since
 * finishing it does not reset it.
 */
#include "lan/hmac_sha256.hpp"

#include <cstring>

namespace zobrix {

namespace {

constexpr std::array<std::uint32_t, 64> kConstantes = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// n must stay within 1..31, as a shift by 32 is undefined; the calls here use 2 to 25. Example: 1
// rotated by 2 gives 0x40000000.
constexpr std::uint32_t rotationDroite(std::uint32_t x, int n) {
  return (x >> n) | (x << (32 - n));
}

// Incremental hash, so that HMAC can feed its padded key and the message without joining them.
class Sha256 {
 public:
  // Between calls rempli_ stays within 0..63. After a 64-byte pad and a 10-byte message, one block
  // has been compressed and 10 bytes wait.
  void ajouter(std::string_view octets) {
    longueur_ += octets.size();
    for (const char c : octets) {
      bloc_[rempli_++] = static_cast<unsigned char>(c);
      if (rempli_ == 64) {
        compresser();
        rempli_ = 0;
      }
    }
  }

  Empreinte256 terminer() {
    const std::uint64_t bits = longueur_ * 8;
    // There is room for this byte, because a full block is compressed as soon as it fills.
    bloc_[rempli_++] = 0x80;
    // The length needs the last 8 bytes. A 55-byte message brings rempli_ to 56 and fits in one
    // block; 56 bytes bring it to 57, so this block is zero-filled and compressed and the length
    // goes into another.
    if (rempli_ > 56) {
      std::memset(bloc_.data() + rempli_, 0, 64 - rempli_);
      compresser();
      rempli_ = 0;
    }
    std::memset(bloc_.data() + rempli_, 0, 56 - rempli_);
    // Big-endian: the lowest byte lands in bloc_[63]. For a 3-byte message bits is 24, so that
    // byte is 0x18 and the other seven are 0.
    for (int i = 0; i < 8; ++i) bloc_[63 - i] = static_cast<unsigned char>(bits >> (8 * i));
    compresser();
    Empreinte256 resultat{};
    for (int i = 0; i < 8; ++i) {
      for (int k = 0; k < 4; ++k) {
        resultat[i * 4 + k] = static_cast<unsigned char>(etat_[i] >> (24 - 8 * k));
      }
    }
    return resultat;
  }

 private:
  void compresser() {
    std::array<std::uint32_t, 64> w{};
    for (int i = 0; i < 16; ++i) {
      // Widened before the shift: a plain unsigned char is promoted to int, where a high byte
      // shifted by 24 would reach the sign bit.
      w[i] = (std::uint32_t{bloc_[i * 4]} << 24) | (std::uint32_t{bloc_[i * 4 + 1]} << 16) |
             (std::uint32_t{bloc_[i * 4 + 2]} << 8) | std::uint32_t{bloc_[i * 4 + 3]};
    }
    for (int i = 16; i < 64; ++i) {
      const std::uint32_t s0 =
          rotationDroite(w[i - 15], 7) ^ rotationDroite(w[i - 15], 18) ^ (w[i - 15] >> 3);
      const std::uint32_t s1 =
          rotationDroite(w[i - 2], 17) ^ rotationDroite(w[i - 2], 19) ^ (w[i - 2] >> 10);
      // The sums here and in the rounds rely on unsigned arithmetic wrapping modulo 2^32.
      w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    // `auto` makes copies, so etat_ keeps its value from before the rounds for the addition at the
    // end.
    auto [a, b, c, d, e, f, g, h] = etat_;
    for (int i = 0; i < 64; ++i) {
      const std::uint32_t s1 = rotationDroite(e, 6) ^ rotationDroite(e, 11) ^ rotationDroite(e, 25);
      const std::uint32_t choix = (e & f) ^ (~e & g);
      const std::uint32_t t1 = h + s1 + choix + kConstantes[i] + w[i];
      const std::uint32_t s0 = rotationDroite(a, 2) ^ rotationDroite(a, 13) ^ rotationDroite(a, 22);
      const std::uint32_t majorite = (a & b) ^ (a & c) ^ (b & c);
      const std::uint32_t t2 = s0 + majorite;
      // The order matters: each variable takes its neighbour's old value before that neighbour is
      // overwritten.
      h = g;
      g = f;
      f = e;
      e = d + t1;
      d = c;
      c = b;
      b = a;
      a = t1 + t2;
    }
    const std::array<std::uint32_t, 8> ajouts{a, b, c, d, e, f, g, h};
    for (int i = 0; i < 8; ++i) etat_[i] += ajouts[i];
  }

  std::array<std::uint32_t, 8> etat_{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                     0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  std::array<unsigned char, 64> bloc_{};
  std::size_t rempli_ = 0;
  std::uint64_t longueur_ = 0;
};

// -1 marks a character that is no digit; depuisHexa tests for it.
int valeurHexa(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

Empreinte256 sha256(std::string_view octets) {
  Sha256 hachage;
  hachage.ajouter(octets);
  return hachage.terminer();
}

Empreinte256 hmacSha256(std::string_view cle, std::string_view message) {
  std::array<char, 64> bloc{};
  // A 65-byte key is replaced by its 32-byte digest, a 64-byte key is used as it is; the rest of
  // the block stays zero.
  if (cle.size() > bloc.size()) {
    const Empreinte256 courte = sha256(cle);
    std::memcpy(bloc.data(), courte.data(), courte.size());
  } else if (!cle.empty()) {  // an empty view may hold no address at all
    std::memcpy(bloc.data(), cle.data(), cle.size());
  }
  std::array<char, 64> interieur{};
  std::array<char, 64> exterieur{};
  for (std::size_t i = 0; i < bloc.size(); ++i) {
    interieur[i] = static_cast<char>(bloc[i] ^ 0x36);
    exterieur[i] = static_cast<char>(bloc[i] ^ 0x5c);
  }
  Sha256 premier;
  premier.ajouter({interieur.data(), interieur.size()});
  premier.ajouter(message);
  const Empreinte256 milieu = premier.terminer();
  Sha256 second;
  second.ajouter({exterieur.data(), exterieur.size()});
  // The outer hash covers 96 bytes whatever the message size: the 64-byte pad and this 32-byte
  // digest.
  second.ajouter({reinterpret_cast<const char*>(milieu.data()), milieu.size()});
  return second.terminer();
}

std::string versHexa(const unsigned char* octets, std::size_t taille) {
  static constexpr char kChiffres[] = "0123456789abcdef";
  std::string texte;
  texte.reserve(taille * 2);
  for (std::size_t i = 0; i < taille; ++i) {
    // High half first, and two digits even for small values: 10 gives "0a".
    texte.push_back(kChiffres[octets[i] >> 4]);
    texte.push_back(kChiffres[octets[i] & 0x0F]);
  }
  return texte;
}

// An empty text gives an empty string, which differs from the nothing returned for an invalid one.
std::optional<std::string> depuisHexa(std::string_view hexa) {
  if (hexa.size() % 2 != 0) return std::nullopt;
  std::string octets;
  octets.reserve(hexa.size() / 2);
  for (std::size_t i = 0; i < hexa.size(); i += 2) {
    const int haut = valeurHexa(hexa[i]);
    const int bas = valeurHexa(hexa[i + 1]);
    // One bad digit rejects the whole text. Otherwise "4F" gives 4 * 16 + 15 = 79.
    if (haut < 0 || bas < 0) return std::nullopt;
    octets.push_back(static_cast<char>(haut * 16 + bas));
  }
  return octets;
}

}  // namespace zobrix
