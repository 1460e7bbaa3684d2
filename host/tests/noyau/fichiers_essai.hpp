#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zobrix::essai {

// The bytes of a file, read back by the file tests.
inline std::string lireFichier(const std::filesystem::path& fichier) {
  std::ifstream flux(fichier, std::ios::binary);
  std::ostringstream contenu;
  contenu << flux.rdbuf();
  return contenu.str();
}

// The names in a folder, sorted; empty when the folder does not exist.
inline std::vector<std::string> nomsDans(const std::filesystem::path& dossier) {
  std::vector<std::string> noms;
  if (!std::filesystem::exists(dossier)) return noms;
  for (const auto& entree : std::filesystem::directory_iterator(dossier)) {
    noms.push_back(entree.path().filename().string());
  }
  std::sort(noms.begin(), noms.end());
  return noms;
}

}  // namespace zobrix::essai
