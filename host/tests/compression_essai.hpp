#pragma once

// Brotli bytes for the small asset tables the tests build.

#include <brotli/encode.h>

#include <cstdint>
#include <string>

namespace zobrix::essai {

inline std::string compresserBrotli(const std::string& brut) {
  std::string sortie(BrotliEncoderMaxCompressedSize(brut.size()) + 16, '\0');
  std::size_t taille = sortie.size();
  BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, brut.size(),
                        reinterpret_cast<const std::uint8_t*>(brut.data()), &taille,
                        reinterpret_cast<std::uint8_t*>(sortie.data()));
  sortie.resize(taille);
  return sortie;
}

}  // namespace zobrix::essai
