#include "http/serveur_http.hpp"

#include <algorithm>
#include <deque>
#include <exception>
#include <string_view>
#include <thread>
#include <vector>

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

// Head, body and shared pieces in one gathered write (the shared pieces are not copied).
bool envoyerReponse(const reseau::Socket& connexion, const ReponseHttp& reponse) {
  const std::string tete = serialiserTeteReponse(reponse);
  std::vector<std::string_view> morceaux{tete, reponse.corps};
  for (const auto& morceau : reponse.suite) {
    if (morceau) morceaux.emplace_back(*morceau);
  }
  return reseau::envoyerMorceaux(connexion, morceaux);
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

void traiterConnexion(const reseau::Socket& connexion, const std::string& adresse,
                      const GestionnaireHttp& gestionnaire, std::uint64_t plafond_corps,
                      const std::function<void()>& complete) {
  if (!reseau::definirDelais(connexion, kDelaiSocketHttp)) return;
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
  requete.adresse_client = adresse;
  ReponseHttp reponse;
  try {
    reponse = gestionnaire(requete);
  } catch (...) {
    reponse = reponseTexte(500, "Internal Server Error");
  }
  if (!envoyerReponse(connexion, reponse)) return;
  reseau::terminerEnvoi(connexion);
}

namespace {

struct ConnexionAcceptee {
  reseau::Socket socket;
  std::string adresse;
  std::uint64_t id = 0;
};

// The handler threads of one listener and the connections waiting for one. A thread is started
// only when no idle one is left for a queued connection, never more than the connection cap;
// every queued connection holds a slot of the tracker, so the cap bounds the queue as well.
// Once closed, the threads empty the queue and end.
class AtelierConnexions : public std::enable_shared_from_this<AtelierConnexions> {
 public:
  AtelierConnexions(GestionnaireHttp gestionnaire, std::shared_ptr<SuiviConnexions> suivi,
                    std::uint64_t plafond_corps)
      : gestionnaire_(std::move(gestionnaire)),
        suivi_(std::move(suivi)),
        plafond_corps_(plafond_corps),
        maximum_fils_(std::max(1, suivi_->maximum())) {}

  // The connection is served by a thread of the pool, or closed when no thread can be had.
  void confier(ConnexionAcceptee connexion) {
    std::unique_lock garde(verrou_);
    file_.push_back(std::move(connexion));
    if (libres_ >= static_cast<int>(file_.size()) || fils_ >= maximum_fils_) {
      garde.unlock();
      signal_.notify_one();
      return;
    }
    ++fils_;
    garde.unlock();
    try {
      std::thread([atelier = shared_from_this()] { atelier->travailler(); }).detach();
    } catch (const std::exception&) {
      garde.lock();
      --fils_;
      if (fils_ > 0) return;  // a running thread will take it
      // No thread at all: only this listener touches the queue; unregistered before it is
      // closed, so that no interruption can reach a descriptor the system has given again.
      ConnexionAcceptee refusee = std::move(file_.back());
      file_.pop_back();
      garde.unlock();
      suivi_->sortir(refusee.id);
    }
  }

  void fermer() {
    {
      const std::lock_guard garde(verrou_);
      ferme_ = true;
    }
    signal_.notify_all();
  }

 private:
  void travailler() {
    std::unique_lock garde(verrou_);
    for (;;) {
      ++libres_;
      signal_.wait(garde, [this] { return !file_.empty() || ferme_; });
      --libres_;
      if (file_.empty()) break;  // closed and nothing left
      ConnexionAcceptee connexion = std::move(file_.front());
      file_.pop_front();
      garde.unlock();
      traiterConnexion(connexion.socket, connexion.adresse, gestionnaire_, plafond_corps_,
                       [&] { suivi_->requeteComplete(connexion.id); });
      suivi_->sortir(connexion.id);
      connexion.socket.fermer();
      garde.lock();
    }
    --fils_;
  }

  const GestionnaireHttp gestionnaire_;
  const std::shared_ptr<SuiviConnexions> suivi_;
  const std::uint64_t plafond_corps_;
  const int maximum_fils_;
  std::mutex verrou_;
  std::condition_variable signal_;
  std::deque<ConnexionAcceptee> file_;  // guarded by verrou_, like the counts below
  int fils_ = 0;                        // threads started and not ended
  int libres_ = 0;                      // threads waiting for a connection
  bool ferme_ = false;
};

}  // namespace

void executerBoucleEcoute(reseau::Socket ecoute, const std::atomic<bool>& actif,
                          GestionnaireHttp gestionnaire,
                          const std::shared_ptr<SuiviConnexions>& suivi,
                          std::uint64_t plafond_corps) {
  const auto atelier =
      std::make_shared<AtelierConnexions>(std::move(gestionnaire), suivi, plafond_corps);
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
    atelier->confier(
        ConnexionAcceptee{std::move(acceptation.connexion), std::move(acceptation.adresse), *id});
  }
  ecoute.fermer();
  atelier->fermer();
}

}  // namespace zobrix
