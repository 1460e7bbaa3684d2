/*
 * Writes a large file piece by piece into a temporary file, then publishes it under its final
 * name. Piece 0 registers the transfer and creates the temporary file; each later piece must first
 * take the transfer from the registry, and hands it back with the next expected number unless it
 * is the last. The registry's lock covers only its own bookkeeping: while a piece is written, the
 * busy mark is what keeps other threads away. Base64 and raw-byte calls meet in the same function
 * and share one registry.
 */
#include "commandes/enregistrement_morceaux.hpp"

#include <system_error>
#include <utility>

#include "commandes/base64.hpp"
#include "commandes/nom_fichier.hpp"
#include "systeme/dossiers.hpp"
#include "systeme/fichier_partiel.hpp"

namespace zobrix {
namespace fs = std::filesystem;

namespace {

constexpr const char* kMorceauInattendu =
    "Enregistrement interrompu (morceau inattendu) : recommencez l'enregistrement.";
constexpr const char* kIdentifiantInvalide = "Identifiant de transfert invalide";

// Leaves out contenuBase64, since the content travels separately as bytes. The at() and get()
// calls throw on a missing or mistyped argument, so the table's argument check must come first.
DemandeMorceau lireDemande(const nlohmann::json& arguments) {
  return DemandeMorceau{
      arguments.at("dossierApp").get<std::string>(), arguments.at("nomFichier").get<std::string>(),
      arguments.at("transfert").get<std::string>(),  arguments.at("index").get<std::int64_t>(),
      arguments.at("dernier").get<bool>(),           arguments.at("ouvrirApres").get<bool>(),
  };
}

}  // namespace

RegistreTransferts::RegistreTransferts(Horloge horloge) : horloge_(std::move(horloge)) {}

// The caller must already hold verrou_, which cannot be locked twice by one thread. It runs only
// when a transfer is registered, so a stale entry can stay until then.
void RegistreTransferts::oublierInactifs() {
  const auto limite = horloge_() - kInactiviteMax;
  for (auto it = entrees_.begin(); it != entrees_.end();) {
    // A busy entry is kept however old it is, because its holder may still be writing to the
    // temporary file.
    if (!it->second.occupe && it->second.activite < limite) {
      supprimerFichierPartiel(it->second.transfert.temporaire);
      it = entrees_.erase(it);
    } else {
      ++it;
    }
  }
}

RegistreTransferts::Inscription RegistreTransferts::inscrire(const std::string& id,
                                                             Transfert transfert) {
  const std::lock_guard verrou(verrou_);
  oublierInactifs();
  // The checks and the insertion share one lock, so two threads cannot both claim an identifier or
  // the last place. The identifier is tested first, so a repeated piece 0 is recognised even when
  // all 16 places are taken.
  if (entrees_.count(id) != 0) return Inscription::IdentifiantPris;
  if (entrees_.size() >= kTransfertsMax) return Inscription::TropDeTransferts;
  // The entry is born busy: piece 0 is written after the lock is released, and neither the purge
  // nor another piece may touch it meanwhile.
  entrees_.emplace(id, Entree{std::move(transfert), horloge_(), true, false});
  return Inscription::Faite;
}

std::optional<RegistreTransferts::Transfert> RegistreTransferts::prendre(const std::string& id,
                                                                         std::int64_t index,
                                                                         const fs::path& fichier) {
  const std::lock_guard verrou(verrou_);
  const auto it = entrees_.find(id);
  if (it == entrees_.end()) return std::nullopt;
  Entree& entree = it->second;
  // Every piece carries its own folder and file name, so the target is compared too: a piece
  // naming another file must not be appended to this one.
  if (entree.occupe || entree.transfert.prochain != index || entree.transfert.fichier != fichier) {
    return std::nullopt;
  }
  entree.occupe = true;
  entree.activite = horloge_();
  // Returns a copy, so the caller can work without the lock. The caller must end with rendre or
  // terminer, otherwise the entry stays busy and is never purged.
  return entree.transfert;
}

void RegistreTransferts::rendre(const std::string& id, std::int64_t prochain) {
  const std::lock_guard verrou(verrou_);
  const auto it = entrees_.find(id);
  if (it == entrees_.end()) return;
  // An abandon that arrived during the write could only leave a mark; the deletion it asked for
  // happens here.
  if (it->second.abandonne) {
    supprimerFichierPartiel(it->second.transfert.temporaire);
    entrees_.erase(it);
    return;
  }
  it->second.occupe = false;
  it->second.activite = horloge_();
  it->second.transfert.prochain = prochain;
}

// Leaves the disk alone: the caller has already dealt with the temporary file. It also discards an
// abandon mark, so an abandon received while the last piece is being handled does not undo the
// publication.
void RegistreTransferts::terminer(const std::string& id) {
  const std::lock_guard verrou(verrou_);
  entrees_.erase(id);
}

void RegistreTransferts::abandonner(const std::string& id) {
  const std::lock_guard verrou(verrou_);
  const auto it = entrees_.find(id);
  if (it == entrees_.end()) return;
  // Another thread may be writing to the temporary file, so only the mark is set and rendre
  // finishes the job.
  if (it->second.occupe) {
    it->second.abandonne = true;
    return;
  }
  supprimerFichierPartiel(it->second.transfert.temporaire);
  entrees_.erase(it);
}

std::size_t RegistreTransferts::nombre() {
  const std::lock_guard verrou(verrou_);
  return entrees_.size();
}

bool estIdentifiantTransfert(std::string_view texte) {
  if (texte.size() != 32) return false;
  for (const char c : texte) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

namespace {

// Piece 0: the registration, then the folder and the temporary file.
Resultat commencerTransfert(const DemandeMorceau& demande, const fs::path& dossier,
                            const fs::path& fichier, RegistreTransferts& registre,
                            RegistreTransferts::Transfert& transfert) {
  // Filled before registration because the registry receives a copy; the caller goes on using this
  // one to find the temporary file.
  transfert = {fichier, cheminTemporaire(fichier, demande.transfert), 0};
  // Registration comes before any disk work, so a refused transfer creates neither folder nor
  // file.
  switch (registre.inscrire(demande.transfert, transfert)) {
    case RegistreTransferts::Inscription::Faite:
      break;
    case RegistreTransferts::Inscription::IdentifiantPris:
      // A second piece 0 means the two sides disagree: the transfer cannot be trusted any more.
      registre.abandonner(demande.transfert);
      return Resultat::echec(kMorceauInattendu);
    case RegistreTransferts::Inscription::TropDeTransferts:
      return Resultat::echec(
          "Trop d'enregistrements de fichiers en cours : réessayez dans quelques minutes.");
  }
  std::error_code erreur;
  fs::create_directories(dossier, erreur);
  if (erreur) {
    // Without this the entry would stay busy, hold one of the places and block a new attempt under
    // the same identifier.
    registre.terminer(demande.transfert);
    return Resultat::echec("Création dossier impossible : " + erreur.message());
  }
  const Resultat creation = creerFichierPartiel(transfert.temporaire);
  if (!creation.ok) {
    registre.terminer(demande.transfert);
    return Resultat::echec("Écriture fichier impossible : " + creation.erreur);
  }
  return Resultat::succes();
}

}  // namespace

Resultat enregistrerMorceauFichierLocal(const DemandeMorceau& demande, std::string_view octets,
                                        const ServicesFichiers& services,
                                        RegistreTransferts& registre) {
  // Checked here as well as in the base64 handler, because the raw-byte handler comes straight to
  // this function.
  if (!estIdentifiantTransfert(demande.transfert)) {
    return Resultat::echec(kIdentifiantInvalide);
  }
  const fs::path dossier =
      services.dossierDocuments() / nettoyerNomFichier(demande.dossierApp, "ZOBRIX");
  const fs::path fichier = dossier / nettoyerNomFichier(demande.nomFichier, "document-zobrix.pdf");

  RegistreTransferts::Transfert transfert;
  // A file that fits in one piece has index 0 and dernier set: it is registered, written and
  // published in a single call.
  if (demande.index == 0) {
    const Resultat debut = commencerTransfert(demande, dossier, fichier, registre, transfert);
    if (!debut.ok) return debut;
  } else {
    auto pris = registre.prendre(demande.transfert, demande.index, fichier);
    if (!pris) {
      // A lost, repeated or misdirected piece ends the whole transfer. For example, piece 3
      // arriving when 2 is expected drops it, and the interface must start again from 0.
      registre.abandonner(demande.transfert);
      return Resultat::echec(kMorceauInattendu);
    }
    transfert = std::move(*pris);
  }

  const Resultat ajout = ajouterAuFichierPartiel(transfert.temporaire, octets);
  if (!ajout.ok) {
    // The file is removed before the entry: while the entry exists, no new transfer can take this
    // identifier and reuse the same temporary path.
    supprimerFichierPartiel(transfert.temporaire);
    registre.terminer(demande.transfert);
    return Resultat::echec("Écriture fichier impossible : " + ajout.erreur);
  }
  if (!demande.dernier) {
    registre.rendre(demande.transfert, demande.index + 1);
    return Resultat::succes();
  }
  const Resultat publication = publierFichierPartiel(transfert.temporaire, fichier);
  // Forgotten only after the publication attempt, for the same reason, and whether or not it
  // succeeded.
  registre.terminer(demande.transfert);
  if (!publication.ok) {
    return Resultat::echec("Écriture fichier impossible : " + publication.erreur);
  }
  // Opening is a courtesy: the file is saved whatever happens here.
  if (demande.ouvrirApres) (void)services.ouvrir(texteDepuisChemin(fichier));
  return Resultat::succes(texteDepuisChemin(fichier));
}

void ajouterCommandesMorceaux(TableCommandes& table, const ServicesFichiers& services,
                              std::shared_ptr<RegistreTransferts> registre) {
  auto morceau =
      Commande{"enregistrer_morceau_fichier_local",
               {{"dossierApp", TypeArgument::Texte},
                {"nomFichier", TypeArgument::Texte},
                {"transfert", TypeArgument::Texte},
                {"index", TypeArgument::Entier},
                {"contenuBase64", TypeArgument::Texte},
                {"dernier", TypeArgument::Booleen},
                {"ouvrirApres", TypeArgument::Booleen}},
               [services, registre](const nlohmann::json& arguments) {
                 const DemandeMorceau demande = lireDemande(arguments);
                 if (!estIdentifiantTransfert(demande.transfert)) {
                   return Resultat::echec(kIdentifiantInvalide);
                 }
                 // Borrows the text from the JSON instead of copying it, as a piece may be large.
                 const auto octets =
                     decoderBase64(arguments.at("contenuBase64").get_ref<const std::string&>());
                 if (!octets) {
                   // The transfer has not been taken for this piece yet, so the registry has to be
                   // told directly to drop it.
                   registre->abandonner(demande.transfert);
                   return Resultat::echec("Caractère base64 invalide");
                 }
                 return enregistrerMorceauFichierLocal(demande, *octets, services, *registre);
               }};
  // Names the argument that a raw-byte call may omit, since its content arrives beside the JSON.
  morceau.argument_octets = "contenuBase64";
  morceau.executer_octets = [services, registre](const nlohmann::json& arguments,
                                                 std::string_view octets) {
    return enregistrerMorceauFichierLocal(lireDemande(arguments), octets, services, *registre);
  };
  table.ajouter(std::move(morceau));
  table.ajouter(Commande{"abandonner_fichier_local",
                         {{"transfert", TypeArgument::Texte}},
                         [registre](const nlohmann::json& arguments) {
                           // An unknown identifier is ignored, so abandoning twice, or after the
                           // end, still succeeds.
                           registre->abandonner(arguments.at("transfert").get<std::string>());
                           return Resultat::succes();
                         }});
}

}  // namespace zobrix
