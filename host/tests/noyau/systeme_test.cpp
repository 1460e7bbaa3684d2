// The system helpers every part shares: random tokens, secret comparison, atomic file replace.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <set>
#include <thread>

#include "noyau/dossier_temporaire.hpp"
#include "systeme/alea.hpp"
#include "systeme/dossiers.hpp"
#include "systeme/ecriture_fichier.hpp"
#include "systeme/secrets.hpp"

namespace zobrix {
namespace {

TEST(Secrets, JetonsHexadecimauxNouveauxAChaqueFois) {
  std::set<std::string> vus;
  for (int i = 0; i < 8; ++i) {
    const auto jeton = jetonHexAleatoire();
    ASSERT_TRUE(jeton.has_value());
    EXPECT_EQ(jeton->size(), 64u);
    EXPECT_EQ(jeton->find_first_not_of("0123456789abcdef"), std::string::npos) << *jeton;
    vus.insert(*jeton);
  }
  EXPECT_EQ(vus.size(), 8u);
  EXPECT_EQ(jetonHexAleatoire(3)->size(), 6u);
}

TEST(Secrets, ComparaisonATempsConstant) {
  EXPECT_TRUE(egauxTempsConstant("abc", "abc"));
  EXPECT_TRUE(egauxTempsConstant("", ""));
  EXPECT_FALSE(egauxTempsConstant("abc", "abd"));
  EXPECT_FALSE(egauxTempsConstant("abc", "abcd"));
  EXPECT_FALSE(egauxTempsConstant("", "a"));
}

std::string lire(const std::filesystem::path& fichier) {
  std::ifstream flux(fichier, std::ios::binary);
  return {std::istreambuf_iterator<char>(flux), std::istreambuf_iterator<char>()};
}

TEST(RemplacerFichier, RemplaceEntierementSansResteEtSignaleLesErreurs) {
  const essai::DossierTemporaire dossier;
  const auto fichier = dossier.chemin() / cheminDepuisUtf8("état é.json");
  ASSERT_TRUE(remplacerFichier(fichier, "premier contenu assez long").ok);
  ASSERT_TRUE(remplacerFichier(fichier, "second").ok);
  EXPECT_EQ(lire(fichier), "second");
  // Nothing but the target is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dossier.chemin()),
                          std::filesystem::directory_iterator()),
            1);

  const Resultat sans_dossier = remplacerFichier(dossier.chemin() / "absent" / "f.txt", "x");
  EXPECT_FALSE(sans_dossier.ok);
  EXPECT_FALSE(sans_dossier.erreur.empty());
  // A folder standing where the file should be: the rename fails and the temp file goes.
  std::filesystem::create_directory(dossier.chemin() / "occupe");
  std::ofstream(dossier.chemin() / "occupe" / "dedans") << "x";
  EXPECT_FALSE(remplacerFichier(dossier.chemin() / "occupe", "x").ok);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dossier.chemin()),
                          std::filesystem::directory_iterator()),
            2);
}

// Another program reading the file for a moment (an antivirus scanning what we just wrote, an
// indexer) must not make the next save fail: on Windows such a reader blocks the rename.
TEST(RemplacerFichier, UnLecteurQuiTientLaCibleUnInstantNeFaitPasEchouer) {
  const essai::DossierTemporaire dossier;
  const auto fichier = dossier.chemin() / cheminDepuisUtf8("état.json");
  ASSERT_TRUE(remplacerFichier(fichier, "ancien").ok);
  bool ouvert = false;
  std::atomic<bool> pret{false};
  std::thread lecteur([&] {
    std::ifstream flux(fichier, std::ios::binary);
    ouvert = flux.is_open();
    pret = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  });
  while (!pret.load()) std::this_thread::yield();
  const Resultat remplacement = remplacerFichier(fichier, "nouveau");
  lecteur.join();
  ASSERT_TRUE(ouvert);
  EXPECT_TRUE(remplacement.ok) << remplacement.erreur;
  EXPECT_EQ(lire(fichier), "nouveau");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dossier.chemin()),
                          std::filesystem::directory_iterator()),
            1);
}

}  // namespace
}  // namespace zobrix
