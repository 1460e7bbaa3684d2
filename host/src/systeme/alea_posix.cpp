/*
 * Fills a buffer from getrandom, looping because a call may deliver fewer bytes than asked or be
 * interrupted by a signal.
 */
#include <sys/random.h>

#include <cerrno>

#include "systeme/alea.hpp"

namespace zobrix {

bool octetsAleatoiresSysteme(unsigned char* octets, std::size_t taille) {
  std::size_t remplis = 0;
  while (remplis < taille) {
    const ssize_t lus = ::getrandom(octets + remplis, taille - remplis, 0);
    if (lus < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    remplis += static_cast<std::size_t>(lus);
  }
  return true;
}

}  // namespace zobrix
