/*
 * Checks how raw HTTP request bytes become a parsed request, without opening a socket. The
 * stateless functions come first: percent-decoding, the Content-Length value and the head, each
 * run over a table of inputs with the expected result. The reader LecteurRequete comes next: bytes
 * go in through ajouter in pieces of any size, and finFlux tells it that the peer has stopped
 * sending. It moves from LectureTete to LectureCorps to Complete, or ends in Rejetee or
 * TropVolumineuse.
 */
#include <gtest/gtest.h>

#include <string>

#include "http/requete_http.hpp"

namespace zobrix {
namespace {

// Decoding is lenient: a malformed escape is kept as typed, and bytes that are not valid UTF-8
// become U+FFFD instead of failing the request. Dot segments are not resolved, so "/%2e%2E/x"
// comes out as "/../x".
TEST(DecodageChemin, RemplaceEchappementsPlusEtOctetsInvalides) {
  const struct {
    std::string entree;
    std::string attendu;
  } cas[] = {
      {"/clients", "/clients"},
      {"/a%20b+c", "/a b c"},
      {"/%C3%A9t%C3%A9", "/\xC3\xA9t\xC3\xA9"},  // été
      {"/100%", "/100%"},                        // stray % stays
      {"/%zz%4", "/%zz%4"},                      // not two hex digits
      {"/%2e%2E/x", "/../x"},                    // both cases of hex
      {"/%FF", "/\xEF\xBF\xBD"},                 // invalid byte → U+FFFD
      {"/%C3", "/\xEF\xBF\xBD"},                 // truncated sequence
      {"/%E2%82x", "/\xEF\xBF\xBDx"},            // one U+FFFD for the maximal subpart
      {"/%ED%A0%80", "/\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate: three bad bytes
      {"/%F0%9F%98%80", "/\xF0\x9F\x98\x80"},                   // 4-byte sequence kept
  };
  for (const auto& c : cas) EXPECT_EQ(decoderComposantUrl(c.entree), c.attendu) << c.entree;
}

// The two kinds of large value differ: one that fits in 64 bits is lowered to the cap of 4194304
// (4 * 1024 * 1024), while one that overflows 64 bits counts as unreadable and gives 0.
TEST(LongueurContenu, ChiffresAvecPlusOptionnelSinonZeroEtPlafond) {
  const struct {
    std::string valeur;
    std::uint64_t attendu;
  } cas[] = {
      {"12", 12},
      {"+12", 12},
      {"0", 0},
      {"abc", 0},
      {"", 0},
      {"+", 0},
      {"-5", 0},
      {"1 2", 0},
      {"12a", 0},
      {"4194304", 4194304},
      {"4194305", 4194304},
      {"18446744073709551615", 4194304},
      {"18446744073709551616", 0},  // beyond 64 bits
  };
  for (const auto& c : cas) EXPECT_EQ(analyserLongueurContenu(c.valeur), c.attendu) << c.valeur;
}

// The request line is split on runs of spaces or tabs, and two parts are enough: the version may
// be absent. The method is upper-cased, the target is cut at its first "?", and only the path is
// decoded; the query keeps its escapes ("q=%20") for whoever reads its parameters.
TEST(AnalyseTete, LigneDeRequeteMethodeCibleEtRequete) {
  const struct {
    std::string tete;
    bool accepte;
    std::string methode;
    std::string chemin;
    std::string requete;
  } cas[] = {
      {"GET / HTTP/1.1", true, "GET", "/", ""},
      {"get /a?b=1&c HTTP/1.1", true, "GET", "/a", "b=1&c"},
      {"POST /x?y?z HTTP/1.0\r\nHost: h", true, "POST", "/x", "y?z"},
      {"  OPTIONS\t/api  ", true, "OPTIONS", "/api", ""},
      {"GET /r%20e?q=%20 HTTP/1.1", true, "GET", "/r e", "q=%20"},
      {"GET", false, "", "", ""},
      {"", false, "", "", ""},
      {"\r\nGET / HTTP/1.1", false, "", "", ""},
  };
  for (const auto& c : cas) {
    const auto requete = analyserTete(c.tete);
    ASSERT_EQ(requete.has_value(), c.accepte) << c.tete;
    if (!requete) continue;
    EXPECT_EQ(requete->methode, c.methode) << c.tete;
    EXPECT_EQ(requete->chemin, c.chemin) << c.tete;
    EXPECT_EQ(requete->requete, c.requete) << c.tete;
  }
}

// Header names match in any case and values are trimmed. A line without a colon is skipped without
// rejecting the head, and reading stops at the empty line.
TEST(AnalyseTete, EntetesJetonEtLongueur) {
  const auto requete = analyserTete(
      "POST /api/wifi/mutate HTTP/1.1\r\n"
      "Host:  127.0.0.1:47820 \r\n"
      "X-Zobrix-Jeton: abc\r\n"
      "ligne sans deux-points\r\n"
      "authorization: bearer  XYZ \r\n"
      "CONTENT-LENGTH: +42\r\n"
      "X-Vide:\r\n"
      "\r\n"
      "ignoré: après la ligne vide");
  ASSERT_TRUE(requete);
  EXPECT_EQ(requete->jeton_porteur, "XYZ");
  EXPECT_EQ(requete->longueur_contenu, 42u);
  ASSERT_NE(requete->entete("host"), nullptr);
  // Only the first colon separates name from value, so the port stays in the value.
  EXPECT_EQ(*requete->entete("host"), "127.0.0.1:47820");
  EXPECT_EQ(*requete->entete("x-zobrix-jeton"), "abc");
  EXPECT_EQ(*requete->entete("x-vide"), "");
  EXPECT_EQ(requete->entete("ignoré"), nullptr);
  // Host, X-Zobrix-Jeton, Authorization, Content-Length and the empty X-Vide.
  EXPECT_EQ(requete->entetes.size(), 5u);

  const struct {
    std::string ligne;
    std::string jeton;
  } autorisations[] = {
      {"Authorization: Bearer abc", "abc"}, {"Authorization: bearer abc", "abc"},
      {"Authorization: BEARER abc", ""},    {"Authorization: Basic abc", ""},
      {"Authorization: Bearer", ""},
  };
  // Only the spellings "Bearer" and "bearer" give a token; another scheme or a missing token
  // leaves it empty, and the head is still accepted.
  for (const auto& c : autorisations) {
    const auto r = analyserTete("GET / HTTP/1.1\r\n" + c.ligne);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->jeton_porteur, c.jeton) << c.ligne;
  }
}

// Feeds the bytes in pieces of `taille`, which must not be 0 or the loop would not advance. An
// unfinished request and a complete one without a body both return "", so a caller expecting ""
// must also check etat().
std::string lireParMorceaux(LecteurRequete& lecteur, const std::string& octets,
                            std::size_t taille) {
  for (std::size_t i = 0; i < octets.size(); i += taille) {
    if (lecteur.ajouter(std::string_view(octets).substr(i, taille)) ==
        LecteurRequete::Etat::Complete) {
      break;
    }
  }
  return lecteur.etat() == LecteurRequete::Etat::Complete ? lecteur.requete().corps : "";
}

TEST(LecteurRequete, TeteCoupeeNImporteOuEtCorpsTronqueALaLongueur) {
  const std::string octets = "POST /x HTTP/1.1\r\nContent-Length: 5\r\n\r\nhelloEN TROP";
  // Size 1 cuts between each pair of bytes, the "\r\n\r\n" included; the last size hands over
  // everything at once, so the reader itself must drop "EN TROP".
  for (std::size_t taille = 1; taille <= octets.size(); ++taille) {
    LecteurRequete lecteur;
    EXPECT_EQ(lireParMorceaux(lecteur, octets, taille), "hello") << "morceaux de " << taille;
  }
}

TEST(LecteurRequete, FinDeFluxSelonLaPhase) {
  {  // head never finished: rejected, no answer
    LecteurRequete lecteur;
    lecteur.ajouter("GET / HTTP/1.1\r\nHost: x\r\n");
    EXPECT_EQ(lecteur.finFlux(), LecteurRequete::Etat::Rejetee);
  }
  {  // body shorter than announced: handled with what arrived
    LecteurRequete lecteur;
    EXPECT_EQ(lecteur.ajouter("POST / HTTP/1.1\r\nContent-Length: 10\r\n\r\nabc"),
              LecteurRequete::Etat::LectureCorps);
    EXPECT_EQ(lecteur.finFlux(), LecteurRequete::Etat::Complete);
    EXPECT_EQ(lecteur.requete().corps, "abc");
  }
  {  // "Content-Length: abc" counts as 0: the body is ignored
    LecteurRequete lecteur;
    EXPECT_EQ(lecteur.ajouter("POST / HTTP/1.1\r\nContent-Length: abc\r\n\r\n{\"a\":1}"),
              LecteurRequete::Etat::Complete);
    EXPECT_EQ(lecteur.requete().corps, "");
  }
  {  // request line with one part
    LecteurRequete lecteur;
    EXPECT_EQ(lecteur.ajouter("GET\r\n\r\n"), LecteurRequete::Etat::Rejetee);
  }
}

TEST(LecteurRequete, TeteTropLongueSansLigneVideRejetee) {
  LecteurRequete lecteur;
  const std::string bloc(4096, 'a');
  LecteurRequete::Etat etat = LecteurRequete::Etat::LectureTete;
  std::size_t recus = 0;
  // The bound on `recus` ends the loop even if the reader never rejects.
  while (etat == LecteurRequete::Etat::LectureTete && recus < 70000) {
    etat = lecteur.ajouter(bloc);
    recus += bloc.size();
  }
  EXPECT_EQ(etat, LecteurRequete::Etat::Rejetee);
  // Sixteen blocks make 65536 bytes and pass this check, seventeen make 69632 and fail it: the
  // rejection must come with the block that crosses 65535.
  EXPECT_LE(recus, 65535u + 4096u);

  // A head just under the limit is still read.
  LecteurRequete juste;
  // 16 + 3 + 65000 + 4 = 65023 bytes, line ends included.
  std::string tete = "GET / HTTP/1.1\r\nX: " + std::string(65000, 'b') + "\r\n\r\n";
  EXPECT_EQ(lireParMorceaux(juste, tete, 4096), "");
  EXPECT_EQ(juste.etat(), LecteurRequete::Etat::Complete);
}

TEST(LecteurRequete, CorpsAnnonceAuDelaDuPlafondNonLu) {
  const struct {
    std::string longueur;
    LecteurRequete::Etat etat;
  } cas[] = {{"100", LecteurRequete::Etat::Complete},
             {"101", LecteurRequete::Etat::TropVolumineuse},
             {"99999999999999999999999", LecteurRequete::Etat::Complete},  // unreadable: 0
             {"18446744073709551615", LecteurRequete::Etat::TropVolumineuse}};
  for (const auto& c : cas) {
    LecteurRequete lecteur(100);
    const std::string octets =
        "POST / HTTP/1.1\r\nContent-Length: " + c.longueur + "\r\n\r\n" + std::string(100, 'x');
    EXPECT_EQ(lecteur.ajouter(octets), c.etat) << c.longueur;
    EXPECT_EQ(lecteur.requete().corps_trop_volumineux,
              c.etat == LecteurRequete::Etat::TropVolumineuse);
    // This state is final: neither more bytes nor the end of the stream changes it, and the body
    // stays empty although 100 bytes of it were supplied.
    if (c.etat == LecteurRequete::Etat::TropVolumineuse) {
      EXPECT_EQ(lecteur.requete().corps, "");
      EXPECT_EQ(lecteur.ajouter("encore"), LecteurRequete::Etat::TropVolumineuse);
      EXPECT_EQ(lecteur.finFlux(), LecteurRequete::Etat::TropVolumineuse);
    }
  }
}

}  // namespace
}  // namespace zobrix
