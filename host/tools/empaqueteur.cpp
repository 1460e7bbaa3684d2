// Packs the built interface folder into a C++ source: one Brotli-compressed byte string per
// distinct content, and a table from each absolute path to its content and content type.
//
//   zobrix_empaqueteur <dossier dist> <fichier .cpp produit>

#include <brotli/encode.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ressources/types_contenu.hpp"

namespace fs = std::filesystem;

namespace {

struct Fichier {
  std::string chemin;   // "/assets/index-abc.js"
  std::size_t contenu;  // index into the distinct contents
};

std::string lireFichier(const fs::path& fichier) {
  std::ifstream flux(fichier, std::ios::binary);
  std::ostringstream contenu;
  contenu << flux.rdbuf();
  return contenu.str();
}

std::string compresser(const std::string& brut) {
  std::string sortie(BrotliEncoderMaxCompressedSize(brut.size()), '\0');
  std::size_t taille = sortie.size();
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                             brut.size(), reinterpret_cast<const std::uint8_t*>(brut.data()),
                             &taille, reinterpret_cast<std::uint8_t*>(sortie.data()))) {
    throw std::runtime_error("compression Brotli impossible");
  }
  sortie.resize(taille);
  return sortie;
}

// A C++ string literal, cut into lines; octal escapes are always three digits so that a
// following digit is never swallowed.
void ecrireLitteral(std::ostream& sortie, const std::string& octets) {
  std::size_t colonne = 0;
  sortie << "    \"";
  for (const char c : octets) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F && c != '"' && c != '\\' && c != '?') {
      sortie << c;
      colonne += 1;
    } else {
      char echappement[5];
      (void)std::snprintf(echappement, sizeof echappement, "\\%03o", u);
      sortie << echappement;
      colonne += 4;
    }
    if (colonne >= 96) {
      sortie << "\"\n    \"";
      colonne = 0;
    }
  }
  sortie << "\"";
}

std::string litteralCourt(const std::string& texte) {
  std::ostringstream sortie;
  sortie << '"';
  for (const char c : texte) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F && c != '"' && c != '\\' && c != '?') {
      sortie << c;
    } else {
      char echappement[5];
      (void)std::snprintf(echappement, sizeof echappement, "\\%03o", u);
      sortie << echappement;
    }
  }
  sortie << '"';
  return sortie.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage : zobrix_empaqueteur <dossier dist> <sortie.cpp>\n";
    return 2;
  }
  const fs::path dist = argv[1];
  const fs::path sortie_cpp = argv[2];

  try {
    std::vector<Fichier> fichiers;
    std::vector<std::string> contenus;  // distinct raw contents
    std::map<std::string, std::size_t> index_par_contenu;

    // Sorted first, so that the same folder always gives the same source.
    std::vector<fs::path> trouves;
    if (fs::is_directory(dist)) {
      for (const auto& entree : fs::recursive_directory_iterator(dist)) {
        if (entree.is_regular_file()) trouves.push_back(entree.path());
      }
    } else {
      std::cerr << "zobrix_empaqueteur : " << dist << " est introuvable, table vide\n";
    }
    std::sort(trouves.begin(), trouves.end());
    for (const fs::path& trouve : trouves) {
      std::string brut = lireFichier(trouve);
      auto [position, nouveau] = index_par_contenu.try_emplace(brut, contenus.size());
      if (nouveau) contenus.push_back(std::move(brut));
      std::string chemin = "/";
      chemin += fs::relative(trouve, dist).generic_string();
      fichiers.push_back({std::move(chemin), position->second});
    }

    fs::create_directories(sortie_cpp.parent_path());
    const fs::path temporaire = sortie_cpp.string() + ".partiel";
    {
      std::ofstream sortie(temporaire, std::ios::binary | std::ios::trunc);
      sortie
          << "// Produced by zobrix_empaqueteur from the interface build; do not edit.\n"
          << "#include \"ressources/table_ressources.hpp\"\n\nnamespace zobrix {\nnamespace {\n\n";
      std::vector<std::size_t> tailles;
      for (std::size_t i = 0; i < contenus.size(); ++i) {
        const std::string compresse = compresser(contenus[i]);
        tailles.push_back(compresse.size());
        sortie << "// " << contenus[i].size() << " bytes, " << compresse.size()
               << " compressed\nconstexpr char kContenu" << i << "[] =\n";
        ecrireLitteral(sortie, compresse);
        sortie << ";\n\n";
      }
      sortie << "}  // namespace\n\nconst TableRessources& tableRessourcesEmbarquee() {\n"
             << "  static const TableRessources table({\n";
      for (const Fichier& fichier : fichiers) {
        sortie << "      {" << litteralCourt(fichier.chemin) << ", "
               << litteralCourt(std::string(zobrix::typeContenuPourChemin(fichier.chemin)))
               << ", std::string_view(kContenu" << fichier.contenu << ", "
               << tailles[fichier.contenu] << ")},\n";
      }
      sortie << "  });\n  return table;\n}\n\n}  // namespace zobrix\n";
      if (!sortie) throw std::runtime_error("écriture impossible");
    }
    fs::rename(temporaire, sortie_cpp);
    std::cout << "zobrix_empaqueteur : " << fichiers.size() << " fichiers, " << contenus.size()
              << " contenus distincts\n";
  } catch (const std::exception& erreur) {
    std::cerr << "zobrix_empaqueteur : " << erreur.what() << "\n";
    return 1;
  }
  return 0;
}
