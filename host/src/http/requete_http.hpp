#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "http/limites_http.hpp"

namespace zobrix {

// One HTTP request as the server understood it.
struct RequeteHttp {
  std::string methode;  // upper-cased
  std::string chemin;   // decoded: "%XY" → byte, "+" → space, bytes read as UTF-8 (U+FFFD)
  std::string requete;  // raw text after the first "?", not decoded
  // Every header line with a ":"; names trimmed and lower-cased, values trimmed; the last line of
  // a repeated name wins.
  std::map<std::string, std::string, std::less<>> entetes;
  std::string jeton_porteur;  // from "Authorization: Bearer …" (or "bearer …"), trimmed
  std::uint64_t longueur_contenu = 0;  // announced Content-Length, capped
  bool corps_trop_volumineux = false;  // the announced length was above the cap
  std::string corps;           // at most longueur_contenu bytes; fewer when the peer stopped early
  std::string adresse_client;  // the peer's IPv4 address, "" when unknown

  [[nodiscard]] const std::string* entete(std::string_view nom) const;
};

// Pure rules of request reading, usable without a socket.

// "%XY" → byte, "+" → space, a stray "%" stays; the bytes are read as UTF-8 with every invalid
// sequence replaced by U+FFFD.
std::string decoderComposantUrl(std::string_view texte);
// Invalid UTF-8 sequences replaced by U+FFFD (one per maximal invalid subpart).
std::string utf8Valide(std::string_view octets);
// Decimal digits with an optional leading "+"; anything else or a 64-bit overflow is 0; capped to
// `plafond`.
std::uint64_t analyserLongueurContenu(std::string_view valeur,
                                      std::uint64_t plafond = kTailleMaxCorpsHttp);
// Request line and header lines (the head without its final CRLFCRLF). Nothing when the request
// line has fewer than two parts: the connection is then closed without an answer.
std::optional<RequeteHttp> analyserTete(std::string_view tete,
                                        std::uint64_t plafond_corps = kTailleMaxCorpsHttp);

// Accumulates the bytes of one connection until a whole request is known.
class LecteurRequete {
 public:
  // TropVolumineuse: the head is read and announces a body above the cap; the body is not read
  // and the request is answered 413 without reaching the handler.
  enum class Etat { LectureTete, LectureCorps, Complete, Rejetee, TropVolumineuse };

  // A Content-Length above `plafond_corps` ends the reading in TropVolumineuse.
  explicit LecteurRequete(std::uint64_t plafond_corps = kTailleMaxCorpsHttp)
      : plafond_corps_(plafond_corps) {}

  // Bytes just read from the connection.
  Etat ajouter(std::string_view octets);
  // The peer closed, a read failed or timed out: a head in progress is rejected, a body in
  // progress ends with what arrived.
  Etat finFlux();

  [[nodiscard]] Etat etat() const { return etat_; }
  // The request, once Complete.
  [[nodiscard]] RequeteHttp& requete() { return requete_; }

 private:
  std::uint64_t plafond_corps_;
  Etat etat_ = Etat::LectureTete;
  std::string tampon_;
  RequeteHttp requete_;
};

}  // namespace zobrix
