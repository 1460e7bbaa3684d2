/*
 * Saves a file sent whole as base64 and opens external links, both offered as named commands in
 * the table. A save cleans the two names, decodes the content, creates the folder under the
 * documents folder, replaces the file and may then open it. The folder lookup and the opening go
 * through ServicesFichiers, and failures come back as a Resultat with a French message.
 */
#include "commandes/commandes_fichiers.hpp"

#include <system_error>

#include "commandes/base64.hpp"
#include "commandes/enregistrement_morceaux.hpp"
#include "commandes/nom_fichier.hpp"
#include "systeme/dossiers.hpp"
#include "systeme/ecriture_fichier.hpp"

namespace zobrix {
namespace fs = std::filesystem;

namespace {
// The final slash is part of the rule: it ends the host name, so a longer host that begins with
// the same letters does not match.
constexpr std::string_view kPrefixeWhatsApp = "https://wa.me/";
}

ServicesFichiers servicesFichiersSysteme() {
  return ServicesFichiers{[] { return dossierDocuments(); }, ouvrirAvecApplicationParDefaut};
}

Resultat enregistrerFichierLocal(const DemandeEnregistrement& demande,
                                 const ServicesFichiers& services) {
  // Each name is reduced to a single path component, so "a/b" becomes "a_b" and adds no folder
  // level. The path returned at the end therefore shows the name really used.
  const std::string dossier = nettoyerNomFichier(demande.dossierApp, "ZOBRIX");
  const std::string nom = nettoyerNomFichier(demande.nomFichier, "document-zobrix.pdf");

  // Decode before touching the disk: invalid content must leave nothing behind.
  const auto octets = decoderBase64(demande.contenuBase64);
  if (!octets) return Resultat::echec("Caractère base64 invalide");

  const fs::path cible = services.dossierDocuments() / dossier;
  std::error_code erreur;
  fs::create_directories(cible, erreur);
  // The error code is tested, not the returned bool, which is also false when the folder already
  // exists.
  if (erreur) return Resultat::echec("Création dossier impossible : " + erreur.message());

  const fs::path fichier = cible / nom;
  const Resultat ecriture = remplacerFichier(fichier, *octets);
  if (!ecriture.ok) return Resultat::echec("Écriture fichier impossible : " + ecriture.erreur);

  // Opening is a courtesy: the file is saved whatever happens here.
  if (demande.ouvrirApres) (void)services.ouvrir(texteDepuisChemin(fichier));
  return Resultat::succes(texteDepuisChemin(fichier));
}

bool estUrlExterneAutorisee(std::string_view url) { return url.rfind(kPrefixeWhatsApp, 0) == 0; }

Resultat ouvrirUrlExterne(const std::string& url, const ServicesFichiers& services) {
  if (!estUrlExterneAutorisee(url)) {
    return Resultat::echec(
        "Ouverture refusée : seuls les liens WhatsApp (https://wa.me/…) peuvent être ouverts.");
  }
  // Here the opening is the whole purpose, so its failure is the command's failure, unlike after a
  // save.
  const Resultat ouverture = services.ouvrir(url);
  if (!ouverture.ok) return Resultat::echec("Ouverture externe impossible : " + ouverture.erreur);
  return Resultat::succes();
}

void ajouterCommandesFichiers(TableCommandes& table, const ServicesFichiers& services) {
  // The handler captures its own copy of the services, because it outlives this call and the
  // reference it received.
  table.ajouter(Commande{"enregistrer_fichier_local",
                         {{"dossierApp", TypeArgument::Texte},
                          {"nomFichier", TypeArgument::Texte},
                          {"contenuBase64", TypeArgument::Texte},
                          {"ouvrirApres", TypeArgument::Booleen}},
                         [services](const nlohmann::json& arguments) {
                           return enregistrerFichierLocal(
                               DemandeEnregistrement{arguments.at("dossierApp").get<std::string>(),
                                                     arguments.at("nomFichier").get<std::string>(),
                                                     arguments["contenuBase64"].get<std::string>(),
                                                     arguments.at("ouvrirApres").get<bool>()},
                               services);
                         }});
  table.ajouter(Commande{"ouvrir_url_externe",
                         {{"url", TypeArgument::Texte}},
                         [services](const nlohmann::json& arguments) {
                           return ouvrirUrlExterne(arguments.at("url").get<std::string>(),
                                                   services);
                         }});
  // One registry is created per call and shared by the piece commands, which keep it alive.
  ajouterCommandesMorceaux(table, services, std::make_shared<RegistreTransferts>());
}

}  // namespace zobrix
