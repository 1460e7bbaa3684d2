/*
 * Calls the file commands through `TableCommandes`, by name and with JSON arguments, and checks
 * the `Resultat` along with its effects. The fixture gives them a Documents path inside a
 * temporary folder and an opener that only records its targets, so files are really written but
 * nothing is launched. Cases then compare the returned path or error, the folder's content and the
 * recorded openings. The last case builds its own table with small commands to check the argument
 * rules alone.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "commandes/commandes_fichiers.hpp"
#include "dossier_temporaire.hpp"
#include "fichiers_essai.hpp"
#include "systeme/dossiers.hpp"

namespace zobrix {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;

using essai::lireFichier;
using essai::nomsDans;

class CommandesFichiers : public ::testing::Test {
 protected:
  // The services capture `this` and read the members at call time, so a case can still set
  // `ouverture_echoue` after the commands are registered.
  CommandesFichiers() {
    ServicesFichiers services;
    services.dossierDocuments = [this] { return documents(); };
    services.ouvrir = [this](const std::string& cible) {
      // Recorded before the outcome is decided, so a failed opening leaves its trace too.
      ouvertures.push_back(cible);
      return ouverture_echoue ? Resultat::echec("No such file or directory") : Resultat::succes();
    };
    ajouterCommandesFichiers(table, services);
  }

  // An accented profile folder: the path must survive as UTF-8 text and as a system path.
  fs::path documents() const {
    return racine.chemin() / cheminDepuisUtf8("Amélie Koné") / "Documents";
  }

  // Sends all four arguments each time, since the table refuses a call where one is missing.
  Resultat enregistrer(const std::string& dossier, const std::string& nom,
                       const std::string& base64, bool ouvrir = false) {
    return table.appeler("enregistrer_fichier_local", json{{"dossierApp", dossier},
                                                           {"nomFichier", nom},
                                                           {"contenuBase64", base64},
                                                           {"ouvrirApres", ouvrir}});
  }

  essai::DossierTemporaire racine;
  TableCommandes table;
  std::vector<std::string> ouvertures;
  bool ouverture_echoue = false;
};

TEST_F(CommandesFichiers, EnregistreLesOctetsSousDocumentsEtRendLeChemin) {
  // The degree sign takes two bytes in UTF-8 but becomes a single `_`: replacement goes by
  // character, not by byte. The slash is replaced as well, so it cannot create a subfolder. The
  // line breaks inside the base64 text are skipped.
  const Resultat r =
      enregistrer("ZOBRIX Diveviz Evorarir Edi", "Devis n°12/2024.pdf", "JVBE\nRi0x\r\nLjQK");
  ASSERT_TRUE(r.ok) << r.erreur;
  const fs::path attendu = documents() / "ZOBRIX Diveviz Evorarir Edi" / "Devis n_12_2024.pdf";
  EXPECT_EQ(r.texte, texteDepuisChemin(attendu));
  EXPECT_EQ(lireFichier(attendu), "%PDF-1.4\n");
  EXPECT_TRUE(ouvertures.empty());
}

TEST_F(CommandesFichiers, NomsVidesRetombentSurLesDefauts) {
  // `..` falls back on the default file name instead of naming the parent folder.
  const Resultat r = enregistrer("", "..", "QQ==");
  ASSERT_TRUE(r.ok) << r.erreur;
  EXPECT_EQ(r.texte, texteDepuisChemin(documents() / "ZOBRIX" / "document-zobrix.pdf"));
}

TEST_F(CommandesFichiers, RemplaceLeFichierExistantSansLaisserDeTemporaire) {
  ASSERT_TRUE(enregistrer("Z", "a.csv", "cHJlbWllcg==").ok);  // "premier"
  // One byte over seven: anything left of the first content would show in the comparison below.
  ASSERT_TRUE(enregistrer("Z", "a.csv", "Mg==").ok);          // "2"
  EXPECT_EQ(lireFichier(documents() / "Z" / "a.csv"), "2");
  EXPECT_EQ(nomsDans(documents() / "Z"), std::vector<std::string>{"a.csv"});
}

TEST_F(CommandesFichiers, NomAuxLimitesDuSystemeDeFichiers) {
  // A temporary name made by lengthening this one would pass the limit and the write would fail.
  const std::string long_nom = std::string(251, 'n') + ".pdf";  // 255 bytes, the usual limit
  const Resultat r = enregistrer("Z", long_nom, "QQ==");
  ASSERT_TRUE(r.ok) << r.erreur;
  EXPECT_EQ(lireFichier(documents() / "Z" / long_nom), "A");
  EXPECT_EQ(nomsDans(documents() / "Z"), std::vector<std::string>{long_nom});
}

TEST_F(CommandesFichiers, Base64InvalideNEcritRien) {
  // The dash belongs to the URL variant of base64, which is refused here.
  const Resultat r = enregistrer("Z", "a.pdf", "QUJD-REVG");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.erreur, "Caractère base64 invalide");
  // Not even Documents exists, so decoding has to come before any folder is created.
  EXPECT_FALSE(fs::exists(documents()));
}

TEST_F(CommandesFichiers, EchecsDuSystemeDeFichiersPortentLeTexteDuSysteme) {
  // A file where the Documents folder should be: the folder cannot be created.
  {
    // Creates the parent only, leaving the name `Documents` free for the file written next.
    fs::create_directories(documents().parent_path());
    std::ofstream(documents()) << "x";
    const Resultat r = enregistrer("Z", "a.pdf", "QQ==");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.erreur.rfind("Création dossier impossible : ", 0), 0u) << r.erreur;
    // Something must follow the prefix: the system's own message.
    EXPECT_GT(r.erreur.size(), std::string("Création dossier impossible : ").size());
    // Frees the name, so that the next block can create Documents as a folder.
    fs::remove(documents());
  }
  // A folder where the file should be: the write cannot replace it, and the folder stays intact.
  {
    fs::create_directories(documents() / "Z" / "a.pdf" / "dedans");
    // Opening is requested, yet the recorder must stay empty: a failed write ends the command
    // before that step.
    const Resultat r = enregistrer("Z", "a.pdf", "QQ==", true);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.erreur.rfind("Écriture fichier impossible : ", 0), 0u) << r.erreur;
    EXPECT_TRUE(fs::is_directory(documents() / "Z" / "a.pdf" / "dedans"));
    // The folder is the only entry left, so the failed write also removed any temporary file.
    EXPECT_EQ(nomsDans(documents() / "Z"), std::vector<std::string>{"a.pdf"});
    EXPECT_TRUE(ouvertures.empty());
  }
}

TEST_F(CommandesFichiers, OuvrirApresEstUneCourtoisie) {
  // The file is already written when the opener fails, so the command still succeeds and returns
  // its path, the same text the opener received.
  ouverture_echoue = true;
  const Resultat r = enregistrer("Z", "fiche.pdf", "QQ==", true);
  ASSERT_TRUE(r.ok) << r.erreur;
  EXPECT_EQ(ouvertures, std::vector<std::string>{*r.texte});
}

TEST_F(CommandesFichiers, SeulsLesLiensWhatsAppSontOuverts) {
  const struct {
    std::string url;
    bool accepte;
  } cas[] = {
      {"https://wa.me/22507000000?text=Devis%20n%C2%B012", true},
      {"https://wa.me/", true},
      {"http://wa.me/22507000000", false},
      {"HTTPS://wa.me/22507000000", false},
      {"https://WA.ME/22507000000", false},
      {"https://wa.me", false},
      {"https://wa.me.example.com/", false},
      {" https://wa.me/1", false},
      {"file:///etc/passwd", false},
      {"", false},
  };
  for (const auto& c : cas) {
    // The rows share one fixture, so openings from the row before must go first.
    ouvertures.clear();
    const Resultat r = table.appeler("ouvrir_url_externe", json{{"url", c.url}});
    EXPECT_EQ(r.ok, c.accepte) << c.url;
    EXPECT_FALSE(r.texte.has_value()) << c.url;
    if (c.accepte) {
      // The link reaches the opener unchanged, percent escapes included.
      EXPECT_EQ(ouvertures, std::vector<std::string>{c.url});
    } else {
      EXPECT_TRUE(ouvertures.empty()) << c.url;
      EXPECT_NE(r.erreur.find("WhatsApp"), std::string::npos) << r.erreur;
    }
  }
}

TEST_F(CommandesFichiers, EchecDeLancementDeLOuvreurEstSignale) {
  // Opening is the whole purpose of this command, so the failure that saving a file ignores is an
  // error here.
  ouverture_echoue = true;
  const Resultat r = table.appeler("ouvrir_url_externe", json{{"url", "https://wa.me/1"}});
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.erreur, "Ouverture externe impossible : No such file or directory");
}

TEST_F(CommandesFichiers, LePontRefuseLesArgumentsAbsentsOuMalTypesAvantLaCommande) {
  // A valid call; the rows that copy it break one argument each, so the error can come from
  // nothing else.
  const json complet = {{"dossierApp", "Z"},
                        {"nomFichier", "a.pdf"},
                        {"contenuBase64", "QQ=="},
                        {"ouvrirApres", true}};
  // With several arguments missing, the error names only the first: the empty object reports
  // `dossierApp`. Texts are compared whole, so any rewording must be made here too.
  const struct {
    const char* commande;
    json arguments;
    std::string erreur;
  } cas[] = {
      {"enregistrer_fichier_local", json::object(),
       "Argument manquant pour enregistrer_fichier_local : dossierApp"},
      {"enregistrer_fichier_local",
       [&] {
         json a = complet;
         a.erase("ouvrirApres");
         return a;
       }(),
       "Argument manquant pour enregistrer_fichier_local : ouvrirApres"},
      {"enregistrer_fichier_local",
       [&] {
         // The text "true" is not converted to a boolean.
         json a = complet;
         a["ouvrirApres"] = "true";
         return a;
       }(),
       "Argument invalide pour enregistrer_fichier_local : ouvrirApres doit être un booléen"},
      {"enregistrer_fichier_local",
       [&] {
         json a = complet;
         // A null is present but of the wrong type, so it is reported as invalid, not as missing.
         a["contenuBase64"] = nullptr;
         return a;
       }(),
       "Argument invalide pour enregistrer_fichier_local : contenuBase64 doit être un texte"},
      {"ouvrir_url_externe", json{{"url", 12}},
       "Argument invalide pour ouvrir_url_externe : url doit être un texte"},
      {"ouvrir_url_externe", json::array({"https://wa.me/1"}),
       "Arguments invalides pour ouvrir_url_externe : un objet JSON est attendu"},
      {"formater_disque", json::object(), "Commande inconnue : formater_disque"},
  };
  for (const auto& c : cas) {
    const Resultat r = table.appeler(c.commande, c.arguments);
    EXPECT_FALSE(r.ok) << c.arguments.dump();
    EXPECT_EQ(r.erreur, c.erreur) << c.arguments.dump();
  }
  EXPECT_FALSE(fs::exists(documents()));
  EXPECT_TRUE(ouvertures.empty());
}

TEST(TableCommandes, ArgumentEntierEtCommandeSansArgument) {
  TableCommandes table;
  // `get<int>()` can rely on the declared type: 1.5 is refused by the table before the function
  // runs.
  table.ajouter({"demarrer", {{"port", TypeArgument::Entier}}, [](const json& a) {
                   return Resultat::succes(std::to_string(a.at("port").get<int>()));
                 }});
  table.ajouter({"etat", {}, [](const json&) { return Resultat::succes("pret"); }});
  // An exception must not leave `appeler`: it comes back as a failed result with the command's
  // name and the exception's text.
  table.ajouter({"fragile", {}, [](const json&) -> Resultat { throw std::runtime_error("boum"); }});

  EXPECT_EQ(table.appeler("demarrer", json{{"port", 0}}).texte, "0");
  EXPECT_EQ(table.appeler("demarrer", json{{"port", 1.5}}).erreur,
            "Argument invalide pour demarrer : port doit être un nombre entier");
  EXPECT_EQ(table.appeler("demarrer", json::object()).erreur,
            "Argument manquant pour demarrer : port");
  // `json()` is null, accepted like an empty object when the command declares no argument.
  EXPECT_EQ(table.appeler("etat", json()).texte, "pret");
  EXPECT_EQ(table.appeler("etat", json::object()).texte, "pret");
  EXPECT_EQ(table.appeler("fragile", json::object()).erreur,
            "Erreur interne de la commande fragile : boum");
  EXPECT_TRUE(table.contient("etat"));
  EXPECT_FALSE(table.contient("inconnue"));
}

}  // namespace
}  // namespace zobrix
