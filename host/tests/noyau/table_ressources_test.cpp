/*
 * Checks how a requested path finds a packed resource and how a path's extension gives its content
 * type. The lookup tests run on a small table of Brotli-compressed contents and compare the
 * decompressed result, so they cover path resolution and decompression together.
 */
#include <gtest/gtest.h>

#include "compression_essai.hpp"
#include "ressources/table_ressources.hpp"
#include "ressources/types_contenu.hpp"

namespace zobrix {
namespace {

// The compressed strings are declared before the table because members are initialised in
// declaration order and the table is built from them.
class RechercheRessources : public ::testing::Test {
 protected:
  const std::string page = essai::compresserBrotli("<html>entrée</html>");
  const std::string aide = essai::compresserBrotli("aide");
  const std::string guide = essai::compresserBrotli("guide");
  // Five thousand equal bytes compress to very little, so reading them back tests an output far
  // larger than its stored form; 0x89 alone is also not valid UTF-8.
  const std::string logo = essai::compresserBrotli(std::string(5000, '\x89'));
  const std::string cafe = essai::compresserBrotli("café");
  const TableRessources table{{
      {"/index.html", "text/html; charset=utf-8", page},
      {"/aide.html", "text/html; charset=utf-8", aide},
      {"/guide/index.html", "text/html; charset=utf-8", guide},
      {"/icon-512.png", "image/png", logo},
      {"/medias/logos/logo-peintre-batiment-512.png", "image/png", logo},
      {"/caf\xc3\xa9 menu.txt", "application/octet-stream", cafe},
  }};
};

TEST_F(RechercheRessources, TrouveLaPremiereEntreeExistante) {
  // A missing leading "/" is tolerated, and a name without extension may find its .html file or
  // its folder's index.html. Percent escapes are decoded in either case, so %C3%A9 and %c3%a9 both
  // give "é". A malformed escape or an unknown path ends at the entry page instead of failing.
  const struct {
    std::string demande;
    std::string chemin;
    std::string contenu;
  } cas[] = {
      {"/", "/index.html", "<html>entrée</html>"},
      {"", "/index.html", "<html>entrée</html>"},
      {"/index.html", "/index.html", "<html>entrée</html>"},
      {"/aide", "/aide.html", "aide"},
      {"aide.html", "/aide.html", "aide"},
      {"/guide", "/guide/index.html", "guide"},
      {"/guide/", "/index.html", "<html>entrée</html>"},
      {"/caf%C3%A9%20menu.txt", "/caf\xc3\xa9 menu.txt", "café"},
      {"/caf%c3%a9%20menu.txt", "/caf\xc3\xa9 menu.txt", "café"},
      {"/rejoindre-equipe", "/index.html", "<html>entrée</html>"},
      {"/assets/absent-123.js", "/index.html", "<html>entrée</html>"},
      {"//aide", "/index.html", "<html>entrée</html>"},  // only one "/" is removed
      {"/%", "/index.html", "<html>entrée</html>"},
      {"/%zz", "/index.html", "<html>entrée</html>"},
      {"/icon-512.png", "/icon-512.png", std::string(5000, '\x89')},
  };
  for (const auto& c : cas) {
    const auto trouvee = table.chercher(c.demande);
    // Needed before the dereferences below; with an entry page in the table, each of these
    // requests has an answer.
    ASSERT_TRUE(trouvee.has_value()) << c.demande;
    EXPECT_EQ(trouvee->chemin, c.chemin) << c.demande;
    EXPECT_EQ(trouvee->contenu, c.contenu) << c.demande;
  }
  EXPECT_EQ(table.chercher("/icon-512.png")->type_contenu, "image/png");
  // The type comes from the entry found, not from the request, since "/aide" has no extension.
  EXPECT_EQ(table.chercher("/aide")->type_contenu, "text/html; charset=utf-8");
}

TEST_F(RechercheRessources, SansPageDEntreeUnCheminInconnuManque) {
  // Without "/index.html" there is nothing to fall back on: "/aide" still finds its .html file,
  // but the root and unknown paths give an empty result.
  const TableRessources sans_entree{{{"/aide.html", "text/html; charset=utf-8", aide}}};
  EXPECT_TRUE(sans_entree.chercher("/aide").has_value());
  EXPECT_FALSE(sans_entree.chercher("/").has_value());
  EXPECT_FALSE(sans_entree.chercher("/autre").has_value());
  // An empty table is valid and finds nothing, even for the entry page's own path.
  EXPECT_FALSE(TableRessources({}).chercher("/index.html").has_value());
}

TEST(TypesContenu, SelonLExtensionEnMinuscules) {
  // Only a dot in the last path segment starts an extension, so "/dossier.d/fichier" has none, and
  // neither has a bare "js". Case is ignored, and an absent, empty or unlisted extension gives the
  // generic binary type.
  const struct {
    const char* chemin;
    const char* type;
  } cas[] = {
      {"/index.html", "text/html; charset=utf-8"},
      {"/assets/index-AbC.js", "application/javascript; charset=utf-8"},
      {"/x.MJS", "application/javascript; charset=utf-8"},
      {"/assets/index-x.css", "text/css; charset=utf-8"},
      {"/favicon.svg", "image/svg+xml"},
      {"/ICON-256.PNG", "image/png"},
      {"/a.jpg", "image/jpeg"},
      {"/a.jpeg", "image/jpeg"},
      {"/donnees.json", "application/json; charset=utf-8"},
      {"/f.woff2", "font/woff2"},
      {"/favicon.ico", "image/x-icon"},
      {"/a.txt", "application/octet-stream"},
      {"/sans-extension", "application/octet-stream"},
      {"/dossier.d/fichier", "application/octet-stream"},
      {"/a.", "application/octet-stream"},
      {"a.HTML", "text/html; charset=utf-8"},  // dist-relative paths of the LAN delivery
      {"a.b", "application/octet-stream"},
      {"js", "application/octet-stream"},
  };
  for (const auto& c : cas) EXPECT_EQ(typeContenuPourChemin(c.chemin), c.type) << c.chemin;
}

}  // namespace
}  // namespace zobrix
