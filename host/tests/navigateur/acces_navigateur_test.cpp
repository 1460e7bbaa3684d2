/*
 * Checks browser mode, where a page on the same machine loads the interface and runs commands over
 * HTTP. The fixture holds a command table, a table of compressed resources and a context pointing
 * at both. The first tests hand requests straight to `traiterRequeteNavigateur`; the later ones
 * start `ServeurNavigateurEssai` on a loopback port and exchange raw HTTP with it, up to files
 * larger than the body cap. Extra commands are added before that server starts, because its thread
 * reads the same table. `appels` counts the runs of "saluer", which shows that refused requests
 * never reach it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "commandes/commandes_fichiers.hpp"
#include "commandes/pont_commandes.hpp"
#include "compression_essai.hpp"
#include "http/client_brut.hpp"
#include "navigateur/acces_navigateur.hpp"
#include "navigateur/mode_navigateur.hpp"
#include "noyau/dossier_temporaire.hpp"
#include "noyau/fichiers_essai.hpp"
#include "systeme/dossiers.hpp"

namespace zobrix {
namespace {
using nlohmann::json;

// 64 characters long: the refused variants below are built around that length, one shorter, one
// longer, and one with a different last letter.
const std::string kJeton(64, 'a');

// `contexte` points at the fixture's own tables, so a command added by a test is visible through
// it at once, and a server started in a test body is destroyed before the tables it reads.
class AccesNavigateur : public ::testing::Test {
 protected:
  AccesNavigateur() {
    // The handler reads "nom" without checking it: a request that lacks this declared argument is
    // answered with an error before the handler runs.
    commandes.ajouter({"saluer", {{"nom", TypeArgument::Texte}}, [this](const json& a) {
                         ++appels;
                         return Resultat::succes("Bonjour " + a.at("nom").get<std::string>());
                       }});
    commandes.ajouter({"rien", {}, [](const json&) { return Resultat::succes(); }});
  }

  // An empty `hote` leaves the Host header out. For the token, `std::nullopt` leaves the header
  // out while "" sends an empty one; both cases are tested.
  RequeteHttp requete(std::string methode, std::string chemin, std::string hote,
                      std::optional<std::string> jeton = kJeton, std::string corps = {}) {
    RequeteHttp r;
    r.methode = std::move(methode);
    r.chemin = std::move(chemin);
    if (!hote.empty()) r.entetes["host"] = std::move(hote);
    if (jeton) r.entetes["x-zobrix-jeton"] = *jeton;
    r.corps = std::move(corps);
    return r;
  }

  ReponseHttp traiter(const RequeteHttp& r) { return traiterRequeteNavigateur(r, contexte); }

  // The file commands, saving under `documents`, nothing opened.
  void ajouterCommandesFichiersDans(const std::filesystem::path& documents) {
    // The lambda keeps its own copy of `documents`, since it is called long after this function
    // has returned.
    ServicesFichiers services;
    services.dossierDocuments = [documents] { return documents; };
    services.ouvrir = [](const std::string&) { return Resultat::succes(); };
    ajouterCommandesFichiers(commandes, services);
  }

  // Stored compressed, while the tests expect the plain text back, so delivery has to decompress.
  // Members are initialised in the order they are declared: both strings must stay above the table
  // built from them.
  const std::string page = essai::compresserBrotli("<html>page</html>");
  const std::string script = essai::compresserBrotli("console.log(1)");
  const TableRessources ressources{{
      {"/index.html", "text/html; charset=utf-8", page},
      {"/assets/index-a1.js", "application/javascript; charset=utf-8", script},
  }};
  TableCommandes commandes;
  int appels = 0;
  // Port 4321 is never opened here; it is only the value that the Host header is compared with.
  const ContexteNavigateur contexte{4321, kJeton, &ressources, &commandes};
};

TEST_F(AccesNavigateur, SeulsLesNomsLocauxDeCeServeurSontAcceptes) {
  // The name is compared without regard to case but otherwise exactly, and the port is required.
  // Another loopback address, a trailing dot, the IPv6 form and a trailing space are all refused.
  const struct {
    const char* hote;
    bool accepte;
  } cas[] = {
      {"127.0.0.1:4321", true},
      {"localhost:4321", true},
      {"LocalHost:4321", true},
      {"127.0.0.1", false},
      {"localhost", false},
      {"127.0.0.1:4322", false},
      {"attaquant.example:4321", false},
      {"127.0.0.2:4321", false},
      {"localhost.:4321", false},
      {"[::1]:4321", false},
      {"127.0.0.1:4321 ", false},
      {"", false},
  };
  // Each host is tried on the check itself, on the page and on a command, so the rule cannot hold
  // for one route and be lost on the other. For the empty host the check gets an empty string,
  // while the requests carry no Host header at all.
  for (const auto& c : cas) {
    const std::string entete = c.hote;
    EXPECT_EQ(hoteLocalAutorise(&entete, 4321), c.accepte) << c.hote;
    const ReponseHttp statique = traiter(requete("GET", "/", c.hote));
    EXPECT_EQ(statique.statut, c.accepte ? 200 : 403) << c.hote;
    const ReponseHttp ipc = traiter(requete("POST", "/ipc/rien", c.hote));
    EXPECT_EQ(ipc.statut, c.accepte ? 200 : 403) << c.hote;
  }
  // A null pointer stands for an absent header.
  EXPECT_FALSE(hoteLocalAutorise(nullptr, 4321));
  EXPECT_EQ(appels, 0);
}

TEST_F(AccesNavigateur, LesCommandesExigentLeJetonExact) {
  // The refusals cover an absent token, an empty one, both wrong lengths, a difference in the last
  // character only and a difference of case only.
  const struct {
    std::optional<std::string> jeton;
    int statut;
  } cas[] = {
      {kJeton, 200},
      {std::nullopt, 403},
      {"", 403},
      {std::string(63, 'a'), 403},
      {std::string(65, 'a'), 403},
      {std::string(63, 'a') + "b", 403},
      {std::string(64, 'A'), 403},
  };
  for (const auto& c : cas) {
    // The host and the arguments are right in each case, so a 403 can only come from the token.
    const ReponseHttp r =
        traiter(requete("POST", "/ipc/saluer", "127.0.0.1:4321", c.jeton, R"({"nom":"Awa"})"));
    EXPECT_EQ(r.statut, c.statut) << c.jeton.value_or("(absent)");
    EXPECT_EQ(r.type_contenu, kTypeJson);
    const json corps = json::parse(r.corps);
    if (c.statut == 200) {
      EXPECT_EQ(corps, (json{{"ok", true}, {"resultat", "Bonjour Awa"}}));
    } else {
      EXPECT_EQ(corps["ok"], false);
      EXPECT_EQ(corps["erreur"], "Accès refusé : jeton de session invalide");
    }
  }
  // Only the first case reached the command.
  EXPECT_EQ(appels, 1);
}

TEST_F(AccesNavigateur, EnveloppeDesReponsesDeCommande) {
  // A command that fails still answers 200, with "ok" false and the reason in "erreur"; 403 is
  // kept for refused access. An empty body counts as no arguments, and a command without a result
  // gives a null "resultat".
  const struct {
    const char* chemin;
    std::string corps;
    json attendu;
  } cas[] = {
      {"/ipc/saluer", R"({"nom":"Koffi"})", {{"ok", true}, {"resultat", "Bonjour Koffi"}}},
      {"/ipc/rien", "", {{"ok", true}, {"resultat", nullptr}}},
      {"/ipc/saluer", "{}", {{"ok", false}, {"erreur", "Argument manquant pour saluer : nom"}}},
      {"/ipc/inconnue", "{}", {{"ok", false}, {"erreur", "Commande inconnue : inconnue"}}},
  };
  for (const auto& c : cas) {
    const ReponseHttp r = traiter(requete("POST", c.chemin, "localhost:4321", kJeton, c.corps));
    EXPECT_EQ(r.statut, 200) << c.chemin;
    EXPECT_EQ(json::parse(r.corps), c.attendu) << c.chemin << " " << c.corps;
  }
  const json invalide =
      json::parse(traiter(requete("POST", "/ipc/saluer", "localhost:4321", kJeton, "{nom")).corps);
  EXPECT_EQ(invalide["ok"], false);
  // `rfind` from position 0 tests for a prefix: the rest of the message comes from the JSON parser
  // and is not pinned.
  EXPECT_EQ(invalide["erreur"].get<std::string>().rfind("Arguments JSON invalides : ", 0), 0u);
}

TEST_F(AccesNavigateur, LivreLInterfaceEmbarquee) {
  const ReponseHttp fichierJs = traiter(requete("GET", "/assets/index-a1.js", "127.0.0.1:4321"));
  EXPECT_EQ(fichierJs.statut, 200);
  EXPECT_EQ(fichierJs.type_contenu, "application/javascript; charset=utf-8");
  EXPECT_EQ(fichierJs.corps, "console.log(1)");
  // An unknown path gets the entry page so that the interface can handle its own routes. No token
  // is needed for it, and HEAD gets the body too.
  const ReponseHttp route = traiter(requete("HEAD", "/une/route", "127.0.0.1:4321", std::nullopt));
  EXPECT_EQ(route.statut, 200);
  EXPECT_EQ(route.corps, "<html>page</html>");
  EXPECT_EQ(traiter(requete("DELETE", "/", "127.0.0.1:4321")).statut, 405);
  // A GET on a command path is treated as a page route, so it cannot run the command, even with a
  // valid token.
  EXPECT_EQ(traiter(requete("GET", "/ipc/saluer", "127.0.0.1:4321")).corps, "<html>page</html>");
  EXPECT_EQ(appels, 0);
}

// Browser mode serving the fixture's tables on a free loopback port until destroyed.
struct ServeurNavigateurEssai {
  // Port 0 lets the system pick a free port. If any step fails, `port` stays empty, `erreur` holds
  // the reason and no thread starts, so a test must check `port` before it calls `appeler` or
  // `appelerBrut`, which dereference it.
  ServeurNavigateurEssai(const TableRessources& ressources, const TableCommandes& commandes) {
    reseau::initialiserReseau();
    auto ecoute = reseau::ouvrirEcouteTcp("127.0.0.1", 0);
    if (!ecoute.ok()) {
      erreur = ecoute.erreur;
      return;
    }
    port = reseau::portLocal(ecoute.socket, erreur);
    if (!port || !reseau::definirNonBloquant(ecoute.socket, true, erreur)) {
      port.reset();
      return;
    }
    // Filled before the thread starts, since the thread reads it by reference, and with the real
    // port, which the Host header of each request must carry.
    contexte = ContexteNavigateur{*port, kJeton, &ressources, &commandes};
    // `std::thread` copies its arguments. `std::cref` lets the loop watch this very `actif`, so
    // that the destructor can stop it.
    fil = std::thread(servirNavigateur, std::move(ecoute.socket), std::cref(actif),
                      std::cref(contexte));
  }
  // The flag must drop before the join, or the join would wait for a loop that never ends.
  // `joinable` covers a failed start, where there is no thread and `join` would throw.
  ~ServeurNavigateurEssai() {
    actif = false;
    if (fil.joinable()) fil.join();
  }

  // POST /ipc/<commande> with the launch token and `corps` as the JSON body.
  test::ReponseBrute appeler(const std::string& commande, const std::string& corps) const {
    std::string requete = "POST /ipc/";
    for (const std::string& morceau :
         {commande, std::string(" HTTP/1.1\r\nHost: 127.0.0.1:"), std::to_string(*port),
          std::string("\r\nX-Zobrix-Jeton: "), kJeton, std::string("\r\nContent-Length: "),
          std::to_string(corps.size()), std::string("\r\n\r\n"), corps}) {
      requete += morceau;
    }
    return test::echangerBrut(*port, requete);
  }

  // POST /ipc/<commande> with `octets` as a raw body and the other arguments in the header.
  test::ReponseBrute appelerBrut(const std::string& commande, const std::string& arguments,
                                 const std::string& octets) const {
    // The content type is written in mixed case, so the binary form is recognised only if the
    // comparison ignores case. The arguments travel in a header because the body holds nothing but
    // the bytes.
    std::string requete = "POST /ipc/";
    for (const std::string& morceau :
         {commande, std::string(" HTTP/1.1\r\nHost: 127.0.0.1:"), std::to_string(*port),
          std::string("\r\nX-Zobrix-Jeton: "), kJeton,
          std::string("\r\nContent-Type: Application/Octet-Stream\r\nX-Zobrix-Arguments: "),
          arguments, std::string("\r\nContent-Length: "), std::to_string(octets.size()),
          std::string("\r\n\r\n"), octets}) {
      requete += morceau;
    }
    return test::echangerBrut(*port, requete);
  }

  std::optional<std::uint16_t> port;
  std::string erreur;
  ContexteNavigateur contexte{};
  // Atomic because the destructor writes it while the server thread reads it.
  std::atomic<bool> actif{true};
  std::thread fil;
};

TEST_F(AccesNavigateur, UnCorpsPlusGrosQueLePlafondDuReseauLocalArriveALaCommande) {
  // Answers with the size instead of the text, which proves that the whole body arrived and keeps
  // the response small.
  commandes.ajouter({"taille", {{"contenu", TypeArgument::Texte}}, [](const json& a) {
                       return Resultat::succes(
                           std::to_string(a.at("contenu").get_ref<const std::string&>().size()));
                     }});
  const std::string contenu(5U * 1024 * 1024, 'x');
  test::ReponseBrute reponse;
  {
    // The inner block destroys the server, and so joins its thread, before the answer is examined.
    ServeurNavigateurEssai serveur(ressources, commandes);
    ASSERT_TRUE(serveur.port) << serveur.erreur;
    reponse = serveur.appeler("taille", json{{"contenu", contenu}}.dump());
  }
  EXPECT_EQ(reponse.statut(), 200);
  // Field by field: a failure must not print megabytes of echoed body.
  const json enveloppe = json::parse(reponse.corps(), nullptr, false);
  EXPECT_EQ(enveloppe.value("ok", false), true);
  EXPECT_EQ(enveloppe.value("resultat", ""), std::to_string(contenu.size()));
}

// A file above the page's body cap still reaches the disk whole: the interface sends it in
// pieces, each one a request well under the cap.
TEST_F(AccesNavigateur, UnFichierPlusGrosQueLePlafondPasseEnMorceaux) {
  // Declared before the server, so it is destroyed after it: the thread has ended by the time the
  // folder goes away.
  essai::DossierTemporaire racine;
  ServicesFichiers services;
  services.dossierDocuments = [&racine] { return racine.chemin(); };
  services.ouvrir = [](const std::string&) { return Resultat::succes(); };
  ajouterCommandesFichiers(commandes, services);

  ServeurNavigateurEssai serveur(ressources, commandes);
  ASSERT_TRUE(serveur.port) << serveur.erreur;

  // 8 MiB of "A" per piece: "QUFB" in base64.
  constexpr std::size_t kMorceau = 8U * 1024 * 1024;
  // The division rounds down and one piece is added, so the total always exceeds the cap. With a
  // cap of 20 MiB, for example, 2 + 1 pieces would make 24 MiB.
  const std::size_t morceaux = kTailleMaxCorpsNavigateur / kMorceau + 1;
  std::string base64;
  // 8,388,608 / 3 gives 2,796,202 groups of three bytes, or 8,388,606 bytes; the two missing ones
  // come from the padded group added below.
  for (std::size_t i = 0; i < kMorceau / 3; ++i) base64 += "QUFB";
  const std::string morceau_base64 = base64 + "QUE=";  // + "AA": 8 MiB exactly
  std::vector<int> statuts;
  json derniere;
  // The pieces share one "transfert" value and go in order of "index", and only the last one sets
  // "dernier". The loop stops at the first refusal, so the final answer kept is the one that
  // explains it.
  for (std::size_t index = 0; index < morceaux; ++index) {
    const std::string corps = json{
        {"dossierApp", "Z"},
        {"nomFichier", "grand.zobrix.json"},
        {"transfert", std::string(32, 'a')},
        {"index", index},
        {"contenuBase64", morceau_base64},
        {"dernier", index + 1 == morceaux},
        {"ouvrirApres", false}}.dump();
    // Base64 adds a third to the size, so this makes sure that a single piece still fits under the
    // cap.
    ASSERT_LT(corps.size(), kTailleMaxCorpsNavigateur);
    const auto reponse = serveur.appeler("enregistrer_morceau_fichier_local", corps);
    statuts.push_back(reponse.statut());
    derniere = json::parse(reponse.corps(), nullptr, false);
    if (derniere.value("ok", false) != true) break;
  }
  // Checks the statuses and their number at once: a loop that stopped early leaves a shorter list.
  EXPECT_EQ(statuts, std::vector<int>(morceaux, 200));
  const auto fichier = racine.chemin() / "Z" / "grand.zobrix.json";
  EXPECT_EQ(derniere.value("resultat", ""), fichier.string()) << derniere.value("erreur", "");
  // The exact size shows that no piece was lost or written twice.
  EXPECT_EQ(std::filesystem::file_size(fichier), morceaux * kMorceau);
  EXPECT_GT(std::filesystem::file_size(fichier), kTailleMaxCorpsNavigateur);
}

// Browser mode's binary form: each piece is its own bytes as the body (no base64, no JSON text
// of megabytes), the other arguments percent-encoded in X-Zobrix-Arguments.
TEST_F(AccesNavigateur, LesMorceauxBrutsArriventOctetPourOctet) {
  essai::DossierTemporaire racine;
  ajouterCommandesFichiersDans(racine.chemin());
  ServeurNavigateurEssai serveur(ressources, commandes);
  ASSERT_TRUE(serveur.port) << serveur.erreur;

  // Every byte value, CR LF pairs and NUL included, in pieces of unequal sizes.
  std::string contenu;
  // 7 and 256 share no factor, so any 256 successive values of `i` give each byte value once.
  for (int i = 0; i < 3 * 1024 * 1024 + 7; ++i) contenu.push_back(static_cast<char>(i * 7 % 256));
  // Cut points, not sizes: the pieces are 1,048,576 bytes, then a single byte, then the remaining
  // 2,097,158. Four points make three pieces, so the last one is where `index + 2` equals 4.
  const std::size_t coupes[] = {0, 1024 * 1024, 1024 * 1024 + 1, contenu.size()};
  json derniere;
  for (std::size_t index = 0; index + 1 < std::size(coupes); ++index) {
    // "Sauvegarde été.json", percent-encoded as the page's encodeURIComponent writes it.
    const std::string arguments =
        "%7B%22dossierApp%22%3A%22Z%22%2C%22nomFichier%22%3A%22Sauvegarde%20%C3%A9t%C3%A9.json%22"
        "%2C%22transfert%22%3A%22" +
        std::string(32, 'b') + "%22%2C%22index%22%3A" + std::to_string(index) +
        "%2C%22dernier%22%3A" + (index + 2 == std::size(coupes) ? "true" : "false") +
        "%2C%22ouvrirApres%22%3Afalse%7D";
    const auto reponse =
        serveur.appelerBrut("enregistrer_morceau_fichier_local", arguments,
                            contenu.substr(coupes[index], coupes[index + 1] - coupes[index]));
    EXPECT_EQ(reponse.statut(), 200);
    derniere = json::parse(reponse.corps(), nullptr, false);
    ASSERT_EQ(derniere.value("ok", false), true) << derniere.value("erreur", "");
  }
  // The name decoded as UTF-8 (one "_" per accented letter), then cleaned as every saved name.
  const auto fichier = racine.chemin() / "Z" / "Sauvegarde _t_.json";
  EXPECT_EQ(derniere.value("resultat", ""), texteDepuisChemin(fichier));
  // Compared inside `EXPECT_TRUE` so that a mismatch does not print both contents of 3 MiB.
  EXPECT_TRUE(essai::lireFichier(fichier) == contenu);

  // A command without a binary form, or arguments that are not JSON: the usual envelope.
  const json sansForme = json::parse(serveur.appelerBrut("saluer", "%7B%7D", "x").corps());
  EXPECT_EQ(sansForme, (json{{"ok", false},
                             {"erreur", "La commande saluer n'accepte pas de contenu binaire"}}));
  const json invalide =
      json::parse(serveur.appelerBrut("enregistrer_morceau_fichier_local", "%7Bnom", "x").corps());
  EXPECT_EQ(invalide["erreur"].get<std::string>().rfind("Arguments JSON invalides : ", 0), 0u);
  // The binary request to "saluer" was refused before its handler ran.
  EXPECT_EQ(appels, 0);
}

}  // namespace
}  // namespace zobrix
