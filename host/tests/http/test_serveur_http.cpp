#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "client_brut.hpp"
#include "http/serveur_http.hpp"

namespace zobrix {
namespace {

using namespace std::chrono_literals;

// A real listener on 127.0.0.1 with a system-chosen port.
class ServeurTest {
 public:
  explicit ServeurTest(GestionnaireHttp gestionnaire,
                       std::uint64_t plafond_corps = kTailleMaxCorpsHttp) {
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
  std::shared_ptr<SuiviConnexions> suivi_ = std::make_shared<SuiviConnexions>();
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

TEST(ServeurHttp, CorpsPlafonneParLEcoute) {
  // Content-Length 5 MiB; the default cap stops reading at 4 MiB, a larger one takes it all.
  const std::size_t annonce = 5U * 1024 * 1024;
  const struct {
    std::uint64_t plafond;
    std::size_t envoyes;
    std::string attendu;
  } cas[] = {
      {kTailleMaxCorpsHttp, kTailleMaxCorpsHttp, "4194304|4194304"},
      {64U * 1024 * 1024, annonce, "5242880|5242880"},
  };
  for (const auto& c : cas) {
    ServeurTest serveur(
        [](const RequeteHttp& r) {
          return reponseTexte(
              200, std::to_string(r.longueur_contenu) + "|" + std::to_string(r.corps.size()));
        },
        c.plafond);
    const std::string requete = "POST /f HTTP/1.1\r\nContent-Length: " + std::to_string(annonce) +
                                "\r\n\r\n" + std::string(c.envoyes, 'o');
    EXPECT_EQ(test::echangerBrut(serveur.port(), requete).corps(), c.attendu) << c.plafond;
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

TEST(ServeurHttp, ArretFermeLEcoute) {
  ServeurTest serveur(echo);
  const auto port = serveur.port();
  ASSERT_EQ(test::echangerBrut(port, test::requeteHttp("GET", "/")).statut(), 200);
  const auto debut = std::chrono::steady_clock::now();
  serveur.arreter();
  EXPECT_LT(std::chrono::steady_clock::now() - debut, 200ms);
  EXPECT_FALSE(reseau::connecterTcp("127.0.0.1", port).ok());
}

}  // namespace
}  // namespace zobrix
