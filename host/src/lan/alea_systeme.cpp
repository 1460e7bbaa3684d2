/*
 * Fills a buffer from the system generator, with one BCryptGenRandom call on Windows and a
 * getrandom loop elsewhere that continues after partial reads.
 */
#include "lan/alea_systeme.hpp"

#ifdef _WIN32
#include <windows.h>
// bcrypt.h needs the types of windows.h first.
#include <bcrypt.h>
#else
#include <sys/random.h>

#include <cerrno>
#endif

namespace zobrix {

bool octetsAleatoiresSysteme(unsigned char* octets, std::size_t taille) {
#ifdef _WIN32
  return BCryptGenRandom(nullptr, octets, static_cast<ULONG>(taille),
                         BCRYPT_USE_SYSTEM_PREFERRED_RNG) == 0;
#else
  std::size_t remplis = 0;
  while (remplis < taille) {
    const ssize_t lus = ::getrandom(octets + remplis, taille - remplis, 0);
    if (lus < 0) {
      // A signal interrupted the call before any byte arrived, so the same range is requested
      // again.
      if (errno == EINTR) continue;
      return false;
    }
    remplis += static_cast<std::size_t>(lus);
  }
  return true;
#endif
}

}  // namespace zobrix
