#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zobrix {

enum class ModeLancement { Fenetre, Navigateur, Version };

struct Lancement {
  ModeLancement mode = ModeLancement::Fenetre;
  std::optional<std::uint16_t> port;  // browser mode: --port N (navigateur/port_navigateur.hpp)
};

struct AnalyseLancement {
  std::optional<Lancement> lancement;
  std::string erreur;  // French, when lancement is empty
};

// zobrix | zobrix --navigateur [--port N] | zobrix --version
[[nodiscard]] AnalyseLancement analyserLigneCommande(const std::vector<std::string>& arguments);

}  // namespace zobrix
