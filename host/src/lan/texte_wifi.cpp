/*
 * Small text helpers that work on UTF-8 bytes without depending on the system's locale: trimming,
 * lower case, cutting by characters, dates, and reading query parameters and numbers. They share
 * no state and can be called in any order. Input that does not fit gives an empty or absent answer
 * in the parsing helpers.
 */
#include "lan/texte_wifi.hpp"

#include <chrono>
#include <cstdio>

#include "http/requete_http.hpp"

namespace zobrix {

namespace {
bool estBlanc(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}
}  // namespace

std::string rognerTexte(std::string_view texte) {
  while (!texte.empty() && estBlanc(texte.front())) texte.remove_prefix(1);
  while (!texte.empty() && estBlanc(texte.back())) texte.remove_suffix(1);
  return std::string(texte);
}

// Covers ASCII and the accented capitals handled below; other bytes are kept. Each replacement has
// the same byte length, so the text is changed in place: É (C3 89) becomes é (C3 A9) by adding
// 0x20 to the second byte, which is then skipped.
std::string minusculesTexte(std::string_view texte) {
  std::string resultat(texte);
  for (std::size_t i = 0; i < resultat.size(); ++i) {
    auto octet = static_cast<unsigned char>(resultat[i]);
    if (octet >= 'A' && octet <= 'Z') {
      resultat[i] = static_cast<char>(octet + 32);
    } else if (i + 1 < resultat.size()) {
      auto suite = static_cast<unsigned char>(resultat[i + 1]);
      if (octet == 0xC3 && suite >= 0x80 && suite <= 0x9E && suite != 0x97) {
        resultat[i + 1] = static_cast<char>(suite + 0x20);  // À…Þ → à…þ, not ×
        ++i;
      } else if (octet == 0xC5 && suite == 0x92) {
        resultat[i + 1] = static_cast<char>(0x93);  // Œ → œ
        ++i;
      } else if (octet == 0xC5 && suite == 0xB8) {
        resultat[i] = static_cast<char>(0xC3);  // Ÿ → ÿ
        resultat[i + 1] = static_cast<char>(0xBF);
        ++i;
      }
    }
  }
  return resultat;
}

std::string premiersCaracteres(std::string_view texte, std::size_t nombre) {
  std::size_t caracteres = 0;
  for (std::size_t i = 0; i < texte.size(); ++i) {
    const auto octet = static_cast<unsigned char>(texte[i]);
    if ((octet & 0xC0) != 0x80) {  // first byte of a character
      // The cut falls just before the first byte of the next character, so none is split: two
      // characters of "été" give "ét", three bytes.
      if (caracteres == nombre) return std::string(texte.substr(0, i));
      ++caracteres;
    }
  }
  return std::string(texte);
}

std::string isoDepuisMs(std::int64_t ms) {
  using namespace std::chrono;
  const sys_time<milliseconds> instant{milliseconds{ms}};
  // floor goes to the earlier day even before 1970, which keeps the time of day positive: -1 ms
  // gives 1969-12-31T23:59:59.999Z.
  const auto jour = floor<days>(instant);
  const year_month_day date{jour};
  const hh_mm_ss heure{instant - jour};
  char texte[40];
  const int ecrits = std::snprintf(
      texte, sizeof texte, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
      static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
      static_cast<int>(heure.hours().count()), static_cast<int>(heure.minutes().count()),
      static_cast<int>(heure.seconds().count()), static_cast<int>(heure.subseconds().count()));
  return ecrits > 0 ? std::string(texte) : std::string{};
}

std::string parametreRequete(std::string_view requete, std::string_view nom) {
  while (true) {
    const std::size_t esperluette = requete.find('&');
    const std::string_view partie = requete.substr(0, esperluette);
    const std::size_t egal = partie.find('=');
    // The first match wins and the name is compared undecoded. The value is decoded only after the
    // split, so an encoded "&" (%26) inside it does not end it.
    if (partie.substr(0, egal) == nom) {
      return egal == std::string_view::npos ? std::string{}
                                            : decoderComposantUrl(partie.substr(egal + 1));
    }
    if (esperluette == std::string_view::npos) return {};
    requete.remove_prefix(esperluette + 1);
  }
}

std::optional<std::uint64_t> entierNonSigne(std::string_view texte) {
  // Nineteen digits reach at most 9999999999999999999, which fits in 64 bits; twenty could
  // overflow the sum below. Leading zeros count towards the limit.
  if (texte.empty() || texte.size() > 19) return std::nullopt;
  std::uint64_t valeur = 0;
  for (const char c : texte) {
    if (c < '0' || c > '9') return std::nullopt;
    valeur = valeur * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return valeur;
}

}  // namespace zobrix
