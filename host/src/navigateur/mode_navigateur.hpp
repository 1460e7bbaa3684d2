#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "commandes/resultat.hpp"
#include "commandes/table_commandes.hpp"
#include "http/socket_shim.hpp"
#include "navigateur/acces_navigateur.hpp"
#include "navigateur/port_navigateur.hpp"
#include "ressources/table_ressources.hpp"

namespace zobrix {

// Body cap of browser mode. It listens on loopback only and checks its token on every command,
// and the page saves whole files through it, far above what the LAN accepts from other devices.
inline constexpr std::uint64_t kTailleMaxCorpsNavigateur = 64ULL * 1024 * 1024;

// Serves `contexte` on `ecoute` (bound on 127.0.0.1, listening, non-blocking) with the browser
// body cap until `actif` clears, then waits for the connections still running.
void servirNavigateur(reseau::Socket ecoute, const std::atomic<bool>& actif,
                      const ContexteNavigateur& contexte);

// Serves the interface and the commands on 127.0.0.1 (port chosen by `regles_port`), prints
// "ZOBRIX_URL=http://127.0.0.1:<port>/#jeton=<token>" on stdout, and runs until SIGINT or
// SIGTERM or arreterModeNavigateur(). A failure to start comes back as the error.
// `apres_demarrage` is called with the printed address once the server listens.
[[nodiscard]] Resultat executerModeNavigateur(
    const ReglesPortNavigateur& regles_port, const TableRessources& ressources,
    const TableCommandes& commandes,
    const std::function<void(const std::string& url)>& apres_demarrage = {});

// Ends executerModeNavigateur from any thread (as SIGTERM does).
void arreterModeNavigateur();

}  // namespace zobrix
