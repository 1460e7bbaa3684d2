/*
 * Runs the Wi-Fi server's life cycle and the host's operations on the shared data. A full push is
 * parsed and copied first, then applied under verrou_, and the slower follow-up (body preparation,
 * state file write) waits until that lock is released. A start merges the state file into the
 * pushed snapshot before it opens a port and hands the socket to the listener thread. Start and
 * stop take cycle_ first, and numbered state contents let ecrireEtat drop one that arrives late.
 */
#include "lan/etat_serveur_wifi.hpp"

#include <chrono>
#include <iostream>

#include "lan/fichier_etat_wifi.hpp"
#include "lan/instantane_partiel.hpp"
#include "lan/instantane_wifi.hpp"
#include "lan/session_wifi.hpp"
#include "systeme/dossiers.hpp"

namespace zobrix {

// 65525 gives 65525..65534 and 65530 gives 65530..65534; 65535 gives 65535..65534, an empty range,
// so demarrer goes straight to a port chosen by the system.
PlagePorts plagePortsWifi(std::uint16_t port_demande) {
  const std::uint32_t premier = port_demande == 0 ? kPortWifiParDefaut : port_demande;
  const std::uint32_t dernier = premier > 65525 ? 65534 : premier + 9;
  return {premier, dernier};
}

// A part that is absent or of the wrong type stays null, and corpsApresPush then copies the held
// data in its place.
CopiesPush copiesDuPush(const json& instantane) {
  CopiesPush copies;
  if (!instantane.is_object()) return copies;
  if (const auto t = instantane.find("tables"); t != instantane.end() && t->is_object()) {
    copies.tables = std::make_shared<const json>(*t);
  }
  if (const auto t = instantane.find("tombstones"); t != instantane.end() && t->is_array()) {
    copies.tombstones = std::make_shared<const json>(*t);
  }
  return copies;
}

// preparateur_ reads options_, not the moved-from parameter; this works because options_ is
// declared before it and so is initialised first.
EtatServeurWifi::EtatServeurWifi(const TableRessources& ressources, OptionsServeurWifi options)
    : ressources_(ressources),
      options_(std::move(options)),
      preparateur_(options_.avant_preparation_instantane) {
  if (!options_.horloge) {
    options_.horloge = [] {
      using namespace std::chrono;
      return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    };
  }
  if (!options_.sonde) options_.sonde = reseau::adresseLocaleVers;
  if (!options_.dossier_donnees) {
    options_.dossier_donnees = [] { return dossierDonneesLocales(); };
  }
  if (!options_.journal) {
    options_.journal = [](const std::string& message) { std::cerr << message << std::endl; };
  }
  reseau::initialiserReseau();
}

EtatServeurWifi::~EtatServeurWifi() {
  actif_ = false;
  // The listener goes first: once it is joined it can start no further connection, so the wait
  // below has an end.
  if (ecouteur_.joinable()) ecouteur_.join();
  connexions_->attendreFin();  // their handlers point at this object
}

std::int64_t EtatServeurWifi::maintenant() const { return options_.horloge(); }

// Reads donnees_.identifiant_paquet, so the caller must hold verrou_.
std::optional<std::filesystem::path> EtatServeurWifi::fichierEtat() const {
  const auto base = options_.dossier_donnees();
  if (!base) return std::nullopt;
  return cheminFichierEtatWifi(*base, donnees_.identifiant_paquet);
}

std::optional<EtatServeurWifi::EcritureEtat> EtatServeurWifi::preparerEcritureEtat() {
  auto fichier = fichierEtat();
  if (!fichier) return std::nullopt;
  // Text and number are taken under the same lock, so a higher number means a later content.
  return EcritureEtat{std::move(*fichier), texteEtatWifi(donnees_), ++numero_etat_};
}

Resultat EtatServeurWifi::ecrireEtat(const std::optional<EcritureEtat>& ecriture) {
  if (!ecriture) return Resultat::succes();
  const std::lock_guard garde(ecriture_etat_);
  // If contents 4 and 5 are prepared and 5 reaches the disk first, 4 is dropped here and reported
  // as a success.
  if (ecriture->numero <= numero_ecrit_) return Resultat::succes();
  Resultat resultat = ecrireEtatWifi(ecriture->fichier, ecriture->texte);
  if (resultat.ok) {
    // The number moves only after a successful write: if 5 fails, a late 4 is still newer than the
    // file and gets written.
    numero_ecrit_ = ecriture->numero;
  } else {
    options_.journal(resultat.erreur);
  }
  return resultat;
}

std::shared_ptr<CorpsInstantane> EtatServeurWifi::corpsApresPush(CopiesPush copies) {
  // The pushed tables are held as sent unless accepted changes were laid over them again.
  if (!copies.tables || !donnees_.mutations.empty()) {
    copies.tables = std::make_shared<const json>(donnees_.tables);
  }
  if (!copies.tombstones) copies.tombstones = std::make_shared<const json>(donnees_.tombstones);
  donnees_.corps_instantane = std::make_shared<CorpsInstantane>(
      donnees_.revision, std::move(copies.tables), std::move(copies.tombstones));
  return donnees_.corps_instantane;
}

// A snapshot that does not parse is ignored and the start goes on with the data already held;
// majSnapshot refuses it instead.
Resultat EtatServeurWifi::demarrer(std::int64_t port, const std::string& snapshot_json) {
  if (port < 0 || port > 65535) {
    return Resultat::echec("Port Wi-Fi invalide : il doit être compris entre 0 et 65535.");
  }
  const std::lock_guard cycle(cycle_);
  std::shared_ptr<CorpsInstantane> corps;
  {
    const json instantane = json::parse(snapshot_json, nullptr, /*allow_exceptions=*/false);
    CopiesPush copies = instantane.is_discarded() ? CopiesPush{} : copiesDuPush(instantane);
    const std::lock_guard garde(verrou_);
    // Read before the push is applied, since applying it may set the base.
    const bool premierInstantane = !donnees_.revisions.base_partielle;
    if (!instantane.is_discarded()) appliquerInstantane(donnees_, instantane);
    // lireEtatWifi takes the file's queue only when this one is empty, so if it is empty here,
    // changes found afterwards came from the file.
    const bool fileVide = donnees_.mutations.empty();
    if (const auto fichier = fichierEtat()) lireEtatWifi(donnees_, *fichier, maintenant());
    // Changes restored from the file touched the tables after the push was compared; the
    // revision may have moved up to the file's. Deltas start from where this start left.
    if (fileVide) noterMutationsEnAttente(donnees_, donnees_.revision);
    if (premierInstantane && donnees_.revisions.base_partielle) {
      // If the push left revision 1 and the file holds 40, the base becomes 40; with 1, a device
      // at 12 would be offered a delta over revisions this process never tracked.
      donnees_.revisions.base_partielle = donnees_.revision;
    }
    // Built after the file is read, so that the body carries the restored changes and the final
    // revision.
    if (!instantane.is_discarded()) corps = corpsApresPush(std::move(copies));
  }
  if (corps) preparateur_.preparer(corps);
  // Already listening: the data above has been refreshed, but the socket stays and the requested
  // port is not looked at.
  if (actif_.load()) return Resultat::succes(statut());

  const PlagePorts plage = plagePortsWifi(static_cast<std::uint16_t>(port));
  reseau::SocketOuErreur ecoute;
  for (std::uint32_t p = plage.premier; p <= plage.dernier && !ecoute.ok(); ++p) {
    ecoute = reseau::ouvrirEcouteTcp("0.0.0.0", static_cast<std::uint16_t>(p));
  }
  // Port 0 lets the system pick a free one; portLocal below then tells which.
  if (!ecoute.ok()) ecoute = reseau::ouvrirEcouteTcp("0.0.0.0", 0);
  if (!ecoute.ok()) {
    return Resultat::echec("Impossible d'ouvrir le port Wi-Fi local : " + ecoute.erreur);
  }
  std::string erreur;
  const auto portLie = reseau::portLocal(ecoute.socket, erreur);
  if (!portLie) return Resultat::echec("Adresse locale indisponible : " + erreur);
  // A blocking accept could keep the listener from noticing that actif_ was cleared.
  if (!reseau::definirNonBloquant(ecoute.socket, true, erreur)) {
    return Resultat::echec("Configuration socket impossible : " + erreur);
  }
  const std::string adresse = trouverAdresseAnnoncee(options_.sonde);
  {
    // Taken again only now, so that requests to the data do not wait for the sockets or the
    // address probe.
    const std::lock_guard garde(verrou_);
    donnees_.ip = adresse;
    donnees_.port = *portLie;
  }
  // Set before the thread exists, because the loop reads this flag by reference and would find it
  // already cleared.
  actif_ = true;
  ecouteur_ = std::thread(
      executerBoucleEcoute, std::move(ecoute.socket), std::cref(actif_),
      [this](const RequeteHttp& requete) { return traiterRequete(requete); }, connexions_,
      kTailleMaxCorpsHttp);
  return Resultat::succes(statut());
}

// Only the listening ends: sessions, queue and tables stay in memory for the next start.
void EtatServeurWifi::arreter() {
  const std::lock_guard cycle(cycle_);
  actif_ = false;
  // The listener sees the flag within 30 ms and closes its socket: once this returns, new
  // connections are refused. Requests already being answered finish on their own threads.
  if (ecouteur_.joinable()) ecouteur_.join();
}

// Takes verrou_, which is not recursive: call it only after releasing that lock, as demarrer does.
std::string EtatServeurWifi::statut() {
  const std::lock_guard garde(verrou_);
  return jsonCompact(statutServeurWifi(donnees_, actif_.load(), maintenant()));
}

Resultat EtatServeurWifi::majSnapshot(const std::string& snapshot_json) {
  json instantane;
  try {
    instantane = json::parse(snapshot_json);
  } catch (const json::parse_error& erreur) {
    return Resultat::echec(std::string("Snapshot JSON invalide : ") + erreur.what());
  }
  CopiesPush copies = copiesDuPush(instantane);
  std::shared_ptr<CorpsInstantane> corps;
  std::string reponse;
  {
    const std::lock_guard garde(verrou_);
    appliquerInstantane(donnees_, instantane);
    corps = corpsApresPush(std::move(copies));
    reponse = jsonCompact(json{{"ok", true}, {"revision", donnees_.revision}});
  }
  preparateur_.preparer(corps);
  return Resultat::succes(std::move(reponse));
}

Resultat EtatServeurWifi::majPartielleSnapshot(const std::string& changements_json) {
  {
    const std::lock_guard garde(verrou_);
    // Checked before parsing, so a missing base is reported even when the text is invalid too.
    if (!donnees_.revisions.base_partielle) return Resultat::echec(kErreurInstantaneAbsent);
  }
  json changements;
  try {
    changements = json::parse(changements_json);
  } catch (const json::parse_error& erreur) {
    return Resultat::echec(std::string("Snapshot JSON invalide : ") + erreur.what());
  }
  // Must pass before anything is applied: appliquerInstantanePartiel dereferences record ids
  // without testing them.
  if (const std::string defaut = defautChangementsPartiels(changements); !defaut.empty()) {
    return Resultat::echec("Snapshot JSON invalide : " + defaut);
  }
  const std::lock_guard garde(verrou_);
  appliquerInstantanePartiel(donnees_, changements);
  return Resultat::succes(jsonCompact(json{{"ok", true}, {"revision", donnees_.revision}}));
}

std::string EtatServeurWifi::tirerMutations(std::int64_t acquitter) {
  std::optional<EcritureEtat> ecriture;
  std::string texte;
  {
    const std::lock_guard garde(verrou_);
    bool acquitte = false;
    // The qualifier is needed: inside the class the bare name finds this method and hides the free
    // function.
    const json resultat = zobrix::tirerMutations(donnees_, acquitter, maintenant(), acquitte);
    // Confirmed changes must not come back at the next start.
    if (acquitte) ecriture = preparerEcritureEtat();
    texte = jsonCompact(resultat);
  }
  (void)ecrireEtat(ecriture);  // a failure is in the journal
  return texte;
}

Resultat EtatServeurWifi::revoquerSession(const std::string& token) {
  std::optional<EcritureEtat> ecriture;
  {
    const std::lock_guard garde(verrou_);
    revoquerSessionsParJeton(donnees_, token);
    // Prepared whether or not the token matched a session; when no file is kept, the answer is a
    // success.
    ecriture = preparerEcritureEtat();
  }
  return ecrireEtat(ecriture);
}

}  // namespace zobrix
