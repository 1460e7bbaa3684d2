// The ZOBRIX host: one window showing the embedded interface, or the same interface served to a
// browser on this computer, with the host commands behind both.

#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fenetre/fenetre.hpp"
#include "hote/hote.hpp"
#include "hote/identite.hpp"
#include "hote/ligne_commande.hpp"
#include "navigateur/mode_navigateur.hpp"
#include "systeme/dossiers.hpp"
#include "systeme/ouverture.hpp"

namespace {

// Prints the cause of a failed start on stderr; the returned 1 travels back through main as the
// exit code.
int echecDemarrage(const std::string& erreur) {
  std::cerr << "Erreur au démarrage de l'application ZOBRIX : " << erreur << std::endl;
  return 1;
}

// Gathers what ouvrirEcouteNavigateur needs to pick a port. When no data folder is known,
// fichier_memoire stays empty, and a port picked by the system is then used without being
// remembered.
zobrix::ReglesPortNavigateur reglesPort(std::optional<std::uint16_t> port_demande) {
  zobrix::ReglesPortNavigateur regles;
  regles.port_demande = port_demande;
  if (const auto donnees = zobrix::dossierDonneesLocales()) {
    regles.fichier_memoire =
        zobrix::dossierApplication(*donnees, zobrix::kIdentifiantApplication) / "port-navigateur";
  }
  // Passed as a callback so that the network probe runs only when the preferred port could not be
  // opened. It uses the probe's default delay of one second.
  regles.zobrix_deja_la = [](std::uint16_t port) { return zobrix::zobrixNavigateurALEcoute(port); };
  return regles;
}

// Blocks for as long as browser mode runs. The server works on hote.commandes by address, so hote
// must outlive this call. A stop by signal counts as success and gives exit code 0.
int lancerNavigateur(const zobrix::Hote& hote, std::optional<std::uint16_t> port) {
  const zobrix::Resultat resultat = zobrix::executerModeNavigateur(
      reglesPort(port), zobrix::tableRessourcesEmbarquee(), hote.commandes);
  return resultat.ok ? 0 : echecDemarrage(resultat.erreur);
}

// The window's web view is missing (Windows without the WebView2 runtime): the owner is never
// left without the program. Browser mode serves the interface, the default browser opens it,
// and a native message says what happened; closing that message ends the program.
int lancerRepliNavigateur(const zobrix::Hote& hote, const std::string& raison) {
  std::cerr << "ZOBRIX : " << raison << " ; ouverture dans le navigateur." << std::endl;
  // No port is requested here, so the fallback takes the remembered or default port, the same
  // choice as a browser start without a port.
  const zobrix::Resultat resultat = zobrix::executerModeNavigateur(
      reglesPort(std::nullopt), zobrix::tableRessourcesEmbarquee(), hote.commandes,
      [raison](const std::string& url) {
        (void)zobrix::ouvrirAvecApplicationParDefaut(url);
        // The callback runs before the serving loop starts, so waiting for the message here would
        // leave the browser without an answer. The thread is detached and outlives the callback,
        // which is why it holds its own copies of raison and url.
        std::thread([raison, url] {
          const std::string texte =
              "ZOBRIX n'a pas pu ouvrir sa fenêtre : " + raison +
              ".\n\nZOBRIX s'ouvre à la place dans votre navigateur internet, à l'adresse :\n" +
              url +
              "\n\nLes données saisies dans le navigateur restent sur cet ordinateur, rangées "
              "dans ce navigateur, à part de celles de la fenêtre ZOBRIX.\n\nGardez ce "
              "message ouvert pendant votre travail : le fermer arrête ZOBRIX.\n\nPour "
              "retrouver la fenêtre, installez « Microsoft Edge WebView2 Runtime ».";
          // When this returns false the server is left running, and a signal remains the way to
          // stop it.
          if (zobrix::afficherMessageNatif(std::string(zobrix::kNomAffichage), texte)) {
            zobrix::arreterModeNavigateur();
          }
        }).detach();
      });
  return resultat.ok ? 0 : echecDemarrage(resultat.erreur);
}

int lancerFenetre(const std::shared_ptr<zobrix::Hote>& hote) {
  zobrix::ConfigurationFenetre configuration;
  configuration.titre = zobrix::kNomAffichage;
  configuration.identifiant_application = zobrix::kIdentifiantApplication;
  const zobrix::Environnement env = zobrix::environnementSysteme();
  // The temporary folder is used when the environment gives no local data folder, so the web view
  // is handed a path in every case.
  configuration.dossier_donnees_web =
      zobrix::dossierApplication(zobrix::dossierDonneesLocales(env).value_or(env.dossierTemporaire),
                                 zobrix::kIdentifiantApplication);
  configuration.ressources = &zobrix::tableRessourcesEmbarquee();
  // This shared_ptr points at the command table but shares ownership of the whole Hote, so the
  // table cannot disappear while the configuration or a copy of it is in use.
  configuration.commandes = std::shared_ptr<const zobrix::TableCommandes>(hote, &hote->commandes);
  configuration.politique_securite = zobrix::kPolitiqueSecurite;
#ifdef ZOBRIX_CROCHETS_ESSAI
  // Test build only: the program users run has no such entry. Read before any thread starts.
  if (const char* script = std::getenv("ZOBRIX_ESSAI_SCRIPT")) {  // NOLINT(concurrency-mt-unsafe)
    configuration.script_essai = script;
  }
  if (const char* capture = std::getenv("ZOBRIX_ESSAI_CAPTURE")) {  // NOLINT(concurrency-mt-unsafe)
    configuration.capture_essai = capture;
    // A capture requested without a script gets a trivial one that succeeds at once.
    if (!configuration.script_essai) configuration.script_essai = "return true;";
  }
#endif

  int code_sortie = 0;
  bool moteur_absent = false;
  const zobrix::Resultat demarrage =
      zobrix::executerFenetre(configuration, code_sortie, moteur_absent);
  // Must come before the test of demarrage.ok: a missing engine leads to the browser fallback,
  // with the error text as its reason, and not to a failed start.
  if (moteur_absent) return lancerRepliNavigateur(*hote, demarrage.erreur);
  if (!demarrage.ok) return echecDemarrage(demarrage.erreur);
  return code_sortie;
}

}  // namespace

int main(int argc, char** argv) {
  // argv[0] is the program's own name, so the analysis receives the arguments after it.
  const zobrix::AnalyseLancement analyse =
      zobrix::analyserLigneCommande(std::vector<std::string>(argv + 1, argv + argc));
  if (!analyse.lancement) return echecDemarrage(analyse.erreur);

  switch (analyse.lancement->mode) {
    case zobrix::ModeLancement::Version:
      std::cout << zobrix::kVersion << std::endl;
      return 0;
    case zobrix::ModeLancement::Navigateur:
      // The temporary Hote lives until the end of this full expression, so the reference stays
      // valid during the whole run of the server.
      return lancerNavigateur(*zobrix::creerHote(), analyse.lancement->port);
    case zobrix::ModeLancement::Fenetre:
      return lancerFenetre(zobrix::creerHote());
  }
  // Each case above returns, so this is reached only by a mode value outside the three.
  return 1;
}
