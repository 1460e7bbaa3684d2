#include "http/serveur_http.hpp"

#include <algorithm>
#include <exception>
#include <thread>

#include "http/limites_http.hpp"

namespace zobrix {

int SuiviConnexions::comptees() const {
  return static_cast<int>(std::count_if(entrees_.begin(), entrees_.end(),
                                        [](const Entree& e) { return !e.interrompue; }));
}

std::optional<std::uint64_t> SuiviConnexions::entrer(reseau::DescripteurNatif connexion,
                                                     const std::atomic<bool>& actif) {
  std::unique_lock garde(verrou_);
  while (comptees() >= maximum_) {
    // Oldest first: the first one still reading its request is the one that waited longest.
    const auto attente = std::find_if(entrees_.begin(), entrees_.end(), [](const Entree& e) {
      return !e.complete && !e.interrompue;
    });
    if (attente != entrees_.end()) {
      attente->interrompue = true;
      reseau::interrompre(attente->connexion);  // its thread still owns and closes the socket
      continue;
    }
    if (!actif.load()) return std::nullopt;
    changement_.wait_for(garde, kPauseSansConnexion);
  }
  entrees_.push_back(Entree{++dernier_id_, connexion});
  return dernier_id_;
}

void SuiviConnexions::requeteComplete(std::uint64_t id) {
  const std::lock_guard garde(verrou_);
  for (Entree& e : entrees_) {
    if (e.id == id) e.complete = true;
  }
}

void SuiviConnexions::sortir(std::uint64_t id) {
  const std::lock_guard garde(verrou_);
  entrees_.remove_if([id](const Entree& e) { return e.id == id; });
  changement_.notify_all();
}

void SuiviConnexions::attendreFin() {
  std::unique_lock garde(verrou_);
  changement_.wait(garde, [this] { return entrees_.empty(); });
}

int SuiviConnexions::enCours() {
  const std::lock_guard garde(verrou_);
  return comptees();
}

namespace {

// Head and small bodies in one segment; big bodies and shared pieces are not copied again, and
// every piece but the last is marked as followed by more.
bool envoyerReponse(const reseau::Socket& connexion, const ReponseHttp& reponse) {
  std::string debut = serialiserTeteReponse(reponse);
  const bool corpsJoint = reponse.corps.size() <= kTailleLectureHttp;
  if (corpsJoint) debut += reponse.corps;
  bool ok = reseau::envoyerTout(connexion, debut, !corpsJoint || !reponse.suite.empty());
  if (ok && !corpsJoint) {
    ok = reseau::envoyerTout(connexion, reponse.corps, !reponse.suite.empty());
  }
  for (std::size_t i = 0; ok && i < reponse.suite.size(); ++i) {
    if (reponse.suite[i]) {
      ok = reseau::envoyerTout(connexion, *reponse.suite[i], i + 1 < reponse.suite.size());
    }
  }
  return ok;
}

// After a 413: ends our direction, then reads and drops what the peer still sends, for a bounded
// time or until it closes, so that it reads the answer instead of a reset.
void viderCorpsRefuse(const reseau::Socket& connexion) {
  reseau::fermerEnvoi(connexion);
  reseau::definirDelais(connexion, std::chrono::milliseconds(200));
  const auto fin = std::chrono::steady_clock::now() + kDelaiVidangeCorpsRefuse;
  char tampon[4 * kTailleLectureHttp];
  while (std::chrono::steady_clock::now() < fin &&
         reseau::recevoir(connexion, tampon, sizeof tampon) > 0) {
  }
}

}  // namespace

void traiterConnexion(const reseau::Socket& connexion, const GestionnaireHttp& gestionnaire,
                      std::uint64_t plafond_corps, const std::function<void()>& complete) {
  std::string erreur;
  if (!reseau::definirNonBloquant(connexion, false, erreur) ||
      !reseau::definirDelais(connexion, kDelaiSocketHttp)) {
    return;
  }
  using Etat = LecteurRequete::Etat;
  LecteurRequete lecteur(plafond_corps);
  char tampon[kTailleLectureHttp];
  while (lecteur.etat() == Etat::LectureTete || lecteur.etat() == Etat::LectureCorps) {
    const long lus = reseau::recevoir(connexion, tampon, sizeof tampon);
    if (lus <= 0) {
      lecteur.finFlux();
    } else {
      lecteur.ajouter(std::string_view(tampon, static_cast<std::size_t>(lus)));
    }
  }
  if (lecteur.etat() == Etat::TropVolumineuse) {
    if (envoyerReponse(connexion, reponseCorpsTropVolumineux(plafond_corps))) {
      viderCorpsRefuse(connexion);
    }
    return;
  }
  if (lecteur.etat() != Etat::Complete) return;  // closed without an answer
  complete();

  RequeteHttp& requete = lecteur.requete();
  requete.adresse_client = reseau::adressePair(connexion);
  ReponseHttp reponse;
  try {
    reponse = gestionnaire(requete);
  } catch (...) {
    reponse = reponseTexte(500, "Internal Server Error");
  }
  if (!envoyerReponse(connexion, reponse)) return;
  reseau::terminerEnvoi(connexion);
}

void executerBoucleEcoute(reseau::Socket ecoute, const std::atomic<bool>& actif,
                          GestionnaireHttp gestionnaire,
                          const std::shared_ptr<SuiviConnexions>& suivi,
                          std::uint64_t plafond_corps) {
  const auto partage = std::make_shared<const GestionnaireHttp>(std::move(gestionnaire));
  while (actif.load()) {
    reseau::Acceptation acceptation = reseau::accepter(ecoute);
    if (acceptation.etat == reseau::EtatAcceptation::AucuneEnAttente) {
      // The 30 ms pause ends as soon as a connection arrives: same stop delay, no added latency.
      reseau::attendreConnexion(ecoute, kPauseSansConnexion);
      continue;
    }
    if (acceptation.etat == reseau::EtatAcceptation::Erreur) {
      std::this_thread::sleep_for(kPauseErreurAcceptation);
      continue;
    }
    const std::optional<std::uint64_t> id = suivi->entrer(acceptation.connexion.natif(), actif);
    if (!id) continue;  // stopping: the connection is closed
    try {
      std::thread([connexion = std::move(acceptation.connexion), partage, suivi, plafond_corps,
                   id = *id]() mutable {
        traiterConnexion(connexion, *partage, plafond_corps, [&] { suivi->requeteComplete(id); });
        suivi->sortir(id);
        connexion.fermer();
      }).detach();
    } catch (const std::exception&) {
      // No thread to be had: the failed lambda has closed the connection; it is unregistered
      // before this thread could interrupt anything again.
      suivi->sortir(*id);
    }
  }
  ecoute.fermer();
}

}  // namespace zobrix
