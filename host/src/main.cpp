// The ZOBRIX host: one window showing the embedded interface, or the same interface served to a
// browser on this computer, with the host commands behind both.

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "fenetre/fenetre.hpp"
#include "hote/hote.hpp"
#include "hote/identite.hpp"
#include "hote/ligne_commande.hpp"
#include "navigateur/mode_navigateur.hpp"
#include "systeme/dossiers.hpp"

namespace {

int echecDemarrage(const std::string& erreur) {
  std::cerr << "Erreur au démarrage de l'application ZOBRIX : " << erreur << std::endl;
  return 1;
}

int lancerFenetre(std::shared_ptr<const zobrix::TableCommandes> commandes) {
  zobrix::ConfigurationFenetre configuration;
  configuration.titre = zobrix::kNomAffichage;
  configuration.identifiant_application = zobrix::kIdentifiantApplication;
  const zobrix::Environnement env = zobrix::environnementSysteme();
  configuration.dossier_donnees_web =
      zobrix::dossierApplication(zobrix::dossierDonneesLocales(env).value_or(env.dossierTemporaire),
                                 zobrix::kIdentifiantApplication);
  configuration.ressources = &zobrix::tableRessourcesEmbarquee();
  configuration.commandes = std::move(commandes);
  configuration.politique_securite = zobrix::kPolitiqueSecurite;
#ifdef ZOBRIX_CROCHETS_ESSAI
  // Test build only: the program users run has no such entry.
  if (const char* script = std::getenv("ZOBRIX_ESSAI_SCRIPT")) configuration.script_essai = script;
  if (const char* capture = std::getenv("ZOBRIX_ESSAI_CAPTURE")) {
    configuration.capture_essai = capture;
    if (!configuration.script_essai) configuration.script_essai = "return true;";
  }
#endif

  int code_sortie = 0;
  const zobrix::Resultat demarrage = zobrix::executerFenetre(configuration, code_sortie);
  if (!demarrage.ok) return echecDemarrage(demarrage.erreur);
  return code_sortie;
}

}  // namespace

int main(int argc, char** argv) {
  const zobrix::AnalyseLancement analyse =
      zobrix::analyserLigneCommande(std::vector<std::string>(argv + 1, argv + argc));
  if (!analyse.lancement) return echecDemarrage(analyse.erreur);

  switch (analyse.lancement->mode) {
    case zobrix::ModeLancement::Version:
      std::cout << zobrix::kVersion << std::endl;
      return 0;
    case zobrix::ModeLancement::Navigateur: {
      const auto hote = zobrix::creerHote();
      zobrix::ReglesPortNavigateur regles;
      regles.port_demande = analyse.lancement->port;
      if (const auto donnees = zobrix::dossierDonneesLocales()) {
        regles.fichier_memoire =
            zobrix::dossierApplication(*donnees, zobrix::kIdentifiantApplication) /
            "port-navigateur";
      }
      regles.zobrix_deja_la = [](std::uint16_t port) {
        return zobrix::zobrixNavigateurALEcoute(port);
      };
      const zobrix::Resultat resultat = zobrix::executerModeNavigateur(
          regles, zobrix::tableRessourcesEmbarquee(), hote->commandes);
      return resultat.ok ? 0 : echecDemarrage(resultat.erreur);
    }
    case zobrix::ModeLancement::Fenetre: {
      const auto hote = zobrix::creerHote();
      return lancerFenetre(std::shared_ptr<const zobrix::TableCommandes>(hote, &hote->commandes));
    }
  }
  return 1;
}
