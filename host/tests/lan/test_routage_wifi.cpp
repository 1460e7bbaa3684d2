// Routing table, static delivery and the exact response format, over a real loopback socket.
#include <fstream>

#include "banc_essai_wifi.hpp"
#include "lan/livraison_statique.hpp"

namespace zobrix::test {
namespace {

// The marker goes before the first "</head>" only; the one inside the HTML comment checks that
// later ones are left alone.
const std::string kPageMarquee =
    "<!doctype html><html lang=\"fr\"><head><title>Z</title>"
    "<meta name=\"zobrix-wifi-host\" content=\"1\" /></head><body><div id=\"root\">"
    "</div><!-- </head> --></body></html>";

TEST(RoutageWifi, MethodesEtChemins) {
  BancWifi banc;
  banc.demarrer(instantaneEssai());
  // OPTIONS is answered whatever the path and the case of the method. A GET on a path that is only
  // an API route for POST falls through to the page. "/rejoindre-equipe/x.y" gets the marked page
  // despite its dot, while the missing asset gets the page without the marker.
  const struct {
    std::string methode, cible;
    int statut;
    std::string type, corps;
  } cas[] = {
      {"OPTIONS", "/api/wifi/mutate", 204, "text/plain", ""},
      {"options", "/nimporte", 204, "text/plain", ""},
      {"PUT", "/api/wifi/info", 405, "text/plain", "Method Not Allowed"},
      {"DELETE", "/", 405, "text/plain", "Method Not Allowed"},
      {"POST", "/api/wifi/info", 405, "text/plain", "Method Not Allowed"},
      {"POST", "/api/wifi/Login", 405, "text/plain", "Method Not Allowed"},  // case-sensitive
      {"GET", "/api/wifi/login", 200, "text/html; charset=utf-8", kPageMarquee},
      {"GET", "/", 200, "text/html; charset=utf-8", kPageMarquee},
      {"GET", "/rejoindre-equipe?invite=123456", 200, "text/html; charset=utf-8", kPageMarquee},
      {"GET", "/rejoindre-equipe/x.y", 200, "text/html; charset=utf-8", kPageMarquee},
      {"GET", "/clients", 200, "text/html; charset=utf-8", kPageMarquee},
      {"GET", "/assets/index-abc.js", 200, "application/javascript; charset=utf-8",
       "console.log(1);"},
      {"GET", "/assets/absent.js", 200, "text/html; charset=utf-8", kPageEntree},  // no marker
      {"GET", "/assets/../index.html", 404, "text/plain", "Not Found"},
      {"GET", "/assets/%2e%2e/index.html", 404, "text/plain", "Not Found"},
      {"HEAD", "/clients", 200, "text/html; charset=utf-8", kPageMarquee},  // body too
  };
  for (const auto& c : cas) {
    const auto brut = echangerBrut(banc.port, requeteHttp(c.methode, c.cible));
    EXPECT_EQ(brut.statut(), c.statut) << c.methode << " " << c.cible;
    EXPECT_EQ(brut.entete("Content-Type"), c.type) << c.methode << " " << c.cible;
    EXPECT_EQ(brut.corps(), c.corps) << c.methode << " " << c.cible;
  }
  // Exactly the four headers.
  const auto info = echangerBrut(banc.port, requeteHttp("GET", "/api/wifi/info"));
  // Everything before the blank line, compared as one string, so that an extra header, a missing
  // one or a change of order fails the test.
  const std::string tete = info.octets.substr(0, info.octets.find("\r\n\r\n"));
  EXPECT_EQ(tete,
            "HTTP/1.1 200 OK\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: " +
                std::to_string(info.corps().size()) +
                "\r\nCache-Control: no-store\r\nConnection: close");
  // "Content-Length: abc" is 0: the log-in body is ignored.
  const auto ignore =
      echangerBrut(banc.port, "POST /api/wifi/login HTTP/1.1\r\nContent-Length: abc\r\n\r\n" +
                                  jsonCompact(identifiants(banc, "c1", "jean")));
  // These proofs are valid for "jean", so a log-in that had read the body would have gone through;
  // 401 shows that it saw an empty one.
  EXPECT_EQ(ignore.statut(), 401);
}

TEST(LivraisonStatique, MarqueurEtDossierDeSecours) {
  // Only the first "</head>" receives the marker, just before it.
  EXPECT_EQ(insererMarqueur("<head></head><p></head>"),
            "<head><meta name=\"zobrix-wifi-host\" content=\"1\" /></head><p></head>");
  // Without any "</head>" the marker is appended at the end, so the page is still marked.
  EXPECT_EQ(insererMarqueur("<p>x</p>"),
            "<p>x</p><meta name=\"zobrix-wifi-host\" content=\"1\" />");

  // Without an entry page in the table, files come from the dist folder.
  const auto dossier = dossierTemporaire();
  std::filesystem::create_directories(dossier / "dist" / "assets");
  std::ofstream(dossier / "dist" / "index.html") << "<html><head></head></html>";
  std::ofstream(dossier / "dist" / "assets" / "app.css") << "body{}";
  // Placed beside `dist`, not inside it: "/../secret.txt" would land exactly on this file if the
  // path were followed.
  std::ofstream(dossier / "secret.txt") << "secret";
  const RessourcesEssai sansPage(false);
  // Calls the delivery directly, without the router or a socket, with the table first and the
  // folder as second source.
  const auto livrer = [&](std::string_view chemin) {
    return livrerStatique(*sansPage.table, dossier / "dist", chemin);
  };
  EXPECT_EQ(livrer("/").corps,
            "<html><head><meta name=\"zobrix-wifi-host\" content=\"1\" /></head></html>");
  EXPECT_EQ(livrer("/assets/app.css").corps, "body{}");
  EXPECT_EQ(livrer("/assets/app.css").type_contenu, "text/css; charset=utf-8");
  EXPECT_EQ(livrer("/assets/index-abc.js").corps, "console.log(1);");  // the table first
  EXPECT_EQ(livrer("/../secret.txt").statut, 404);
  // With no entry page in the table, a missing asset gets "Not Found" rather than the page, unlike
  // in the routing test above.
  EXPECT_EQ(livrer("/assets/absent.css").corps, "Not Found");
  // A path ending in a slash names no file and still gets an answer of 200.
  EXPECT_EQ(livrer("/dossier/").statut, 200);
  // The page was already delivered from this folder; the 404 that follows shows it is read again
  // for each request and not kept in memory.
  std::filesystem::remove(dossier / "dist" / "index.html");
  EXPECT_EQ(livrer("/clients").statut, 404);
  EXPECT_EQ(livrer("/clients").corps, "index.html introuvable");
  std::filesystem::remove_all(dossier);
}

}  // namespace
}  // namespace zobrix::test
