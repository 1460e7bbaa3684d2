/*
 * Pins the text of HTTP responses, from the status line to the body length, and the reading of a
 * gzip acceptance value. The tables stream their input into the assertion, so a failure names its
 * case.
 */
#include <gtest/gtest.h>

#include "http/reponse_http.hpp"

namespace zobrix {
namespace {

TEST(ReponseHttp, QuatreEntetesExactementEtRaisons) {
  // Comparing the whole text makes an added, missing or reordered header fail. The body
  // {"ok":false} is 12 bytes long.
  EXPECT_EQ(serialiserReponse(ReponseHttp{409, std::string(kTypeJson), "{\"ok\":false}", {}, {}}),
            "HTTP/1.1 409 Conflict\r\n"
            "Content-Type: application/json; charset=utf-8\r\n"
            "Content-Length: 12\r\n"
            "Cache-Control: no-store\r\n"
            "Connection: close\r\n"
            "\r\n"
            "{\"ok\":false}");
  // An empty body still announces a length of 0 and keeps the blank line that ends the head.
  EXPECT_EQ(serialiserReponse(reponseTexte(204, "")),
            "HTTP/1.1 204 No Content\r\nContent-Type: text/plain\r\nContent-Length: 0\r\n"
            "Cache-Control: no-store\r\nConnection: close\r\n\r\n");

  // 418 stands for a code without a phrase of its own: it must fall back to that of 500.
  const struct {
    int code;
    const char* raison;
  } cas[] = {{200, "OK"},
             {204, "No Content"},
             {400, "Bad Request"},
             {401, "Unauthorized"},
             {403, "Forbidden"},
             {404, "Not Found"},
             {405, "Method Not Allowed"},
             {409, "Conflict"},
             {413, "Payload Too Large"},
             {429, "Too Many Requests"},
             {500, "Internal Server Error"},
             {418, "Internal Server Error"}};
  for (const auto& c : cas) EXPECT_EQ(raisonStatut(c.code), c.raison) << c.code;
}

TEST(ReponseHttp, CorpsCompresseAnnonce) {
  ReponseHttp reponse = reponseTexte(200, "xyz");
  reponse.encodage = "gzip";
  // The line breaks on both sides make the search match a complete header line.
  EXPECT_NE(serialiserTeteReponse(reponse).find("\r\nContent-Encoding: gzip\r\n"),
            std::string::npos);
}

TEST(ReponseHttp, AcceptationDeGzip) {
  // The name matches whole and in either case, so "x-gzip" and "gzipx" are refused. A zero weight
  // refuses gzip however it is written, while 0.001 still accepts it. A lone "*" does not count as
  // gzip.
  const struct {
    const char* valeur;
    bool accepte;
  } cas[] = {{"gzip", true},
             {"GZip", true},
             {"deflate, gzip", true},
             {"gzip;q=0.5", true},
             {"gzip ; q=1", true},
             {"br,gzip;q=0.001", true},
             {"gzip;q=0", false},
             {"gzip; q=0.000", false},
             {"x-gzip", false},
             {"deflate, br", false},
             {"", false},
             {"gzipx", false},
             {"*", false}};
  for (const auto& c : cas) EXPECT_EQ(accepteGzip(c.valeur), c.accepte) << c.valeur;
}

TEST(ReponseHttp, LongueurEnOctetsPasEnCaracteres) {
  // Each accented letter takes two bytes in UTF-8, so these three characters make 2 + 1 + 2 = 5
  // bytes.
  const auto tete = serialiserTeteReponse(reponseTexte(200, "\xC3\xA9t\xC3\xA9"));
  EXPECT_NE(tete.find("Content-Length: 5\r\n"), std::string::npos);
}

}  // namespace
}  // namespace zobrix
