/*
 * Drives the commands that save a local file piece by piece, through the same command table the
 * host calls. A piece enters as base64 or raw bytes, its arguments are checked, it is appended to
 * a temporary file, and the last piece turns that file into the target. The registry is shared
 * between the commands and the tests, which count its open transfers to see that success and
 * failure both release them. Pieces of one transfer must arrive with indexes 0, 1, 2 and so on,
 * under the same file name.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <vector>

#include "commandes/enregistrement_morceaux.hpp"
#include "dossier_temporaire.hpp"
#include "fichiers_essai.hpp"
#ifdef _WIN32
#include "systeme/texte_windows.hpp"
#endif

namespace zobrix {
namespace {
namespace fs = std::filesystem;

// The system's own text for a file that is not there.
#ifdef _WIN32
const std::string kFichierAbsent = texteErreurWindows(2);  // ERROR_FILE_NOT_FOUND
#else
const std::string kFichierAbsent = "No such file or directory";
#endif
using nlohmann::json;

// An accepted identifier is exactly 32 lowercase hexadecimal digits; RefusAvantToutEcrit shows
// upper case and a 33rd digit being refused.
const std::string kTransfert = "0123456789abcdef0123456789abcdef";
const std::string kAutre = "fedcba9876543210fedcba9876543210";

using essai::lireFichier;
using essai::nomsDans;

// GoogleTest builds a new fixture for each test, so each one starts with an empty registry, an
// unused folder, no recorded openings and the clock at its starting point.
class EnregistrementMorceaux : public ::testing::Test {
 protected:
  EnregistrementMorceaux() {
    ServicesFichiers services;
    // The path is computed when a command asks for it, so a test can first put something in its
    // place, as DossierImpossibleNeLaissePasDeTransfert does with a plain file.
    services.dossierDocuments = [this] { return racine.chemin() / "Documents"; };
    // Records the target instead of opening it, so that tests can check both whether an opening
    // was requested and for which path.
    services.ouvrir = [this](const std::string& cible) {
      ouvertures.push_back(cible);
      return Resultat::succes();
    };
    // The registry reads the time through this function, so moving maintenant forward ages the
    // transfers without any waiting.
    registre = std::make_shared<RegistreTransferts>([this] { return maintenant; });
    ajouterCommandesMorceaux(table, services, registre);
  }

  // Must agree with the documents folder given in the constructor and with the "Z" sent as
  // dossierApp by both helpers.
  fs::path dossier() const { return racine.chemin() / "Documents" / "Z"; }

  Resultat morceau(std::int64_t index, const std::string& base64, bool dernier,
                   const std::string& id = kTransfert, const std::string& nom = "s.json",
                   bool ouvrir = false) {
    return table.appeler("enregistrer_morceau_fichier_local", json{{"dossierApp", "Z"},
                                                                   {"nomFichier", nom},
                                                                   {"transfert", id},
                                                                   {"index", index},
                                                                   {"contenuBase64", base64},
                                                                   {"dernier", dernier},
                                                                   {"ouvrirApres", ouvrir}});
  }

  // The same piece as raw bytes (browser mode's binary body): no contenuBase64.
  Resultat morceauBrut(std::int64_t index, std::string_view octets, bool dernier,
                       const std::string& id = kTransfert) {
    // The bytes travel beside the JSON arguments, so they need no encoding and may contain zeros
    // or invalid UTF-8.
    return table.appelerAvecOctets("enregistrer_morceau_fichier_local",
                                   json{{"dossierApp", "Z"},
                                        {"nomFichier", "s.json"},
                                        {"transfert", id},
                                        {"index", index},
                                        {"dernier", dernier},
                                        {"ouvrirApres", false}},
                                   octets);
  }

  // Declared before the table and the registry, so the folder outlives them: members are destroyed
  // in reverse order.
  essai::DossierTemporaire racine;
  TableCommandes table;
  std::shared_ptr<RegistreTransferts> registre;
  // Stays at the clock's epoch until a test adds to it; no transfer can expire by itself during a
  // slow run.
  std::chrono::steady_clock::time_point maintenant{};
  std::vector<std::string> ouvertures;
};

TEST_F(EnregistrementMorceaux, LesMorceauxBoutAboutDonnentLeFichierAuDernierSeulement) {
  fs::create_directories(dossier());
  // The unnamed stream closes at the end of this statement, so the old content is on disk before
  // the first piece arrives.
  std::ofstream(dossier() / "s.json") << "ancien";
  ASSERT_TRUE(morceau(0, "eyJh", false).ok);  // {"a
  ASSERT_TRUE(morceau(1, "Ijpb", false).ok);  // ":[
  // Until the last piece the earlier file is untouched; the pieces wait in one temporary file.
  EXPECT_EQ(lireFichier(dossier() / "s.json"), "ancien");
  // Two names: s.json with its old content, and the temporary file shared by pieces 0 and 1.
  EXPECT_EQ(nomsDans(dossier()).size(), 2u);
  // The line break inside the base64 is skipped: "MSwy" gives "1,2" and "XX0=" gives "]}". This is
  // also the one piece that asks for the file to be opened.
  const Resultat fin = morceau(2, "MSwy\nXX0=", true, kTransfert, "s.json", true);  // 1,2]}
  ASSERT_TRUE(fin.ok) << fin.erreur;
  EXPECT_EQ(fin.texte, (dossier() / "s.json").string());
  EXPECT_EQ(lireFichier(dossier() / "s.json"), R"({"a":[1,2]})");
  EXPECT_EQ(nomsDans(dossier()), std::vector<std::string>{"s.json"});
  // Exactly one opening, with the very path returned to the caller.
  EXPECT_EQ(ouvertures, std::vector<std::string>{*fin.texte});
  EXPECT_EQ(registre->nombre(), 0u);
}

TEST_F(EnregistrementMorceaux, LesMorceauxBrutsSontEcritsTelsQuelsEtSeMelentAuxMorceauxBase64) {
  // The explicit length of 8 is needed because the text starts with a zero byte, at which a plain
  // conversion to std::string would stop, leaving it empty.
  const std::string binaire("\0\xff\r\n\r\n{\x80", 8);
  ASSERT_TRUE(morceauBrut(0, binaire, false).ok);
  ASSERT_TRUE(morceau(1, "QQ==", false).ok);  // A
  // An empty piece adds no bytes but still uses up its index, so the next one must be 3.
  ASSERT_TRUE(morceauBrut(2, "", false).ok);
  const Resultat fin = morceauBrut(3, "}", true);
  ASSERT_TRUE(fin.ok) << fin.erreur;
  EXPECT_EQ(lireFichier(dossier() / "s.json"), binaire + "A}");
  EXPECT_EQ(nomsDans(dossier()), std::vector<std::string>{"s.json"});
  EXPECT_EQ(registre->nombre(), 0u);

  // The other arguments are checked as in the text form; only the base64 one may be missing.
  const struct {
    const char* cas;
    std::function<Resultat()> appel;
    std::string erreur;
  } refus[] = {
      {"identifiant invalide", [&] { return morceauBrut(0, "x", true, "../x"); },
       "Identifiant de transfert invalide"},
      {"argument manquant",
       [&] {
         // Both index and transfert are absent here, among others; the message names transfert.
         return table.appelerAvecOctets("enregistrer_morceau_fichier_local",
                                        json{{"dossierApp", "Z"}, {"nomFichier", "s.json"}}, "x");
       },
       "Argument manquant pour enregistrer_morceau_fichier_local : transfert"},
      {"pas un objet",
       [&] { return table.appelerAvecOctets("enregistrer_morceau_fichier_local", json(), "x"); },
       "Arguments invalides pour enregistrer_morceau_fichier_local : un objet JSON est attendu"},
      {"commande sans forme binaire",
       [&] {
         return table.appelerAvecOctets("abandonner_fichier_local", json{{"transfert", kTransfert}},
                                        "x");
       },
       "La commande abandonner_fichier_local n'accepte pas de contenu binaire"},
      {"commande inconnue", [&] { return table.appelerAvecOctets("inconnue", json::object(), ""); },
       "Commande inconnue : inconnue"},
  };
  // The calls are stored as functions and run only here, after the save above has finished, so a
  // refusal that wrote something would show in the folder check below.
  for (const auto& c : refus) EXPECT_EQ(c.appel().erreur, c.erreur) << c.cas;
  EXPECT_EQ(nomsDans(dossier()), std::vector<std::string>{"s.json"});
}

TEST_F(EnregistrementMorceaux, UnSeulMorceauVideEtNomsNettoyesCommeLEnregistrementSimple) {
  // Piece 0 is also the last, so the transfer starts and ends in one call. The outer dots are
  // trimmed, then "°" and "/" each become one underscore, although "°" takes two bytes in UTF-8.
  const Resultat r = morceau(0, "", true, kTransfert, "..Sauvegarde n°1/2.json.");
  ASSERT_TRUE(r.ok) << r.erreur;
  EXPECT_EQ(r.texte, (dossier() / "Sauvegarde n_1_2.json").string());
  EXPECT_EQ(lireFichier(dossier() / "Sauvegarde n_1_2.json"), "");
  EXPECT_TRUE(ouvertures.empty());
}

TEST_F(EnregistrementMorceaux, DeuxTransfertsEntrelacesRestentSepares) {
  // "QQ==" is "A" and "Qg==" is "B", so a piece written to the wrong temporary file would show as
  // "AB" or "BA". Both transfers use index 1 next, which shows that the expected index is kept per
  // transfer.
  ASSERT_TRUE(morceau(0, "QQ==", false, kTransfert, "a.csv").ok);
  ASSERT_TRUE(morceau(0, "Qg==", false, kAutre, "b.csv").ok);
  ASSERT_TRUE(morceau(1, "QQ==", true, kTransfert, "a.csv").ok);
  ASSERT_TRUE(morceau(1, "Qg==", true, kAutre, "b.csv").ok);
  EXPECT_EQ(lireFichier(dossier() / "a.csv"), "AA");
  EXPECT_EQ(lireFichier(dossier() / "b.csv"), "BB");
}

// Any fault drops the whole transfer: the target keeps its earlier content, no temporary file
// stays behind, and later pieces of that transfer are refused too.
TEST_F(EnregistrementMorceaux, UnePanneAbandonneToutLeTransfert) {
  const std::string inattendu =
      "Enregistrement interrompu (morceau inattendu) : recommencez l'enregistrement.";
  // Each fault runs just after piece 0 was accepted, so the registry expects index 1 for s.json.
  // Index 2 skips a piece, 0 repeats one, and 1 under the name t.json has the right index but the
  // wrong file.
  const struct {
    const char* cas;
    std::function<Resultat()> faute;
    std::string erreur;
  } cas[] = {
      {"morceau sauté", [&] { return morceau(2, "QQ==", true); }, inattendu},
      {"morceau répété", [&] { return morceau(0, "QQ==", false); }, inattendu},
      {"morceau d'index négatif", [&] { return morceau(-1, "QQ==", false); }, inattendu},
      {"autre fichier", [&] { return morceau(1, "QQ==", true, kTransfert, "t.json"); }, inattendu},
      {"base64 invalide", [&] { return morceau(1, "QU-_", true); }, "Caractère base64 invalide"},
      {"morceau brut sauté", [&] { return morceauBrut(2, "QQ", true); }, inattendu},
      {"abandon demandé",
       [&] {
         // Giving up is a successful command, hence the empty error expected; its effects on the
         // files and the registry are the same as those of a fault.
         return table.appeler("abandonner_fichier_local", json{{"transfert", kTransfert}});
       },
       ""},
      {"temporaire disparu",
       [&] {
         for (const auto& n : nomsDans(dossier())) {
           // The next piece must report the missing file, not create it again: a new file would
           // hold only the later pieces and lose the first.
           if (n.ends_with(".partiel")) fs::remove(dossier() / n);
         }
         return morceau(1, "QQ==", false);
       },
       "Écriture fichier impossible : " + kFichierAbsent},
  };
  // Needed before the loop because the test itself writes s.json there, ahead of the first
  // command.
  fs::create_directories(dossier());
  for (const auto& c : cas) {
    std::ofstream(dossier() / "s.json") << "ancien";
    // The same identifier is used in each round, so this also shows that a dropped transfer can be
    // started again from piece 0.
    ASSERT_TRUE(morceau(0, "QQ==", false).ok) << c.cas;
    const Resultat r = c.faute();
    EXPECT_EQ(r.erreur, c.erreur) << c.cas;
    // Index 1 would continue the transfer opened above; its refusal shows that the fault removed
    // the whole transfer and not just the bad piece.
    EXPECT_EQ(morceau(1, "QQ==", true).erreur, inattendu) << c.cas;
    EXPECT_EQ(lireFichier(dossier() / "s.json"), "ancien") << c.cas;
    EXPECT_EQ(nomsDans(dossier()), std::vector<std::string>{"s.json"}) << c.cas;
    EXPECT_EQ(registre->nombre(), 0u) << c.cas;
  }
}

TEST_F(EnregistrementMorceaux, RefusAvantToutEcrit) {
  // The last row has a valid identifier but uses "-", which belongs to the URL variant of base64
  // and is not accepted here.
  const struct {
    std::string id;
    std::string base64;
    std::string erreur;
  } cas[] = {
      {"../../../etc/passwd", "QQ==", "Identifiant de transfert invalide"},
      {"0123456789ABCDEF0123456789ABCDEF", "QQ==", "Identifiant de transfert invalide"},
      {kTransfert + "0", "QQ==", "Identifiant de transfert invalide"},
      {kTransfert, "Q-Q=", "Caractère base64 invalide"},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(morceau(0, c.base64, true, c.id).erreur, c.erreur) << c.id;
  }
  // Even the application folder is absent, so the identifier and the base64 are both checked
  // before any folder is created.
  EXPECT_FALSE(fs::exists(dossier()));
  // Several arguments are missing; the error names nomFichier, ahead of transfert.
  EXPECT_EQ(table.appeler("enregistrer_morceau_fichier_local", json{{"dossierApp", "Z"}}).erreur,
            "Argument manquant pour enregistrer_morceau_fichier_local : nomFichier");
}

TEST_F(EnregistrementMorceaux, UnTransfertDelaisseExpireEtLeNombreEstBorne) {
  ASSERT_TRUE(morceau(0, "QQ==", false, kTransfert, "delaisse.json").ok);
  // One second past the allowed inactivity, so the result does not depend on how the exact limit
  // is treated.
  maintenant += RegistreTransferts::kInactiviteMax + std::chrono::seconds(1);
  // Starting another transfer sweeps the stale one and its temporary file away.
  ASSERT_TRUE(morceau(0, "QQ==", false, kAutre, "frais.json").ok);
  EXPECT_EQ(nomsDans(dossier()).size(), 1u);
  // The temporary file's name contains the transfer identifier, which tells whose file survived
  // the sweep.
  EXPECT_NE(nomsDans(dossier())[0].find(kAutre), std::string::npos);
  EXPECT_FALSE(morceau(1, "QQ==", true, kTransfert, "delaisse.json").ok);

  // Starts from the live count, since kAutre's transfer already takes a place. The clock no longer
  // moves, so none of these expire while the registry fills up.
  for (std::size_t n = registre->nombre(); n < RegistreTransferts::kTransfertsMax; ++n) {
    std::string id = kTransfert;
    // Replacing the first digit gives a distinct valid identifier for each n: n = 1 gives
    // "1123...". This holds for a limit of at most 16, the number of digits available.
    id[0] = "0123456789abcdef"[n];
    ASSERT_TRUE(morceau(0, "QQ==", false, id, std::to_string(n) + ".csv").ok);
  }
  // Thirty-two times "e" is a valid, unused identifier, so only the limit can cause this refusal.
  EXPECT_EQ(morceau(0, "QQ==", false, std::string(32, 'e'), "g").erreur,
            "Trop d'enregistrements de fichiers en cours : réessayez dans quelques minutes.");
  // The refused transfer left no temporary file: there is one file per accepted transfer and no
  // more.
  EXPECT_EQ(nomsDans(dossier()).size(), RegistreTransferts::kTransfertsMax);
}

TEST_F(EnregistrementMorceaux, DossierImpossibleNeLaissePasDeTransfert) {
  fs::create_directories(racine.chemin());
  // A plain file takes the place of the documents folder, so "Documents/Z" cannot be created under
  // it.
  std::ofstream(racine.chemin() / "Documents") << "x";
  const Resultat r = morceau(0, "QQ==", false);
  // Finding the text at position 0 is a prefix test; what follows it comes from the system and
  // varies by platform.
  EXPECT_EQ(r.erreur.rfind("Création dossier impossible : ", 0), 0u) << r.erreur;
  EXPECT_EQ(registre->nombre(), 0u);
}

}  // namespace
}  // namespace zobrix
