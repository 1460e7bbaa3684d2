/*
 * Checks which folder is picked for documents and for local data, depending on environment
 * variables and the `user-dirs.dirs` file. The table cases pass an `Environnement` built from
 * maps, so the machine's own variables and files play no part. Rows that set several sources at
 * once fix their order of priority. The last case sets real process variables and calls the same
 * functions without an argument.
 */
#include <gtest/gtest.h>

#include <map>

#include "noyau/dossier_temporaire.hpp"
#include "systeme/dossiers.hpp"

namespace zobrix {
namespace {

// The functions keep their own copies of the maps, so the result outlives the arguments. A missing
// key gives no value, while a key set to "" gives an empty text: the cases need both.
Environnement environnementFictif(std::map<std::string, std::string> variables,
                                  std::map<std::string, std::string> fichiers = {}) {
  Environnement env;
  env.variable = [variables](const char* nom) -> std::optional<std::string> {
    const auto trouvee = variables.find(nom);
    if (trouvee == variables.end()) return std::nullopt;
    return trouvee->second;
  };
  env.lireFichier = [fichiers](const std::filesystem::path& f) -> std::optional<std::string> {
    // `generic_string()` uses forward slashes on every system, so the keys written in the tables
    // match on Windows too.
    const auto trouve = fichiers.find(f.generic_string());
    if (trouve == fichiers.end()) return std::nullopt;
    return trouve->second;
  };
  env.dossierTemporaire = "/tmp-systeme";
  return env;
}

TEST(DossierDocuments, SuitLOrdreDesSources) {
  // `USERPROFILE` and `HOME` get `Documents` appended, while `LOCALAPPDATA` and `XDG_DATA_HOME`
  // are used as they are. For the `user-dirs.dirs` row, `HOME` is `/h`: the file is read under
  // `/h/.config`, its desktop line is passed over, and `$HOME/Mes documents` becomes `/h/Mes
  // documents`.
  const struct {
    const char* nom;
    std::map<std::string, std::string> variables;
    std::map<std::string, std::string> fichiers;
    std::string attendu;
  } cas[] = {
      {"profil d'abord",
       {{"USERPROFILE", "/u/jean"}, {"LOCALAPPDATA", "/u/local"}, {"HOME", "/home/jean"}},
       {},
       "/u/jean/Documents"},
      {"profil vide ignoré", {{"USERPROFILE", ""}, {"LOCALAPPDATA", "/u/local"}}, {}, "/u/local"},
      {"données locales ensuite", {{"LOCALAPPDATA", "/u/local"}, {"HOME", "/h"}}, {}, "/u/local"},
      {"dossier XDG déclaré", {{"HOME", "/h"}, {"XDG_DOCUMENTS_DIR", "/d/docs"}}, {}, "/d/docs"},
      {"user-dirs.dirs",
       {{"HOME", "/h"}},
       {{"/h/.config/user-dirs.dirs",
         "# x\nXDG_DESKTOP_DIR=\"$HOME/Bureau\"\n"
         "XDG_DOCUMENTS_DIR=\"$HOME/Mes documents\"\n"}},
       "/h/Mes documents"},
      {"user-dirs.dirs sous XDG_CONFIG_HOME",
       {{"HOME", "/h"}, {"XDG_CONFIG_HOME", "/cfg"}},
       {{"/cfg/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"/srv/docs\"\n"}},
       "/srv/docs"},
      {"sans user-dirs.dirs", {{"HOME", "/h"}}, {}, "/h/Documents"},
      {"données XDG sans HOME", {{"XDG_DATA_HOME", "/x/data"}}, {}, "/x/data"},
      {"données XDG relatives ignorées", {{"XDG_DATA_HOME", "x/data"}}, {}, "/tmp-systeme"},
      {"rien du tout", {}, {}, "/tmp-systeme"},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(dossierDocuments(environnementFictif(c.variables, c.fichiers)),
              std::filesystem::path(c.attendu))
        << c.nom;
  }
}

// One rule for the window's web data, browser mode's port and the LAN state file.
TEST(DossierDonneesLocales, SuitLOrdreDesSources) {
  // An empty variable or a relative `XDG_DATA_HOME` counts as absent. With no source left the
  // answer is no folder, not the temporary one used for documents.
  const struct {
    std::map<std::string, std::string> variables;
    std::optional<std::string> attendu;
  } cas[] = {
      {{{"LOCALAPPDATA", "/l"}, {"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/l"},
      {{{"LOCALAPPDATA", ""}, {"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/x"},
      {{{"XDG_DATA_HOME", "relatif"}, {"HOME", "/h"}}, "/h/.local/share"},
      {{{"XDG_DATA_HOME", "relatif"}}, std::nullopt},
      {{{"HOME", "/h"}}, "/h/.local/share"},
      {{}, std::nullopt},
  };
  for (const auto& c : cas) {
    const auto dossier = dossierDonneesLocales(environnementFictif(c.variables));
    EXPECT_EQ(dossier, c.attendu ? std::optional<std::filesystem::path>(*c.attendu) : std::nullopt);
  }
  EXPECT_EQ(dossierApplication("/l", "com.zobrix.peintre-batiment"),
            std::filesystem::path("/l/ZOBRIX/com.zobrix.peintre-batiment"));
}

// The real environment, with a user whose folders carry accents (UTF-16 paths on Windows).
TEST(DossierDocuments, LitLeVraiEnvironnementAvecDesAccents) {
  const essai::DossierTemporaire racine;
  const std::string profil = texteDepuisChemin(racine.chemin()) + "/Amélie Koné";
  const std::string local = texteDepuisChemin(racine.chemin()) + "/Données locales";
  // Both variables are read on every system, so this case also runs outside Windows.
  essai::definirVariable("USERPROFILE", profil.c_str());
  essai::definirVariable("LOCALAPPDATA", local.c_str());
  EXPECT_EQ(dossierDocuments(), cheminDepuisUtf8(profil) / "Documents");
  EXPECT_EQ(dossierDonneesLocales(), cheminDepuisUtf8(local));
  // The way back from path to text must give the same UTF-8 bytes, accents included.
  EXPECT_EQ(texteDepuisChemin(*dossierDonneesLocales()), local);
  // These variables belong to the whole process and would otherwise still be set for the cases
  // that run after this one.
  essai::definirVariable("USERPROFILE", nullptr);
  essai::definirVariable("LOCALAPPDATA", nullptr);
}

}  // namespace
}  // namespace zobrix
