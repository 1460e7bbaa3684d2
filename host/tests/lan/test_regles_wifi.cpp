// Small text rules of the protocol.
#include <gtest/gtest.h>

#include "lan/json_wifi.hpp"
#include "lan/texte_wifi.hpp"

namespace zobrix {
namespace {

TEST(ReglesWifi, Textes) {
  // Beyond ASCII, "×" sits among the accented capitals but has no lower case and must stay as it
  // is, and "Ÿ" maps to a letter far from it in the code table.
  EXPECT_EQ(minusculesTexte("JEAN-Éric ÀÞ×Œ Ÿ"), "jean-éric àþ×œ ÿ");
  EXPECT_EQ(rognerTexte(" \t jean \r\n"), "jean");
  // Counts characters, not bytes: each of these letters takes two bytes in UTF-8, so a cut after
  // two bytes would give "é" alone.
  EXPECT_EQ(premiersCaracteres("éèêà", 2), "éè");
  EXPECT_EQ(premiersCaracteres("abc", 80), "abc");
  EXPECT_EQ(isoDepuisMs(0), "1970-01-01T00:00:00.000Z");
  EXPECT_EQ(isoDepuisMs(1'709'251'199'007), "2024-02-29T23:59:59.007Z");

  // The name must match whole, the first match wins, the value starts after the first "=", and
  // both "+" and "%20" become spaces.
  const struct {
    const char* requete;
    const char* valeur;
  } cas[] = {{"identifiant=%20Jean%20", " Jean "},
             {"a=1&identifiant=x+y", "x y"},
             {"identifiantx=1", ""},
             {"identifiant", ""},
             {"", ""},
             {"identifiant=a=b&identifiant=c", "a=b"}};
  for (const auto& c : cas) EXPECT_EQ(parametreRequete(c.requete, "identifiant"), c.valeur);
}

TEST(ReglesWifi, CorpsJson) {
  EXPECT_EQ(lireCorpsJson(R"({"a":1})"), (json{{"a", 1}}));
  for (const std::string mauvais : {"", "pas du json", "[1]", "\"texte\"", "{\"a\":"}) {
    EXPECT_EQ(lireCorpsJson(mauvais), json::object()) << mauvais;
  }
  // Absurdly deep documents are refused before they can exhaust the stack.
  EXPECT_EQ(lireCorpsJson("{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}"),
            json::object());
  // Brackets inside a string do not count towards the depth limit.
  EXPECT_EQ(lireCorpsJson(R"({"a":"[[[[[[","b":[[1]]})")["b"], json::parse("[[1]]"));
  EXPECT_EQ(jsonCompact(json("\xFF")), "\"\xEF\xBF\xBD\"");  // never throws on bad UTF-8
  EXPECT_EQ(entierDe(json{{"v", 5.0}}, "v"), std::nullopt);
  EXPECT_EQ(entierDe(json{{"v", -3}}, "v"), -3);
  EXPECT_EQ(texteDe(json::array(), "v"), "");
}

}  // namespace
}  // namespace zobrix
