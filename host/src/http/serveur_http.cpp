#include "http/serveur_http.hpp"

#include <exception>
#include <thread>

#include "http/limites_http.hpp"

namespace zobrix {

void SuiviConnexions::entrer() {
  const std::lock_guard garde(verrou_);
  ++en_cours_;
}

void SuiviConnexions::sortir() {
  const std::lock_guard garde(verrou_);
  if (--en_cours_ == 0) fin_.notify_all();
}

void SuiviConnexions::attendreFin() {
  std::unique_lock garde(verrou_);
  fin_.wait(garde, [this] { return en_cours_ == 0; });
}

int SuiviConnexions::enCours() {
  const std::lock_guard garde(verrou_);
  return en_cours_;
}

void traiterConnexion(reseau::Socket connexion, const GestionnaireHttp& gestionnaire,
                      std::uint64_t plafond_corps) {
  std::string erreur;
  if (!reseau::definirNonBloquant(connexion, false, erreur) ||
      !reseau::definirDelais(connexion, kDelaiSocketHttp)) {
    return;
  }
  LecteurRequete lecteur(plafond_corps);
  char tampon[kTailleLectureHttp];
  while (lecteur.etat() == LecteurRequete::Etat::LectureTete ||
         lecteur.etat() == LecteurRequete::Etat::LectureCorps) {
    const long lus = reseau::recevoir(connexion, tampon, sizeof tampon);
    if (lus <= 0) {
      lecteur.finFlux();
    } else {
      lecteur.ajouter(std::string_view(tampon, static_cast<std::size_t>(lus)));
    }
  }
  if (lecteur.etat() != LecteurRequete::Etat::Complete) return;  // closed without an answer

  ReponseHttp reponse;
  try {
    reponse = gestionnaire(lecteur.requete());
  } catch (...) {
    reponse = reponseTexte(500, "Internal Server Error");
  }
  // Head and small bodies in one segment; big bodies and shared pieces are not copied again,
  // and every piece but the last is marked as followed by more.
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
  if (!ok) return;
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
    suivi->entrer();
    try {
      std::thread([connexion = std::move(acceptation.connexion), partage, suivi,
                   plafond_corps]() mutable {
        traiterConnexion(std::move(connexion), *partage, plafond_corps);
        suivi->sortir();
      }).detach();
    } catch (const std::exception&) {
      // No thread to be had: the connection (still owned by the failed lambda) is closed.
      suivi->sortir();
    }
  }
  ecoute.fermer();
}

}  // namespace zobrix
