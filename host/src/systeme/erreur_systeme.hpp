#pragma once

#include <cstring>
#include <string>

namespace zobrix {

// The system's text for an errno value. Commands run on several threads at once, so the
// reentrant form is used, never strerror.
inline std::string texteErreurSysteme(int code) {
  char tampon[256] = {};
#if defined(_GNU_SOURCE) && !defined(__APPLE__)
  return ::strerror_r(code, tampon, sizeof tampon);
#else
  if (::strerror_r(code, tampon, sizeof tampon) != 0) return "erreur " + std::to_string(code);
  return tampon;
#endif
}

}  // namespace zobrix
