#pragma once

#include <string_view>

namespace zobrix {

inline constexpr std::string_view kNomAffichage = "ZOBRIX Vududer Edaravir Oza";
inline constexpr std::string_view kVersion = "1.0.1";
inline constexpr std::string_view kIdentifiantApplication = "com.zobrix.peintre-batiment";

// Applied to every page the window shows. The bridge origins are listed for the platforms whose
// web view reaches the host over a pseudo-URL; "zobrix:" is this shell's own scheme. Scripts come
// only from the embedded files: no inline script, no eval (the PDF library's only uses of
// Function() are global-object fallbacks behind globalThis, never reached). Inline styles stay:
// the interface sets style attributes.
inline constexpr std::string_view kPolitiqueSecurite =
    "default-src 'self' data: blob:; "
    "script-src 'self'; "
    "style-src 'self' 'unsafe-inline'; "
    "img-src 'self' data: blob:; "
    "font-src 'self' data:; "
    "connect-src 'self' ipc: http://ipc.localhost https://ipc.localhost zobrix: "
    "http://zobrix.localhost https://zobrix.localhost http://127.0.0.1:* http://localhost:*";

}  // namespace zobrix
