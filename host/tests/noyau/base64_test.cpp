/*
 * Runs `decoderBase64` over a table of inputs, each expecting either exact bytes or no value at
 * all. Two entries carry the same 200 bytes, on one line and cut by line breaks, and must give the
 * same result.
 */
#include <gtest/gtest.h>

#include "commandes/base64.hpp"

namespace zobrix {
namespace {

// An empty `attendu` means the input is refused, which differs from the empty string expected for
// an empty input.
struct CasBase64 {
  const char* nom;
  std::string entree;
  std::optional<std::string> attendu;
};

TEST(DecodeurBase64, DecodeSelonLesReglesDuTransport) {
  std::string octets_0_a_199;
  for (int i = 0; i < 200; ++i) octets_0_a_199.push_back(static_cast<char>(i));
  const std::string une_ligne =
      "AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4OTo7PD0+P0BB"
      "QkNERUZHSElKS0xNTk9QUVJTVFVWV1hZWltcXV5fYGFiY2RlZmdoaWprbG1ub3BxcnN0dXZ3eHl6e3x9fn+AgYKD"
      "hIWGh4iJiouMjY6PkJGSk5SVlpeYmZqbnJ2en6ChoqOkpaanqKmqq6ytrq+wsbKztLW2t7i5uru8vb6/wMHCw8TF"
      "xsc=";
  // The same content as MIME encoders send it: a line break every 76 characters.
  std::string par_lignes;
  // 200 bytes make 268 characters, hence three lines of 76 and a last one of 40.
  for (std::size_t i = 0; i < une_ligne.size(); i += 76)
    par_lignes += une_ligne.substr(i, 76) + "\r\n";

  // The explicit length 4 keeps the zero bytes, which would otherwise end the literal at once.
  const CasBase64 cas[] = {
      {"vide", "", std::string()},
      {"sans remplissage", "TWFu", std::string("Man")},
      {"un égal", "TWE=", std::string("Ma")},
      {"deux égaux", "TQ==", std::string("M")},
      {"bits restants ignorés sans égal", "TWE", std::string("Ma")},
      {"tout octet", "AP8A/w==", std::string("\x00\xff\x00\xff", 4)},
      {"espaces de toutes sortes", " T\tW\nF\fu\r ", std::string("Man")},
      {"lignes de 76", par_lignes, octets_0_a_199},
      {"une ligne", une_ligne, octets_0_a_199},
      {"arrêt au premier égal", "TWE=ceci est ignoré !*-_", std::string("Ma")},
      {"tiret", "TW-u", std::nullopt},
      {"souligné", "T_Fu", std::nullopt},
      {"non ASCII", "TWFué", std::nullopt},
      {"point", "TWFu.", std::nullopt},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(decoderBase64(c.entree), c.attendu) << c.nom;
  }
}

}  // namespace
}  // namespace zobrix
