#pragma once

// Browser mode keeps the page's origin, and with it the browser's store, from one start to the
// next: it listens on a fixed default port; when that port is taken by another program it takes
// a port chosen by the system once, remembers it in the data folder and uses it at every later
// start. `--port N` overrides both (0: any free port, remembered nowhere, as tests use).

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "http/socket_shim.hpp"

namespace zobrix {

inline constexpr std::uint16_t kPortNavigateurParDefaut = 47800;

struct ReglesPortNavigateur {
  std::optional<std::uint16_t> port_demande;  // --port N
  std::uint16_t port_par_defaut = kPortNavigateurParDefaut;
  // Where the chosen port is remembered; nothing when no data folder is known.
  std::optional<std::filesystem::path> fichier_memoire;
  // True when ZOBRIX in browser mode already answers on this loopback port.
  std::function<bool(std::uint16_t port)> zobrix_deja_la;
};

struct EcouteNavigateur {
  reseau::Socket socket;  // bound on 127.0.0.1 and listening; invalid on failure
  std::uint16_t port = 0;
  std::string erreur;         // French, when the socket is invalid
  std::string avertissement;  // French, for stderr: the address changed or is not remembered
};

[[nodiscard]] EcouteNavigateur ouvrirEcouteNavigateur(const ReglesPortNavigateur& regles);

// Asks 127.0.0.1:port for a command without a token: browser mode answers with its own refusal.
[[nodiscard]] bool zobrixNavigateurALEcoute(
    std::uint16_t port, std::chrono::milliseconds delai = std::chrono::seconds(1));

}  // namespace zobrix
