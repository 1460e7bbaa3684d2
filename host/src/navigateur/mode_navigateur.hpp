#pragma once

#include <cstdint>
#include <optional>

#include "commandes/resultat.hpp"
#include "commandes/table_commandes.hpp"
#include "ressources/table_ressources.hpp"

namespace zobrix {

// Serves the interface and the commands on 127.0.0.1 (a free port when none is given), prints
// "ZOBRIX_URL=http://127.0.0.1:<port>/#jeton=<token>" on stdout, and runs until SIGINT or
// SIGTERM. A failure to start comes back as the error.
[[nodiscard]] Resultat executerModeNavigateur(std::optional<std::uint16_t> port,
                                              const TableRessources& ressources,
                                              const TableCommandes& commandes);

}  // namespace zobrix
