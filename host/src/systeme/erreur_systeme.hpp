#pragma once

#include <cstring>
#include <string>

namespace zobrix {

// The system's text for an errno value (POSIX backends). Commands run on several threads at
// once, so the reentrant form is used, never strerror; glibc's returns the text to use.
inline std::string texteErreurSysteme(int code) {
  char tampon[256] = {};
  return ::strerror_r(code, tampon, sizeof tampon);
}

}  // namespace zobrix
