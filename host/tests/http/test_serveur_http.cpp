#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "client_brut.hpp"
#include "http/limites_http.hpp"
#include "http/serveur_http.hpp"

namespace zobrix {
namespace {

using namespace std::chrono_literals;

// A real listener on 127.0.0.1 with a system-chosen port.
class ServeurTest {
 public:
  explicit ServeurTest(GestionnaireHttp gestionnaire,
                       std::uint64_t plafond_corps = kTailleMaxCorpsHttp,
                       int max_connexions = kMaxConnexionsHttp)
      : suivi_(std::make_shared<SuiviConnexions>(max_connexions)) {
    reseau::initialiserReseau();
    auto ecoute = reseau::ouvrirEcouteTcp("127.0.0.1", 0);
    EXPECT_TRUE(ecoute.ok()) << ecoute.erreur;
    std::string erreur;
    port_ = reseau::portLocal(ecoute.socket, erreur).value_or(0);
    EXPECT_TRUE(reseau::definirNonBloquant(ecoute.socket, true, erreur)) << erreur;
    fil_ = std::thread(executerBoucleEcoute, std::move(ecoute.socket), std::cref(actif_),
                       std::move(gestionnaire), suivi_, plafond_corps);
  }
  ~ServeurTest() { arreter(); }

  void arreter() {
    actif_ = false;
    if (fil_.joinable()) fil_.join();
    suivi_->attendreFin();
  }
  [[nodiscard]] std::uint16_t port() const { return port_; }

 private:
  std::atomic<bool> actif_{true};
  std::shared_ptr<SuiviConnexions> suivi_;
  std::uint16_t port_ = 0;
  std::thread fil_;
};

ReponseHttp echo(const RequeteHttp& requete) {
  const std::string* hote = requete.entete("host");
  return reponseTexte(200, requete.methode + "|" + requete.chemin + "|" + requete.requete + "|" +
                               (hote ? *hote : "-") + "|" + requete.jeton_porteur + "|" +
                               requete.corps);
}

TEST(ServeurHttp, UneRequeteParConnexionRepondueEtFermee) {
  ServeurTest serveur(echo);
  const auto reponse = test::echangerBrut(
      serveur.port(),
      test::requeteHttp("post", "/a%20b?x=1", "{\"k\":2}", "Authorization: Bearer t0k\r\n"));
  EXPECT_EQ(reponse.octets,
            "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 35\r\n"
            "Cache-Control: no-store\r\nConnection: close\r\n\r\n"
            "POST|/a b|x=1|127.0.0.1|t0k|{\"k\":2}");

  // A large answer arrives whole.
  ServeurTest gros(
      [](const RequeteHttp&) { return reponseTexte(200, std::string(3'000'000, 'z')); });
  EXPECT_EQ(test::echangerBrut(gros.port(), test::requeteHttp("GET", "/")).corps().size(),
            3'000'000u);
}

TEST(ServeurHttp, TetesInvalidesFermeesSansReponse) {
  ServeurTest serveur(echo);
  const std::string cas[] = {
      "GET\r\n\r\n",                                      // one part in the request line
      "GET / HTTP/1.1\r\nHost: x\r\n",                    // peer stops before the empty line
      "GET / HTTP/1.1\r\nX: " + std::string(70000, 'a'),  // 70 000 bytes without an empty line
      "",
  };
  for (const auto& octets : cas) {
    const auto reponse = test::echangerBrut(serveur.port(), octets);
    EXPECT_TRUE(reponse.connecte);
    EXPECT_EQ(reponse.octets, "") << octets.substr(0, 40);
  }
}

TEST(ServeurHttp, CorpsCourtTraiteAvecCeQuiEstArrive) {
  ServeurTest serveur(echo);
  const auto reponse = test::echangerBrut(
      serveur.port(), "POST /c HTTP/1.1\r\nContent-Length: 10\r\n\r\nabc", /*fermer_envoi=*/true);
  EXPECT_EQ(reponse.statut(), 200);
  EXPECT_EQ(reponse.corps(), "POST|/c||-||abc");
}

TEST(ServeurHttp, CorpsAuDelaDuPlafondRefuseSansEtreLu) {
  // Content-Length 5 MiB: above the default cap it is refused with a 413 (the handler never sees
  // it, and the peer reads the answer although it sent everything); a larger cap takes it all.
  const std::size_t annonce = 5U * 1024 * 1024;
  const struct {
    std::uint64_t plafond;
    int statut;
    std::string corps;
  } cas[] = {
      {kTailleMaxCorpsHttp, 413,
       "{\"ok\":false,\"erreur\":\"Requête trop volumineuse : la taille maximale acceptée est de "
       "4 Mo.\"}"},
      {1000, 413,
       "{\"ok\":false,\"erreur\":\"Requête trop volumineuse : la taille maximale acceptée est de "
       "1000 octets.\"}"},
      {64U * 1024 * 1024, 200, "5242880|5242880"},
  };
  for (const auto& c : cas) {
    std::atomic<int> appels{0};
    ServeurTest serveur(
        [&](const RequeteHttp& r) {
          ++appels;
          return reponseTexte(
              200, std::to_string(r.longueur_contenu) + "|" + std::to_string(r.corps.size()));
        },
        c.plafond);
    const std::string requete = "POST /f HTTP/1.1\r\nContent-Length: " + std::to_string(annonce) +
                                "\r\n\r\n" + std::string(annonce, 'o');
    const auto reponse = test::echangerBrut(serveur.port(), requete);
    EXPECT_EQ(reponse.statut(), c.statut) << c.plafond;
    EXPECT_EQ(reponse.corps(), c.corps) << c.plafond;
    EXPECT_EQ(appels.load(), c.statut == 200 ? 1 : 0);
  }
  // Announced at the cap exactly: read and handled.
  ServeurTest serveur([](const RequeteHttp& r) { return reponseTexte(200, r.corps); }, 3);
  EXPECT_EQ(
      test::echangerBrut(serveur.port(), "POST / HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc").corps(),
      "abc");
}

TEST(ServeurHttp, AuPlafondLaConnexionMuetteLaPlusAncienneCedeSaPlace) {
  ServeurTest serveur(echo, kTailleMaxCorpsHttp, 4);
  std::vector<reseau::Socket> muettes;
  for (int i = 0; i < 4; ++i) {
    auto s = reseau::connecterTcp("127.0.0.1", serveur.port());
    ASSERT_TRUE(s.ok());
    muettes.push_back(std::move(s.socket));
    std::this_thread::sleep_for(20ms);  // accepted in this order
  }
  // A fifth connection with a request: served, and the first silent one was closed for it.
  EXPECT_EQ(test::echangerBrut(serveur.port(), test::requeteHttp("GET", "/x")).statut(), 200);
  char octet = 0;
  reseau::definirDelais(muettes[0], 5s);
  EXPECT_EQ(reseau::recevoir(muettes[0], &octet, 1), 0);
  // One that has sent half a head is still "silent": once the cap is reached again, the next
  // newcomer pushes it out, being the oldest.
  reseau::envoyerTout(muettes[1], "GET /a HTTP/1.1\r\n");
  auto encore = reseau::connecterTcp("127.0.0.1", serveur.port());
  ASSERT_TRUE(encore.ok());
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(test::echangerBrut(serveur.port(), test::requeteHttp("GET", "/y")).statut(), 200);
  reseau::definirDelais(muettes[1], 5s);
  EXPECT_LE(reseau::recevoir(muettes[1], &octet, 1), 0);
}

// Connections are served by a pool of threads kept for the next ones: requests handled at the
// same time, every one answered; and never more threads than the cap, even when more clients than
// that hammer the server (the cap's own rule may then close a connection not read yet).
TEST(ServeurHttp, FilsGardesPourLesConnexionsSuivantesSansDepasserLePlafond) {
  struct Cas {
    int plafond;
    int clients;
    bool ensemble;  // the first requests wait (2 s at most) until one per client runs at once
  };
  for (const Cas cas : {Cas{4, 2, true}, Cas{3, 8, false}}) {
    std::mutex verrou;
    std::condition_variable changement;
    std::set<std::thread::id> fils;
    int enCours = 0;
    bool ensembleAtteint = false;
    int auPlusParFil = 0;
    ServeurTest serveur(
        [&](const RequeteHttp&) {
          thread_local int servies = 0;
          std::unique_lock garde(verrou);
          fils.insert(std::this_thread::get_id());
          auPlusParFil = std::max(auPlusParFil, ++servies);
          if (++enCours == cas.clients) ensembleAtteint = true;
          changement.notify_all();
          if (cas.ensemble) changement.wait_for(garde, 2s, [&] { return ensembleAtteint; });
          --enCours;
          return reponseTexte(200, "ok");
        },
        kTailleMaxCorpsHttp, cas.plafond);
    std::vector<std::thread> clients;
    std::atomic<int> reponses{0};
    constexpr int kRequetesParClient = 8;
    for (int c = 0; c < cas.clients; ++c) {
      clients.emplace_back([&] {
        for (int i = 0; i < kRequetesParClient; ++i) {
          if (test::echangerBrut(serveur.port(), test::requeteHttp("GET", "/")).corps() == "ok") {
            ++reponses;
          }
        }
      });
    }
    for (auto& client : clients) client.join();
    serveur.arreter();
    EXPECT_LE(fils.size(), static_cast<std::size_t>(cas.plafond)) << cas.plafond;
    EXPECT_GT(auPlusParFil, 1) << cas.plafond;
    if (cas.ensemble) {
      EXPECT_EQ(reponses.load(), cas.clients * kRequetesParClient);
      EXPECT_TRUE(ensembleAtteint);
    }
  }
}

TEST(ServeurHttp, GestionnaireQuiLeveDonne500) {
  ServeurTest serveur([](const RequeteHttp&) -> ReponseHttp { throw std::runtime_error("x"); });
  EXPECT_EQ(test::echangerBrut(serveur.port(), test::requeteHttp("GET", "/")).statut(), 500);
}

TEST(ServeurHttp, ClientLentNeBloquePasLesAutresEtExpireApresCinqSecondes) {
  ServeurTest serveur(echo);
  auto lent = reseau::connecterTcp("127.0.0.1", serveur.port());
  ASSERT_TRUE(lent.ok());
  reseau::envoyerTout(lent.socket, "GET / HT");
  const auto debut = std::chrono::steady_clock::now();

  EXPECT_EQ(test::echangerBrut(serveur.port(), test::requeteHttp("GET", "/vite")).statut(), 200);
  EXPECT_LT(std::chrono::steady_clock::now() - debut, 2s);

  reseau::definirDelais(lent.socket, 10s);
  char tampon[16];
  EXPECT_EQ(reseau::recevoir(lent.socket, tampon, sizeof tampon), 0);  // closed, no answer
  const auto attente = std::chrono::steady_clock::now() - debut;
  EXPECT_GE(attente, 4500ms);
  EXPECT_LT(attente, 8s);
}

// The send time-out bounds a stall, not the whole send: a large answer to a slow but steady
// reader (a phone on weak Wi-Fi) arrives whole even when it takes longer than the time-out, sent
// as one piece or as gathered pieces (partial writes go on from the right byte).
TEST(ServeurHttp, EnvoiLongVersUnLecteurLentMaisRegulierArriveEntier) {
  reseau::initialiserReseau();
  auto ecoute = reseau::ouvrirEcouteTcp("127.0.0.1", 0);
  ASSERT_TRUE(ecoute.ok()) << ecoute.erreur;
  std::string erreur;
  const auto port = reseau::portLocal(ecoute.socket, erreur);
  ASSERT_TRUE(port) << erreur;
  constexpr std::size_t kTaille = 16U * 1024 * 1024;
  const std::string tete = "tete";
  std::string gros(kTaille / 2, 'a');
  for (std::size_t i = 0; i < gros.size(); i += 4093) gros[i] = static_cast<char>('b' + i % 20);
  const std::string autre(kTaille / 2, 'z');
  const std::string_view morceaux[] = {tete, "", gros, autre, "fin"};
  std::string attendu;
  for (const std::string_view morceau : morceaux) attendu += morceau;

  for (const bool rassembles : {false, true}) {
    auto envoi = reseau::connecterTcp("127.0.0.1", *port);
    ASSERT_TRUE(envoi.ok()) << envoi.erreur;
    reseau::Acceptation lecture = reseau::accepter(ecoute.socket);  // blocking listener
    ASSERT_EQ(lecture.etat, reseau::EtatAcceptation::Connexion);
    EXPECT_EQ(lecture.adresse, "127.0.0.1");

    const auto delai = 300ms;
    ASSERT_TRUE(reseau::definirDelais(envoi.socket, delai));
    constexpr std::size_t kOctetsParMs = 8 * 1024;  // the reader's pace: 8 MB/s
    std::string recus;
    std::thread lecteur([&] {
      reseau::definirDelais(lecture.connexion, 10s);
      std::vector<char> tampon(64 * 1024);
      const auto debut = std::chrono::steady_clock::now();
      for (long lus;
           (lus = reseau::recevoir(lecture.connexion, tampon.data(), tampon.size())) > 0;) {
        recus.append(tampon.data(), static_cast<std::size_t>(lus));
        std::this_thread::sleep_until(debut +
                                      std::chrono::milliseconds(recus.size() / kOctetsParMs));
      }
    });
    const auto debut = std::chrono::steady_clock::now();
    const bool envoye = rassembles ? reseau::envoyerMorceaux(envoi.socket, morceaux)
                                   : reseau::envoyerTout(envoi.socket, attendu);
    const auto duree = std::chrono::steady_clock::now() - debut;
    reseau::fermerEnvoi(envoi.socket);
    lecteur.join();
    EXPECT_TRUE(envoye) << rassembles;
    EXPECT_EQ(recus.size(), attendu.size()) << rassembles;
    EXPECT_TRUE(recus == attendu) << rassembles;
    EXPECT_GT(duree, delai);  // the reader's pace, not the buffers, set the length of the send
  }
}

TEST(ServeurHttp, ArretFermeLEcoute) {
  ServeurTest serveur(echo);
  const auto port = serveur.port();
  ASSERT_EQ(test::echangerBrut(port, test::requeteHttp("GET", "/")).statut(), 200);
  const auto debut = std::chrono::steady_clock::now();
  serveur.arreter();
  // Stopping waits for the accept loop's short pause, never for a socket time-out (5 s); the
  // margin is for a loaded machine, where the pause alone was seen at 380 ms.
  EXPECT_LT(std::chrono::steady_clock::now() - debut, kDelaiSocketHttp / 2);
  EXPECT_FALSE(reseau::connecterTcp("127.0.0.1", port).ok());
}

}  // namespace
}  // namespace zobrix
