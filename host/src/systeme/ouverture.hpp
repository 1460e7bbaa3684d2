#pragma once

#include <functional>
#include <string>

#include "commandes/resultat.hpp"

namespace zobrix {

// Hands a file path or a URL to the system's default handler as one argument, never through a
// command interpreter. Returns once the handler process is started; on failure, the system error.
using OuvreurExterne = std::function<Resultat(const std::string& cible)>;

[[nodiscard]] Resultat ouvrirAvecApplicationParDefaut(const std::string& cible);

}  // namespace zobrix
