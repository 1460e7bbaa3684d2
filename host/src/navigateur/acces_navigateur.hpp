#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "commandes/table_commandes.hpp"
#include "http/reponse_http.hpp"
#include "http/requete_http.hpp"
#include "ressources/table_ressources.hpp"

namespace zobrix {

// Browser mode serves one browser on this computer. Every request must name this server by its
// loopback address (no DNS rebinding), and every command call must carry the launch token.
struct ContexteNavigateur {
  std::uint16_t port = 0;
  std::string jeton;  // 64 lower-case hex digits
  const TableRessources* ressources = nullptr;
  const TableCommandes* commandes = nullptr;
};

// The answer to a command call without the launch token. Also how a second start recognises
// browser mode already running on a port.
inline constexpr std::string_view kRefusJetonNavigateur =
    "Accès refusé : jeton de session invalide";

// "127.0.0.1:<port>" or "localhost:<port>" (host name in any case); anything else is foreign.
[[nodiscard]] bool hoteLocalAutorise(const std::string* entete_host, std::uint16_t port);

// GET/HEAD: the asset table; POST /ipc/<command>: the command table (JSON arguments as the body,
// or, with Content-Type application/octet-stream, the raw content as the body and the other
// arguments as percent-encoded JSON in X-Zobrix-Arguments); 403 before either when the Host or
// the token is wrong.
[[nodiscard]] ReponseHttp traiterRequeteNavigateur(const RequeteHttp& requete,
                                                   const ContexteNavigateur& contexte);

}  // namespace zobrix
