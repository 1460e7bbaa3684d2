#pragma once

// The log-in proof and the fake salt: pure functions of texts, without the server's state.

#include <string>
#include <string_view>

namespace zobrix {

// Lower-case hex of HMAC-SHA-256(key = the bytes of the hex fingerprint, message = the
// challenge's text); "" when the fingerprint is not hexadecimal.
std::string preuveAttendue(std::string_view empreinte_hex, std::string_view defi);
// Compared in constant time; an empty or non-hex fingerprint never matches.
bool preuveValide(std::string_view empreinte_hex, std::string_view defi, std::string_view preuve);

// Salt shown for an identifier that has no account: 32 hex digits derived from a host secret, so
// it is stable and looks like a real one.
std::string selFictif(std::string_view secret, std::string_view identifiant);

}  // namespace zobrix
