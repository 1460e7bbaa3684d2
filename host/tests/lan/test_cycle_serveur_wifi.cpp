// Start, stop, status, port choice, advertised address, state file, commands.
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "banc_essai_wifi.hpp"
#include "commandes/table_commandes.hpp"
#include "lan/commandes_wifi.hpp"
#include "lan/fichier_etat_wifi.hpp"

namespace zobrix::test {
namespace {

using namespace std::chrono_literals;

// The whole object is compared, so a key added to or dropped from the status fails here just as a
// changed value does. Revision 0 stands for no snapshot applied yet.
TEST(CycleServeurWifi, StatutAvantToutDemarrage) {
  BancWifi banc;
  EXPECT_EQ(json::parse(banc.etat().statut()), (json{{"actif", false},
                                                     {"ip", "127.0.0.1"},
                                                     {"port", 47820},
                                                     {"url_base", ""},
                                                     {"sessions", json::array()},
                                                     {"revision", 0}}));
}

// The window starts at the requested port and spans at most ten ports, with 0 standing for the
// default 47820. Its end is capped at 65534: a request for 65530 leaves five ports, and 65535
// gives a first port above the last, which is an empty window.
TEST(CycleServeurWifi, PlageDePorts) {
  const struct {
    std::uint16_t demande;
    std::uint32_t premier, dernier;
  } cas[] = {{0, 47820, 47829},
             {47820, 47820, 47829},
             {65525, 65525, 65534},
             {65530, 65530, 65534},
             {65535, 65535, 65534}};
  for (const auto& c : cas) {
    const PlagePorts plage = plagePortsWifi(c.demande);
    EXPECT_EQ(plage.premier, c.premier) << c.demande;
    EXPECT_EQ(plage.dernier, c.dernier) << c.demande;
  }
}

TEST(CycleServeurWifi, AdresseAnnoncee) {
  const struct {
    const char* adresse;
    bool annoncable;
  } cas[] = {{"192.168.43.20", true}, {"10.1.2.3", true},   {"127.0.0.1", false},
             {"127.9.9.9", false},    {"0.0.0.0", false},   {"169.254.3.4", false},
             {"169.253.3.4", true},   {"::1", false},       {"1.2.3", false},
             {"1.2.3.256", false},    {"1.2.3.4.5", false}, {"", false}};
  for (const auto& c : cas) EXPECT_EQ(adresseAnnoncable(c.adresse), c.annoncable) << c.adresse;

  // Each probe is recorded in order, so the comparison below checks two things: the order in which
  // gateways are tried, and that the search stops at the first usable answer. The fourth probe
  // succeeds and no fifth may follow.
  std::vector<std::string> sondees;
  const std::string choisie = trouverAdresseAnnoncee(
      [&](const std::string& ip, std::uint16_t port) -> std::optional<std::string> {
        sondees.push_back(ip + ":" + std::to_string(port));
        if (ip == "192.168.1.1") return std::nullopt;     // no route: skipped
        if (ip == "192.168.0.1") return "169.254.10.10";  // link-local: skipped
        if (ip == "192.168.137.1") return "127.0.0.1";    // loopback: skipped
        return "192.168.43.20";
      });
  EXPECT_EQ(choisie, "192.168.43.20");
  EXPECT_EQ(sondees, (std::vector<std::string>{"192.168.1.1:80", "192.168.0.1:80",
                                               "192.168.137.1:80", "192.168.43.1:80"}));
  // With no answer from any probe the result falls back to loopback instead of an empty string.
  EXPECT_EQ(trouverAdresseAnnoncee(
                [](const std::string&, std::uint16_t) { return std::optional<std::string>{}; }),
            "127.0.0.1");
}

// Holds P..P+n-1 on 127.0.0.1 (which also keeps 0.0.0.0 from binding them), with P+n free.
// P is drawn below the systems' ephemeral ranges (Linux 32768+, Windows 49152+): there, the
// client sockets and port-0 listeners of the tests running alongside are handed ports too, and
// one of them landing on P+n made the fallback look wrong.
std::vector<reseau::Socket> occuperPorts(std::uint16_t& premier, int nombre) {
  for (int essai = 0; essai < 50; ++essai) {
    premier = static_cast<std::uint16_t>(20000 + (std::random_device{}() % 12000));
    std::vector<reseau::Socket> tenus;
    for (int i = 0; i < nombre; ++i) {
      auto s = reseau::ouvrirEcouteTcp("127.0.0.1", static_cast<std::uint16_t>(premier + i));
      if (!s.ok()) break;
      tenus.push_back(std::move(s.socket));
    }
    const bool suivantLibre =
        reseau::ouvrirEcouteTcp("0.0.0.0", static_cast<std::uint16_t>(premier + nombre)).ok();
    if (static_cast<int>(tenus.size()) == nombre && suivantLibre) return tenus;
  }
  ADD_FAILURE() << "aucune plage de ports libre";
  return {};
}

TEST(CycleServeurWifi, PortOccupeRepliSurLeSuivantPuisSurLeSysteme) {
  {
    std::uint16_t premier = 0;
    // Only the requested port is held, so the start has to move on by exactly one, and both the
    // status and the URL must show the port really bound.
    const auto tenus = occuperPorts(premier, 1);
    BancWifi banc;
    const Resultat r = banc.etat().demarrer(premier, "{}");
    ASSERT_TRUE(r.ok) << r.erreur;
    const json statut = json::parse(*r.texte);
    EXPECT_EQ(statut["port"], premier + 1);
    EXPECT_EQ(statut["url_base"], "http://127.0.0.1:" + std::to_string(premier + 1));
  }
  {
    std::uint16_t premier = 0;
    // All ten ports of the window are held. With a base of 45000, ports 45000 to 45009 are refused
    // and the start has to succeed on a port outside them, chosen by the system. Its number cannot
    // be predicted, so only the exclusion is checked.
    const auto tenus = occuperPorts(premier, 10);
    BancWifi banc;
    const Resultat r = banc.etat().demarrer(premier, "{}");
    ASSERT_TRUE(r.ok) << r.erreur;
    const int port = json::parse(*r.texte)["port"];
    EXPECT_TRUE(port != 0 && (port < premier || port > premier + 9)) << port;
    // The server was started directly on the state, not through the bench's own helper, so the
    // bench is given the port before it sends a request.
    banc.port = static_cast<std::uint16_t>(port);
    EXPECT_EQ(banc.envoyer("GET", "/api/wifi/info").statut, 200);
  }
}

TEST(CycleServeurWifi, DemarrageAnnonceLAdresseDeLaSonde) {
  BancWifi banc;
  OptionsServeurWifi options = banc.options();
  // Only one gateway gets an answer, so the announced address can come from nowhere but this
  // probe. The bench's options are copied and a second state is built on them, because the probe
  // is part of the options handed to the constructor.
  options.sonde = [](const std::string& ip, std::uint16_t) -> std::optional<std::string> {
    return ip == "192.168.43.1" ? std::optional<std::string>("192.168.43.20") : std::nullopt;
  };
  RessourcesEssai ressources;
  EtatServeurWifi etat(*ressources.table, options);
  const Resultat r = etat.demarrer(portLibre(), "pas du json");  // ignored at start
  ASSERT_TRUE(r.ok);
  const json statut = json::parse(*r.texte);
  EXPECT_EQ(statut["actif"], true);
  EXPECT_EQ(statut["ip"], "192.168.43.20");
  EXPECT_EQ(statut["url_base"],
            "http://192.168.43.20:" + std::to_string(statut["port"].get<int>()));
  // The revision stays at 0, which shows that the unreadable snapshot was not applied even though
  // the start succeeded.
  EXPECT_EQ(statut["revision"], 0);
  // 70000 does not fit in 16 bits. It is refused even while the server is running, a case in which
  // a valid port would be accepted and ignored.
  EXPECT_FALSE(etat.demarrer(70000, "{}").ok);
}

TEST(CycleServeurWifi, ArretPuisRedemarrageGardeLEtat) {
  BancWifi banc;
  const json premier = banc.demarrer(instantaneEssai());
  const std::string jeton = ouvrirSession(banc, "c1", "jean");

  // A start while running only re-applies the snapshot.
  const Resultat encore = banc.etat().demarrer(portLibre(), jsonCompact(instantaneEssai()));
  // The port passed to the second start is a different free one, but the running server keeps the
  // port it already has.
  EXPECT_EQ(json::parse(*encore.texte)["port"], premier["port"]);
  EXPECT_EQ(json::parse(*encore.texte)["revision"], 2);

  banc.etat().arreter();
  EXPECT_EQ(json::parse(banc.etat().statut())["url_base"], "");
  EXPECT_FALSE(reseau::connecterTcp("127.0.0.1", banc.port).ok());  // closed before returning

  banc.demarrer(instantaneEssai());
  // The token opened before the stop is still accepted, and the revision goes on counting: 1 at
  // the first start, 2 for the snapshot applied while running, 3 at this restart. Stopping closes
  // the network side but does not reset the data.
  EXPECT_EQ(banc.envoyer("GET", "/api/wifi/snapshot", "", jeton).corps["revision"], 3);
}

TEST(CycleServeurWifi, CinqCentsConnexionsMuettesNEmpechentPasDeServirUnTelephone) {
  BancWifi banc;
  banc.demarrer(instantaneEssai());
  const std::string jeton = ouvrirSession(banc, "c1", "jean");
  // The sockets are kept here so that the client side never closes them; any that end were ended
  // by the server.
  std::vector<reseau::Socket> muettes;
  for (int i = 0; i < 500; ++i) {
    auto s = reseau::connecterTcp("127.0.0.1", banc.port);
    ASSERT_TRUE(s.ok()) << i << " " << s.erreur;
    muettes.push_back(std::move(s.socket));
  }
  // A phone polling as usual is answered every time, and the server never holds more than its
  // cap of connections.
  ASSERT_EQ(banc.envoyer("GET", "/api/wifi/snapshot", "", jeton).statut, 200);
  for (int i = 0; i < 20; ++i) {
    // The phone quotes revision 1, the current one, so the short unchanged answer is expected each
    // time.
    const Reponse r = banc.envoyer("GET", "/api/wifi/snapshot?revision=1", "", jeton);
    ASSERT_EQ(r.statut, 200) << i << " " << r.brut;
    EXPECT_EQ(r.corps["inchange"], true);
    EXPECT_LE(banc.etat().connexionsEnCours(), kMaxConnexionsHttp);
  }
  // The oldest silent connections were the ones closed.
  char octet = 0;
  // The time limit keeps the read below from blocking without end.
  reseau::definirDelais(muettes.front(), std::chrono::seconds(5));
  EXPECT_LE(reseau::recevoir(muettes.front(), &octet, 1), 0);
}

TEST(CycleServeurWifi, EcrituresConcurrentesLaissentLEtatLePlusRecent) {
  // The file is written after the lock is released: concurrent changes must never leave an
  // older content on disk than the last one acknowledged.
  BancWifi banc;
  banc.demarrer(instantaneEssai());
  const std::string jeton = ouvrirSession(banc, "c1", "jean");
  std::vector<std::thread> fils;
  for (int f = 0; f < 6; ++f) {
    // The thread number is captured by value because the loop goes on changing it while the thread
    // runs. The bench and the token are captured by reference, which holds because every thread is
    // joined before they go out of scope.
    fils.emplace_back([&, f] {
      for (int i = 0; i < 5; ++i) {
        // The thread and step numbers make 30 distinct identifiers, so no request can be taken for
        // a replay of another and each one must count.
        const std::string op = "op-" + std::to_string(f) + "-" + std::to_string(i);
        const json corps = {{"op_uuid", op},
                            {"type", "upsert"},
                            {"table", "chantiers_peinture"},
                            {"record", {{"id", op}}}};
        EXPECT_EQ(banc.post("/api/wifi/mutate", corps, jeton).statut, 200) << op;
      }
    });
  }
  // After the joins every change has been acknowledged, so the file read next must already hold
  // all of them; no wait or retry is allowed for.
  for (auto& fil : fils) fil.join();
  const json fichier = json::parse(std::ifstream(banc.fichierEtat()));
  EXPECT_EQ(fichier["applied_op_uuids"].size(), 30u);
  EXPECT_EQ(fichier["mutations"].size(), 30u);
  // The start gives revision 1 and each of the 30 accepted changes adds one, hence 31.
  EXPECT_EQ(fichier["revision"], 31);
}

TEST(CycleServeurWifi, FichierDEtatEtFileRestaureeApresRedemarrage) {
  BancWifi banc;
  banc.demarrer(instantaneEssai());
  const std::string jeton = ouvrirSession(banc, "c1", "jean");
  const json upsert = {{"op_uuid", "op-x"},
                       {"type", "upsert"},
                       {"table", "chantiers_peinture"},
                       {"record", {{"id", "r-nouveau"}, {"nom_client", "Sawadogo"}}}};
  ASSERT_EQ(banc.post("/api/wifi/mutate", upsert, jeton).statut, 200);

  std::string texte;
  {
    // Closed before the host writes again: Windows does not replace a file held open.
    std::ifstream flux(banc.fichierEtat());
    ASSERT_TRUE(flux) << banc.fichierEtat();
    texte.assign(std::istreambuf_iterator<char>(flux), {});
  }
  EXPECT_EQ(texte.find('\n'), std::string::npos);  // compact
  const json fichier = json::parse(texte);
  EXPECT_EQ(fichier["revision"], 2);
  EXPECT_EQ(fichier["applied_op_uuids"], json::array({"op-x"}));
  EXPECT_EQ(fichier["sessions"][0]["token"], jeton);
  EXPECT_EQ(fichier["mutations"][0]["record"]["nom_client"], "Sawadogo");
  // No temporary file may be left beside the state file once the write is done.
  EXPECT_FALSE(std::filesystem::exists(banc.fichierEtat() + ".tmp"));

  // The host dies before the principal pulled; the next start gets the change back.
  banc.redemarrerProcessus();
  // One minute in milliseconds, well under the five minutes of inactivity after which a session
  // expires, so the token must still work.
  banc.maintenant += 60'000;
  banc.demarrer(instantaneEssai());
  const Reponse instantane = banc.envoyer("GET", "/api/wifi/snapshot", "", jeton);
  ASSERT_EQ(instantane.statut, 200) << instantane.brut;  // the session survived too
  EXPECT_EQ(instantane.corps["revision"], 2);            // max(1 after the push, 2 in the file)
  // One record comes from the pushed snapshot and the other is r-nouveau, replayed from the file.
  // The principal's snapshot does not contain it, so without the replay only one would remain.
  EXPECT_EQ(instantane.corps["tables"]["chantiers_peinture"].size(), 2u);
  // The identifiers already applied are read back from the file too, so a phone repeating its
  // request after the restart is told it was already done.
  EXPECT_EQ(banc.post("/api/wifi/mutate", upsert, jeton).corps["idempotent"], true);

  // Pulled but not confirmed (the principal's window closed first): it comes back after a
  // restart, as often as it takes.
  for (int redemarrage = 0; redemarrage < 2; ++redemarrage) {
    // Pulling hands the change over without removing it from the file. Each pass pulls, confirms
    // nothing and restarts, so the same single change has to be there again.
    const json tirage = json::parse(banc.etat().tirerMutations());
    ASSERT_EQ(tirage["mutations"].size(), 1u);
    EXPECT_EQ(tirage["mutations"][0]["op_uuid"], "op-x");
    banc.redemarrerProcessus();
    banc.demarrer(instantaneEssai());
  }
  // Confirmed: the file lets it go, and another restart brings nothing back.
  const json tirage = banc.tirerEtAcquitter();
  EXPECT_EQ(tirage["mutations"][0]["op_uuid"], "op-x");
  // The confirmation itself rewrites the file, without waiting for another change or for a stop.
  EXPECT_TRUE(json::parse(std::ifstream(banc.fichierEtat()))["mutations"].empty());
  banc.redemarrerProcessus();
  banc.demarrer(instantaneEssai());
  EXPECT_TRUE(json::parse(banc.etat().tirerMutations())["mutations"].empty());
}

TEST(CycleServeurWifi, UneRevisionDUnAutreProcessusNEstJamaisDiteInchangee) {
  BancWifi banc;
  banc.demarrer(instantaneEssai());
  const std::string jeton = ouvrirSession(banc, "c1", "jean");
  const json upsert = {{"op_uuid", "op-r"},
                       {"type", "upsert"},
                       {"table", "chantiers_peinture"},
                       {"record", {{"id", "r-telephone"}, {"nom_client", "Ouédraogo"}}}};
  ASSERT_EQ(banc.post("/api/wifi/mutate", upsert, jeton).statut, 200);
  ASSERT_EQ(banc.envoyer("GET", "/api/wifi/snapshot", "", jeton).corps["revision"], 2);
  // Within one process the number is enough: the phone holds revision 2, the server is at 2, and
  // nothing is sent again. The restarts below keep the number and change the content.
  ASSERT_EQ(banc.envoyer("GET", "/api/wifi/snapshot?revision=2", "", jeton).corps["inchange"],
            true);

  // The next process starts at the file's revision with the owner's push, whose content differs
  // from what the phone holds under that same number: the phone must get it whole, then that
  // revision is known again.
  json pousse = instantaneEssai();
  pousse["tables"]["chantiers_peinture"][0]["nom_client"] = "Changé pendant l'arrêt";
  // Both query forms are tried, each against a fresh process, since the first full answer makes
  // the revision known again and would hide a fault in the second form.
  for (const std::string requete : {"?revision=2", "?depuis=2"}) {
    banc.redemarrerProcessus();
    banc.demarrer(pousse);
    const Reponse r = banc.envoyer("GET", "/api/wifi/snapshot" + requete, "", jeton);
    ASSERT_EQ(r.statut, 200) << r.brut;
    EXPECT_FALSE(r.corps.contains("inchange")) << requete;
    EXPECT_FALSE(r.corps.contains("partiel")) << requete;
    // The push alone would give 1, but the file holds 2 and the higher one is kept. The number
    // therefore equals the phone's although the name differs, so comparing numbers cannot be
    // enough.
    EXPECT_EQ(r.corps["revision"], 2) << requete;
    EXPECT_EQ(r.corps["tables"]["chantiers_peinture"][0]["nom_client"], "Changé pendant l'arrêt")
        << requete;
    EXPECT_EQ(banc.envoyer("GET", "/api/wifi/snapshot" + requete, "", jeton).corps["inchange"],
              true)
        << requete;
  }
}

TEST(CycleServeurWifi, PremierAccesEtInvitationConsommeeSurviventAuRedemarrage) {
  BancWifi banc;
  banc.demarrer(instantaneEssai());
  // The login uses the account's current credentials and carries the replacement ones in the same
  // request, along with the invitation code. One call thus changes the account and uses up the
  // invitation.
  json premier = identifiants(banc, "c2", "awa");
  premier["nouveau_sel_hex"] = "nouveau-sel";
  premier["nouveau_pin_hash_hex"] = empreinte("nouveau-pin");
  premier["nouveau_mdp_hash_hex"] = empreinte("nouveau-mdp");
  premier["code_invite"] = "123456";
  ASSERT_EQ(banc.post("/api/wifi/login", premier).statut, 200);
  // A function instead of a constant, so that each login below gets a body built at the moment it
  // is sent.
  const auto nouveaux = [&] {
    return corpsConnexion(banc, "awa", empreinte("nouveau-pin"), empreinte("nouveau-mdp"));
  };

  // The host dies before the principal pulled; its unchanged snapshot comes back at start.
  banc.redemarrerProcessus();
  banc.demarrer(instantaneEssai());
  EXPECT_EQ(banc.post("/api/wifi/login", nouveaux()).statut, 200);
  // The snapshot pushed at start still carries the old credentials, yet they are refused: the
  // changes waiting in the file are laid over it until the principal has confirmed them.
  EXPECT_EQ(banc.post("/api/wifi/login", identifiants(banc, "c2", "awa")).statut, 401);
  EXPECT_EQ(banc.post("/api/wifi/rejoindre", {{"code", "123456"}}).corps["erreur"],
            "Cette invitation a déjà été utilisée.");
  // A snapshot pushed before the pull keeps protecting them.
  ASSERT_TRUE(banc.etat().majSnapshot(jsonCompact(instantaneEssai())).ok);
  EXPECT_EQ(banc.post("/api/wifi/login", nouveaux()).statut, 200);

  const json tirage = banc.tirerEtAcquitter();
  EXPECT_EQ(tirage["comptes_maj"][2]["pin_hash_hex"], empreinte("nouveau-pin"));
  EXPECT_EQ(tirage["comptes_maj"][2]["premier_acces"], false);
  EXPECT_EQ(tirage["invitations_maj"][0]["statut"], "consommee");
  const json fichier = json::parse(std::ifstream(banc.fichierEtat()));
  // The confirmation clears both lists to null, which ends the overlay on later snapshots.
  EXPECT_TRUE(fichier["comptes_maj"].is_null());
  EXPECT_TRUE(fichier["invitations_maj"].is_null());

  // Pulled: the next start takes the principal's snapshot as it is.
  banc.redemarrerProcessus();
  banc.demarrer(instantaneEssai());
  const json apres = json::parse(banc.etat().tirerMutations());
  EXPECT_TRUE(apres["comptes_maj"].is_null());
  EXPECT_TRUE(apres["invitations_maj"].is_null());
  // The snapshot pushed here still has the old credentials and nothing pending covers them any
  // more, so the new ones are refused. A principal has to store what it pulled before it confirms.
  EXPECT_EQ(banc.post("/api/wifi/login", nouveaux()).statut, 401);
}

TEST(CycleServeurWifi, RedemarrageRepartDeLActiviteDuFichier) {
  BancWifi banc;
  banc.demarrer(instantaneEssai());
  const std::string ancienne = ouvrirSession(banc, "c1", "jean");  // file written at login
  const std::string revoquee = ouvrirSession(banc, "c3", "lea");
  // The revocation is written to the file, so only one of the two sessions may be reloaded below.
  banc.etat().revoquerSession(revoquee);
  // Polling alone never writes the file.
  banc.maintenant += 200'000;
  // 200 seconds after login the session is still valid, and this request renews its activity in
  // memory only.
  ASSERT_EQ(banc.envoyer("GET", "/api/wifi/snapshot", "", ancienne).statut, 200);
  // 400 seconds have now passed since login but only 200 since the last request. Without a restart
  // the session would still be valid; the reloaded one counts from the login time in the file and
  // is past the 300 second limit.
  banc.maintenant += 200'000;

  banc.redemarrerProcessus();
  banc.demarrer(instantaneEssai());
  // The session is reloaded even though it is too old. It is refused when used, which lets the
  // phone be told why.
  banc.etat().avecDonnees([](DonneesWifi& d) { EXPECT_EQ(d.sessions.size(), 1u); });
  EXPECT_EQ(banc.envoyer("GET", "/api/wifi/snapshot", "", ancienne).corps["erreur"],
            "Session expirée après 5 minutes d'inactivité.");
}

TEST(CycleServeurWifi, FichierIllisibleIgnore) {
  BancWifi banc;
  // The server has written nothing yet, so the folder must be created before a damaged file can be
  // placed in it.
  std::filesystem::create_directories(std::filesystem::path(banc.fichierEtat()).parent_path());
  std::ofstream(banc.fichierEtat()) << "{tronqué";
  const json statut = banc.demarrer(instantaneEssai());
  // The start succeeds and counts from 1, just as it does with no file at all.
  EXPECT_EQ(statut["revision"], 1);
}

TEST(CycleServeurWifi, EmplacementDuFichier) {
  EXPECT_EQ(cheminFichierEtatWifi("/base", "com.zobrix.zuzizir_ivedazez"),
            std::filesystem::path("/base/ZOBRIX/com.zobrix.zuzizir_ivedazez/wifi_state.json"));
  // An identifier made only of dots is not used as a folder name; the default one takes its place.
  EXPECT_EQ(cheminFichierEtatWifi("/base", "..."),
            std::filesystem::path("/base/ZOBRIX/com.zobrix.app/wifi_state.json"));
}

// A state file that cannot be written is reported, in the journal and to the owner's
// revocation, which would not survive a restart; memory keeps the change.
TEST(CycleServeurWifi, EcritureImpossibleSignalee) {
  const auto dossier = dossierTemporaire();
  std::filesystem::create_directories(dossier);
  // A plain file occupies the name of the folder the state needs, so the folder cannot be created
  // and the write has to fail.
  std::ofstream(dossier / "ZOBRIX") << "un fichier, pas un dossier";
  std::vector<std::string> journal;
  RessourcesEssai ressources(true);
  OptionsServeurWifi options;
  options.sonde = [](const std::string&, std::uint16_t) { return std::optional<std::string>{}; };
  options.dossier_donnees = [dossier] { return std::optional<std::filesystem::path>(dossier); };
  options.journal = [&journal](const std::string& message) { journal.push_back(message); };
  {
    EtatServeurWifi etat(*ressources.table, options);
    ASSERT_TRUE(etat.majSnapshot(jsonCompact(instantaneEssai())).ok);
    // No session has this token, yet the revocation still tries to write the file, which is what
    // brings out the error.
    const Resultat revocation = etat.revoquerSession("jeton-inconnu");
    ASSERT_FALSE(revocation.ok);
    EXPECT_EQ(revocation.erreur.rfind(kPrefixeErreurEtatWifi, 0), 0u) << revocation.erreur;
    // One entry in total, and it is the revocation's: the snapshot push before it succeeded and
    // reported nothing.
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0], revocation.erreur);
  }
  std::filesystem::remove_all(dossier);
}

TEST(CycleServeurWifi, FichierReserveAuProprietaire) {
#ifdef _WIN32
  // The skip leaves the test at once, so none of the checks below run on Windows.
  GTEST_SKIP() << "Windows: the profile folder's access rules apply, not mode bits";
#endif
  BancWifi banc;
  ASSERT_TRUE(banc.etat().majSnapshot(jsonCompact(instantaneEssai())).ok);
  // Revoking an unknown token changes no session but makes the server write its file, so there is
  // one to examine.
  ASSERT_TRUE(banc.etat().revoquerSession("jeton-inconnu").ok);
  using std::filesystem::perms;
  // The mask keeps only the read, write and execute bits. Exactly owner read and write is
  // expected, with nothing for group or others.
  EXPECT_EQ(std::filesystem::status(banc.fichierEtat()).permissions() & perms::all,
            perms::owner_read | perms::owner_write);
}

TEST(CommandesWifi, LesSixCommandes) {
  BancWifi banc;
  TableCommandes table;
  // The commands act on the bench's own state, so their effects can be checked through it
  // directly.
  enregistrerCommandesWifi(table, banc.etat());

  EXPECT_FALSE(table.appeler("demarrer_serveur_wifi", {{"snapshotJson", "{}"}}).ok);  // no port
  const Resultat maj = table.appeler("maj_snapshot_wifi", {{"snapshotJson", "{\"a\":"}});
  ASSERT_FALSE(maj.ok);
  // Only the start of the message is fixed; the parser's own detail follows it.
  EXPECT_EQ(maj.erreur.rfind("Snapshot JSON invalide : ", 0), 0u) << maj.erreur;
  EXPECT_EQ(json::parse(banc.etat().statut())["revision"], 0);  // nothing changed

  // The text is compared as it stands, so key order and the absence of spaces matter here, unlike
  // in the parsed comparisons.
  EXPECT_EQ(*table.appeler("maj_snapshot_wifi", {{"snapshotJson", "{}"}}).texte,
            R"({"ok":true,"revision":1})");
  const Resultat demarrage =
      table.appeler("demarrer_serveur_wifi",
                    {{"port", portLibre()}, {"snapshotJson", jsonCompact(instantaneEssai())}});
  ASSERT_TRUE(demarrage.ok) << demarrage.erreur;
  banc.port = json::parse(*demarrage.texte)["port"];
  const std::string jeton = ouvrirSession(banc, "c1", "jean");
  EXPECT_EQ(
      json::parse(*table.appeler("etat_serveur_wifi", json::object()).texte)["sessions"].size(),
      1u);
  const Resultat revocation = table.appeler("revoquer_session_wifi", {{"token", jeton}});
  EXPECT_TRUE(revocation.ok);
  // Success with no value to return is shown by an absent text, not by an empty one.
  EXPECT_FALSE(revocation.texte.has_value());
  const json tirage = json::parse(*table.appeler("tirer_mutations_wifi", json::object()).texte);
  // Revision 2 comes from the empty snapshot and then the one given at start; the login and the
  // revocation did not raise it. The batch number is copied from the answer because only its
  // presence matters here.
  EXPECT_EQ(tirage, (json{{"mutations", json::array()},
                          {"comptes_maj", nullptr},
                          {"invitations_maj", nullptr},
                          {"sessions", json::array()},
                          {"revision", 2},
                          {"lot", tirage["lot"]}}));
  // The same call confirms the previous batch and pulls the next, whose number is one higher.
  const Resultat acquitte = table.appeler("tirer_mutations_wifi", {{"acquitter", tirage["lot"]}});
  EXPECT_EQ(json::parse(*acquitte.texte)["lot"], tirage["lot"].get<int>() + 1);
  // A number given as text is refused, not converted.
  EXPECT_EQ(table.appeler("tirer_mutations_wifi", {{"acquitter", "1"}}).erreur,
            "Argument acquitter invalide : nombre entier attendu.");
  EXPECT_TRUE(table.appeler("arreter_serveur_wifi", json::object()).ok);
  EXPECT_EQ(json::parse(banc.etat().statut())["actif"], false);
}

}  // namespace
}  // namespace zobrix::test
