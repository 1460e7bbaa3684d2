/*
 * Checks the cleaning of file and folder names: outer spaces then outer dots are trimmed,
 * unaccepted characters become underscores, and a fallback replaces a name left empty or still
 * containing "..".
 */
#include <gtest/gtest.h>

#include "commandes/nom_fichier.hpp"

namespace zobrix {
namespace {

TEST(NettoyerNomFichier, GardeUnNomSurOuRetombeSurLeDefaut) {
  // For "../../etc/passwd", trimming leaves "/../etc/passwd", whose inner ".." selects the
  // fallback. A final line break is not trimmed like a space: it becomes an underscore.
  const struct {
    std::string entree;
    std::string attendu;
  } cas[] = {
      {"Devis n°12/2024.pdf", "Devis n_12_2024.pdf"},
      {"..rapport.pdf.", "rapport.pdf"},
      {"a..b.pdf", "document-zobrix.pdf"},
      {"...", "document-zobrix.pdf"},
      {"", "document-zobrix.pdf"},
      {"   ", "document-zobrix.pdf"},
      {"  facture.pdf  ", "facture.pdf"},
      {" . caché . ", " cach_ "},  // spaces trimmed first, then the dots
      {"Élève été.csv", "_l_ve _t_.csv"},
      {"sync-pnt-1700000000000.json", "sync-pnt-1700000000000.json"},
      {"a\\b:c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i"},
      {"tab\tnl\n", "tab_nl_"},
      {"€ 😀.pdf", "_ _.pdf"},
      {"..\\..\\windows", "document-zobrix.pdf"},
      {"../../etc/passwd", "document-zobrix.pdf"},
      {std::string("nul\0octet", 9), "nul_octet"},
      {"\xff\xfe.pdf", "__.pdf"},  // stray bytes that are not UTF-8 count one each
  };
  for (const auto& c : cas) {
    EXPECT_EQ(nettoyerNomFichier(c.entree, "document-zobrix.pdf"), c.attendu) << c.entree;
  }
}

// The fallback is the caller's choice, so the same function serves folder names.
TEST(NettoyerNomFichier, DossierVideDevientZobrix) {
  EXPECT_EQ(nettoyerNomFichier("", "ZOBRIX"), "ZOBRIX");
  EXPECT_EQ(nettoyerNomFichier("ZOBRIX Diveviz Evorarir Edi", "ZOBRIX"),
            "ZOBRIX Diveviz Evorarir Edi");
}

}  // namespace
}  // namespace zobrix
