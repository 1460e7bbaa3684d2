#pragma once

#include <string_view>

namespace zobrix {

inline constexpr std::string_view kNomAffichage = "ZOBRIX Vududer Edaravir Oza";
inline constexpr std::string_view kVersion = "1.0.1";
inline constexpr std::string_view kIdentifiantApplication = "com.zobrix.peintre-batiment";

// Applied to every page the window shows. The bridge origins are listed for the platforms whose
// web view reaches the host over a pseudo-URL; "zobrix:" is this shell's own scheme.
inline constexpr std::string_view kPolitiqueSecurite =
    "default-src 'self' 'unsafe-inline' 'unsafe-eval' data: blob:; "
    "img-src 'self' data: blob:; "
    "font-src 'self' data:; "
    "connect-src 'self' ipc: http://ipc.localhost https://ipc.localhost zobrix: "
    "http://zobrix.localhost https://zobrix.localhost http://127.0.0.1:* http://localhost:*";

}  // namespace zobrix
