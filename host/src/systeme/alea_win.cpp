/*
 * Fills a buffer from the system's preferred generator, in pieces of at most 0x10000000 bytes
 * because BCryptGenRandom takes its length as a 32-bit ULONG.
 */
#include <windows.h>
// bcrypt.h needs the types of windows.h first.
#include <bcrypt.h>

#include "systeme/alea.hpp"

namespace zobrix {

bool octetsAleatoiresSysteme(unsigned char* octets, std::size_t taille) {
  while (taille > 0) {
    const ULONG morceau = taille > 0x10000000 ? 0x10000000 : static_cast<ULONG>(taille);
    if (BCryptGenRandom(nullptr, octets, morceau, BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0) {
      return false;
    }
    octets += morceau;
    taille -= morceau;
  }
  return true;
}

}  // namespace zobrix
