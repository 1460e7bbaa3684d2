// Browser mode's port: the default, the port chosen once and remembered, --port, and the second
// start that finds ZOBRIX already there. Real loopback sockets; the "default" port of each case
// is one the system just handed out, never a fixed number.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "navigateur/mode_navigateur.hpp"
#include "navigateur/port_navigateur.hpp"
#include "noyau/dossier_temporaire.hpp"

namespace zobrix {
namespace {

// Holds a loopback port for the length of a case (another program sitting on it).
struct PortOccupe {
  // Asking for port 0 makes the system pick a free one. Its number has to be read back from the
  // socket before the move, which leaves `ouverte.socket` without the listener.
  PortOccupe() {
    reseau::initialiserReseau();
    auto ouverte = reseau::ouvrirEcouteTcp("127.0.0.1", 0);
    EXPECT_TRUE(ouverte.ok()) << ouverte.erreur;
    std::string erreur;
    port = reseau::portLocal(ouverte.socket, erreur).value_or(0);
    socket = std::move(ouverte.socket);
  }
  // Holding the socket as a member is what keeps the port taken until the struct goes out of
  // scope.
  reseau::Socket socket;
  std::uint16_t port = 0;
};

// A port that was free a moment ago.
std::uint16_t portLibre() {
  const PortOccupe temporaire;
  return temporaire.port;
}

// Only the first line counts, without its line break. A missing file gives an empty text, so a
// comparison with a port fails instead of throwing.
std::string lire(const std::filesystem::path& fichier) {
  std::ifstream flux(fichier);
  std::string texte;
  std::getline(flux, texte);
  return texte;
}

class PortNavigateur : public ::testing::Test {
 protected:
  // Leaves `port_demande` untouched, so a case that plays `--port` sets it on the result. The
  // probe is replaced by the fixture's flag, read when it is called and whatever the port, so no
  // connection is tried.
  ReglesPortNavigateur regles(std::uint16_t par_defaut) {
    ReglesPortNavigateur r;
    r.port_par_defaut = par_defaut;
    r.fichier_memoire = memoire;
    r.zobrix_deja_la = [this](std::uint16_t) { return zobrix_deja_la; };
    return r;
  }
  essai::DossierTemporaire dossier;
  // Must stay declared after `dossier`, whose path it uses: members are initialised in declaration
  // order. The two folders in between do not exist at first, so remembering a port has to create
  // them.
  std::filesystem::path memoire = dossier.chemin() / "ZOBRIX" / "app" / "port-navigateur";
  bool zobrix_deja_la = false;
};

TEST_F(PortNavigateur, LePortParDefautQuandIlEstLibreSansRienMemoriser) {
  const std::uint16_t defaut = portLibre();
  const EcouteNavigateur e = ouvrirEcouteNavigateur(regles(defaut));
  ASSERT_TRUE(e.socket.valide()) << e.erreur;
  EXPECT_EQ(e.port, defaut);
  EXPECT_FALSE(std::filesystem::exists(memoire));
}

TEST_F(PortNavigateur, PortParDefautPrisUnPortChoisiUneFoisPuisRepris) {
  const PortOccupe autre_programme;
  std::uint16_t choisi = 0;
  {
    // The inner block closes this first listener before the second start; left open, it would
    // still hold the very port that start must take again.
    const EcouteNavigateur premier = ouvrirEcouteNavigateur(regles(autre_programme.port));
    ASSERT_TRUE(premier.socket.valide()) << premier.erreur;
    choisi = premier.port;
    EXPECT_NE(choisi, autre_programme.port);
    EXPECT_EQ(lire(memoire), std::to_string(choisi));
    EXPECT_NE(premier.avertissement.find(std::to_string(choisi)), std::string::npos);
  }
  // Next start: the remembered port, even with the default free again.
  const EcouteNavigateur second = ouvrirEcouteNavigateur(regles(portLibre()));
  ASSERT_TRUE(second.socket.valide()) << second.erreur;
  EXPECT_EQ(second.port, choisi);
  // The warning belongs to the start that chose the port; taking it up again is silent.
  EXPECT_TRUE(second.avertissement.empty());
}

TEST_F(PortNavigateur, LePortDemandePasseAvantToutEtZeroNeSeMemorisePas) {
  const PortOccupe autre_programme;
  const EcouteNavigateur refuse = [&] {
    // The default is free here, so falling back on it would succeed. The refusal shows that a
    // requested port is never swapped for another.
    auto r = regles(portLibre());
    r.port_demande = autre_programme.port;
    return ouvrirEcouteNavigateur(r);
  }();
  EXPECT_FALSE(refuse.socket.valide());
  // `rfind(..., 0)` tests only position 0, so this means "starts with".
  EXPECT_EQ(refuse.erreur.rfind("port local indisponible : ", 0), 0u) << refuse.erreur;

  auto r = regles(autre_programme.port);
  // Zero is a request for any free port, not the absence of one. The default is taken, as in the
  // case that writes the memory file, yet nothing may be written here.
  r.port_demande = 0;
  const EcouteNavigateur libre = ouvrirEcouteNavigateur(r);
  ASSERT_TRUE(libre.socket.valide()) << libre.erreur;
  EXPECT_NE(libre.port, 0);
  EXPECT_FALSE(std::filesystem::exists(memoire));
}

TEST_F(PortNavigateur, UnSecondLancementNeDeplacePasLAdresse) {
  const PortOccupe premier_zobrix;
  zobrix_deja_la = true;
  // The port is taken in the same way as by another program; only the probe's answer turns the
  // choice of a new port into an error giving the address already in use.
  const EcouteNavigateur e = ouvrirEcouteNavigateur(regles(premier_zobrix.port));
  EXPECT_FALSE(e.socket.valide());
  EXPECT_NE(e.erreur.find("déjà ouvert en mode navigateur sur http://127.0.0.1:" +
                          std::to_string(premier_zobrix.port)),
            std::string::npos)
      << e.erreur;
  EXPECT_FALSE(std::filesystem::exists(memoire));
}

TEST_F(PortNavigateur, SansDossierDeDonneesUnPortLibreEtUnAvertissement) {
  const PortOccupe autre_programme;
  auto r = regles(autre_programme.port);
  // With nowhere to remember the port, a free one is still opened, and the warning says it will
  // not be kept.
  r.fichier_memoire.reset();
  const EcouteNavigateur e = ouvrirEcouteNavigateur(r);
  ASSERT_TRUE(e.socket.valide()) << e.erreur;
  EXPECT_NE(e.avertissement.find("ne sera pas reprise"), std::string::npos);
}

TEST(SondeNavigateur, ReconnaitZobrixEtRienDAutre) {
  reseau::initialiserReseau();
  const TableRessources ressources(std::vector<EntreeRessource>{});
  const TableCommandes commandes;
  auto ouverte = reseau::ouvrirEcouteTcp("127.0.0.1", 0);
  ASSERT_TRUE(ouverte.ok()) << ouverte.erreur;
  std::string erreur;
  const auto port = reseau::portLocal(ouverte.socket, erreur);
  ASSERT_TRUE(port && reseau::definirNonBloquant(ouverte.socket, true, erreur)) << erreur;
  // Holds pointers to the two tables, and the thread gets references to this object and to
  // `actif`: all of them must outlive the thread, hence the join inside this case.
  const ContexteNavigateur contexte{*port, std::string(64, 'b'), &ressources, &commandes};
  std::atomic<bool> actif{true};
  std::thread fil(servirNavigateur, std::move(ouverte.socket), std::cref(actif),
                  std::cref(contexte));
  EXPECT_TRUE(zobrixNavigateurALEcoute(*port));
  // The flag has to drop before the join, which waits until `servirNavigateur` returns.
  actif = false;
  fil.join();

  // A program that never answers, and a closed port.
  const PortOccupe muet;
  // The system completes the connection for a listening socket even if nobody accepts it, so only
  // the 200 ms limit ends this wait.
  EXPECT_FALSE(zobrixNavigateurALEcoute(muet.port, std::chrono::milliseconds(200)));
  EXPECT_FALSE(zobrixNavigateurALEcoute(portLibre(), std::chrono::milliseconds(200)));
}

}  // namespace
}  // namespace zobrix
