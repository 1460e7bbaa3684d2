/*
 * Compares the resource table built into the executable with the interface folder it was made
 * from. The tests cover completeness and exact bytes, the sharing of identical contents, and the
 * security policy written in the entry page.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "hote/identite.hpp"
#include "ressources/table_ressources.hpp"

namespace zobrix {
namespace {
namespace fs = std::filesystem;

// Binary mode keeps line endings as they are, which a byte-for-byte comparison needs on Windows.
std::string lire(const fs::path& fichier) {
  std::ifstream flux(fichier, std::ios::binary);
  std::ostringstream contenu;
  contenu << flux.rdbuf();
  return contenu.str();
}

// The executable carries every file of the interface build, byte for byte.
TEST(RessourcesEmbarquees, ContiennentToutLeDossierDeLInterface) {
  const fs::path dist = ZOBRIX_DIST_ESSAI;
  ASSERT_TRUE(fs::is_directory(dist)) << dist;
  const TableRessources& table = tableRessourcesEmbarquee();
  std::size_t fichiers = 0;
  for (const auto& entree : fs::recursive_directory_iterator(dist)) {
    if (!entree.is_regular_file()) continue;
    ++fichiers;
    // Table paths start with "/" and use forward slashes on every platform: medias/a.svg under the
    // folder becomes "/medias/a.svg".
    std::string chemin(1, '/');
    chemin += fs::relative(entree.path(), dist).generic_string();
    // The exact lookup comes first because chercher answers an unknown path with the entry page,
    // which would hide a missing file.
    ASSERT_NE(table.entreeExacte(chemin), nullptr) << chemin;
    const auto trouvee = table.chercher(chemin);
    ASSERT_TRUE(trouvee.has_value()) << chemin;
    EXPECT_EQ(trouvee->chemin, chemin);
    EXPECT_EQ(trouvee->contenu, lire(entree.path())) << chemin;
  }
  // The loop proves that no file is missing; equal counts prove that the table has no extra entry.
  EXPECT_EQ(table.entrees().size(), fichiers);
  ASSERT_NE(table.entreeExacte("/index.html"), nullptr);
  EXPECT_EQ(table.chercher("/une/route/de/l-interface")->chemin, "/index.html");
}

// Identical files are stored once: the icons share the logo's bytes.
TEST(RessourcesEmbarquees, ContenusIdentiquesStockesUneFois) {
  const TableRessources& table = tableRessourcesEmbarquee();
  const struct {
    const char* a;
    const char* b;
  } paires[] = {
      {"/icon-512.png", "/medias/logos/logo-peintre-batiment-512.png"},
      {"/favicon.svg", "/medias/logos/logo-peintre-batiment-hdr.svg"},
  };
  for (const auto& p : paires) {
    const EntreeRessource* a = table.entreeExacte(p.a);
    const EntreeRessource* b = table.entreeExacte(p.b);
    ASSERT_NE(a, nullptr) << p.a;
    ASSERT_NE(b, nullptr) << p.b;
    // Compares addresses, not bytes: two equal copies stored separately would fail.
    EXPECT_EQ(a->contenu_brotli.data(), b->contenu_brotli.data()) << p.a;
  }
}

// The entry page carries the window's policy plus the WebSocket sources of browser use.
TEST(RessourcesEmbarquees, LaPageDEntreePorteLaPolitiqueDeLaFenetre) {
  const auto page = tableRessourcesEmbarquee().chercher("/index.html");
  ASSERT_TRUE(page.has_value());
  const std::string marque = "http-equiv=\"Content-Security-Policy\"";
  const auto meta = page->contenu.find(marque);
  ASSERT_NE(meta, std::string::npos);
  // The search starts at the policy's own marker, so the content of an earlier tag is not picked
  // up; 9 is the length of content=" up to the first character of the value.
  const auto debut = page->contenu.find("content=\"", meta) + 9;
  const std::string politique = page->contenu.substr(debut, page->contenu.find('"', debut) - debut);
  EXPECT_EQ(politique, std::string(kPolitiqueSecurite) + " ws://127.0.0.1:* ws://localhost:*");
}

}  // namespace
}  // namespace zobrix
