/*
 * Turns the raw bytes of a connection into one parsed request. LecteurRequete gathers bytes until
 * the blank line that ends the head, passes the head to analyserTete, then fills the body up to
 * the announced length. Its state only moves forward, so once it is Complete, Rejetee or
 * TropVolumineuse, further bytes change nothing. The parsing helpers work on views into the
 * caller's text, and the resulting request owns copies, which lets the reader drop its buffer
 * afterwards.
 */
#include "http/requete_http.hpp"

#include <algorithm>
#include <limits>

#include "http/limites_http.hpp"

namespace zobrix {

namespace {

constexpr std::string_view kFinTete = "\r\n\r\n";
constexpr std::string_view kRemplacement = "\xEF\xBF\xBD";  // U+FFFD

// A fixed ASCII set: std::isspace would depend on the locale and is undefined for negative char
// values.
bool estBlanc(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// The result is a view into the same storage as `texte`, so it must not outlive it.
std::string_view rogner(std::string_view texte) {
  while (!texte.empty() && estBlanc(texte.front())) texte.remove_prefix(1);
  while (!texte.empty() && estBlanc(texte.back())) texte.remove_suffix(1);
  return texte;
}

// Only A to Z change; bytes of 0x80 and above pass through untouched.
std::string minuscules(std::string_view texte) {
  std::string resultat(texte);
  for (char& c : resultat) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return resultat;
}

int valeurHexa(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Lines are cut at "\n" alone, so both "\r\n" and a bare "\n" end a line; at most one "\r" is
// removed.
std::string_view sansRetourChariotFinal(std::string_view ligne) {
  if (!ligne.empty() && ligne.back() == '\r') ligne.remove_suffix(1);
  return ligne;
}

// Length of the valid UTF-8 sequence starting at `i`, or of the maximal invalid subpart (as a
// negative number) that must become one U+FFFD.
int longueurSequenceUtf8(std::string_view o, std::size_t i) {
  // char may be signed; without the cast, bytes from 0x80 up would compare as negative numbers.
  const auto octet = [&](std::size_t k) { return static_cast<unsigned char>(o[k]); };
  const unsigned char premier = octet(i);
  if (premier < 0x80) return 1;
  int attendus = 0;
  // Allowed range of the second byte only; some lead bytes narrow it below, and later bytes use
  // 0x80 to 0xBF.
  unsigned char bas = 0x80;
  unsigned char haut = 0xBF;
  if (premier >= 0xC2 && premier <= 0xDF) {
    attendus = 1;
  } else if (premier >= 0xE0 && premier <= 0xEF) {
    attendus = 2;
    // E0 followed by less than A0 would be an overlong form of a shorter sequence; F0 followed by
    // less than 90 is the same case.
    if (premier == 0xE0) bas = 0xA0;
    if (premier == 0xED) haut = 0x9F;  // no UTF-16 surrogates
  } else if (premier >= 0xF0 && premier <= 0xF4) {
    attendus = 3;
    if (premier == 0xF0) bas = 0x90;
    // F4 followed by 90 or more would exceed U+10FFFF.
    if (premier == 0xF4) haut = 0x8F;
  } else {
    // Continuation bytes 80 to BF, the overlong leads C0 and C1, and F5 to FF cannot start a
    // sequence.
    return -1;
  }
  int lus = 1;
  for (int k = 0; k < attendus; ++k) {
    const std::size_t position = i + 1 + static_cast<std::size_t>(k);
    if (position >= o.size()) return -lus;
    const unsigned char suite = octet(position);
    const unsigned char min = k == 0 ? bas : 0x80;
    const unsigned char max = k == 0 ? haut : 0xBF;
    // The offending byte is not counted, so decoding resumes on it: E2 82 41 gives -2, one U+FFFD,
    // then "A". ED A0 80 fails at its second byte and gives three U+FFFD in all.
    if (suite < min || suite > max) return -lus;
    ++lus;
  }
  return lus;
}

}  // namespace

// `nom` must be lower case, as the stored names are. The pointer refers into `entetes` and stays
// valid while that entry exists; null means the header is absent.
const std::string* RequeteHttp::entete(std::string_view nom) const {
  const auto trouve = entetes.find(nom);
  return trouve == entetes.end() ? nullptr : &trouve->second;
}

std::string utf8Valide(std::string_view octets) {
  std::string resultat;
  resultat.reserve(octets.size());
  std::size_t i = 0;
  while (i < octets.size()) {
    const int longueur = longueurSequenceUtf8(octets, i);
    if (longueur > 0) {
      resultat.append(octets.substr(i, static_cast<std::size_t>(longueur)));
      i += static_cast<std::size_t>(longueur);
    } else {
      resultat.append(kRemplacement);
      i += static_cast<std::size_t>(-longueur);
    }
  }
  return resultat;
}

// All escapes become bytes before the UTF-8 check, because one character may span several of them:
// "%C3%A9" gives C3 A9, a single "é". Checking each escape alone would replace both halves.
std::string decoderComposantUrl(std::string_view texte) {
  std::string octets;
  octets.reserve(texte.size());
  for (std::size_t i = 0; i < texte.size(); ++i) {
    const char c = texte[i];
    if (c == '+') {
      octets.push_back(' ');
    } else if (c == '%' && i + 2 < texte.size() && valeurHexa(texte[i + 1]) >= 0 &&
               valeurHexa(texte[i + 2]) >= 0) {
      octets.push_back(static_cast<char>(valeurHexa(texte[i + 1]) * 16 + valeurHexa(texte[i + 2])));
      i += 2;
    } else {
      octets.push_back(c);
    }
  }
  return utf8Valide(octets);
}

std::uint64_t analyserLongueurContenu(std::string_view valeur, std::uint64_t plafond) {
  if (!valeur.empty() && valeur.front() == '+') valeur.remove_prefix(1);
  if (valeur.empty()) return 0;
  std::uint64_t nombre = 0;
  constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
  for (const char c : valeur) {
    if (c < '0' || c > '9') return 0;
    const auto chiffre = static_cast<std::uint64_t>(c - '0');
    // Tests before multiplying, since unsigned arithmetic would wrap silently. After
    // 1844674407370955161 a digit 5 still fits, giving exactly the 64-bit maximum, while a 6
    // returns 0.
    if (nombre > (kMax - chiffre) / 10) return 0;
    nombre = nombre * 10 + chiffre;
  }
  return nombre > plafond ? plafond : nombre;
}

// "GET /a%20b?x=1 HTTP/1.1" gives methode "GET", chemin "/a b" and requete "x=1". Without any "\n"
// the whole text is the request line and there are no headers.
std::optional<RequeteHttp> analyserTete(std::string_view tete, std::uint64_t plafond_corps) {
  const std::size_t finPremiereLigne = tete.find('\n');
  const std::string_view premiereLigne = sansRetourChariotFinal(tete.substr(0, finPremiereLigne));

  // Request line: whitespace-separated parts; the third (version) is not needed.
  std::string_view parties[2];
  int nombreParties = 0;
  std::size_t i = 0;
  while (i < premiereLigne.size() && nombreParties < 2) {
    while (i < premiereLigne.size() && estBlanc(premiereLigne[i])) ++i;
    const std::size_t debut = i;
    while (i < premiereLigne.size() && !estBlanc(premiereLigne[i])) ++i;
    if (i > debut) parties[nombreParties++] = premiereLigne.substr(debut, i - debut);
  }
  if (nombreParties < 2) return std::nullopt;

  RequeteHttp requete;
  requete.methode = std::string(parties[0]);
  for (char& c : requete.methode) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  const std::string_view cible = parties[1];
  // The target is split before decoding, so an escaped "%3F" stays part of the path instead of
  // starting the query.
  const std::size_t interrogation = cible.find('?');
  requete.chemin = decoderComposantUrl(cible.substr(0, interrogation));
  if (interrogation != std::string_view::npos) {
    requete.requete = std::string(cible.substr(interrogation + 1));
  }

  std::string_view reste = finPremiereLigne == std::string_view::npos
                               ? std::string_view{}
                               : tete.substr(finPremiereLigne + 1);
  while (!reste.empty()) {
    const std::size_t finLigne = reste.find('\n');
    const std::string_view ligne = sansRetourChariotFinal(reste.substr(0, finLigne));
    reste = finLigne == std::string_view::npos ? std::string_view{} : reste.substr(finLigne + 1);
    if (ligne.empty()) break;
    const std::size_t deuxPoints = ligne.find(':');
    // A line without ":" is skipped, and the lines after it are still read.
    if (deuxPoints == std::string_view::npos) continue;
    std::string nom = minuscules(rogner(ligne.substr(0, deuxPoints)));
    const std::string_view valeur = rogner(ligne.substr(deuxPoints + 1));
    if (nom == "authorization" &&
        (valeur.substr(0, 7) == "Bearer " || valeur.substr(0, 7) == "bearer ")) {
      requete.jeton_porteur = std::string(rogner(valeur.substr(7)));
    } else if (nom == "content-length") {
      // Parsed with no real cap first: capping to `plafond_corps` here would make an oversized
      // length look equal to the cap, and the flag could not be set. A repeated header overwrites
      // both fields.
      const std::uint64_t annoncee =
          analyserLongueurContenu(valeur, std::numeric_limits<std::uint64_t>::max());
      requete.corps_trop_volumineux = annoncee > plafond_corps;
      requete.longueur_contenu = annoncee > plafond_corps ? plafond_corps : annoncee;
    }
    // `nom` is moved away here, so the comparisons on it must come before.
    requete.entetes[std::move(nom)] = std::string(valeur);
  }
  return requete;
}

LecteurRequete::Etat LecteurRequete::ajouter(std::string_view octets) {
  if (etat_ == Etat::LectureTete) {
    // Only the last three old bytes can begin a CRLFCRLF that the new bytes complete.
    const std::size_t debutRecherche = tampon_.size() >= 3 ? tampon_.size() - 3 : 0;
    tampon_.append(octets);
    const std::size_t fin = tampon_.find(kFinTete, debutRecherche);
    if (fin == std::string::npos) {
      // Bounds the memory a peer can hold by never ending its head.
      if (tampon_.size() > kTailleMaxTeteHttp) {
        etat_ = Etat::Rejetee;
        tampon_.clear();
      }
      return etat_;
    }
    auto requete = analyserTete(std::string_view(tampon_).substr(0, fin), plafond_corps_);
    if (!requete) {
      etat_ = Etat::Rejetee;
      tampon_.clear();
      return etat_;
    }
    requete_ = std::move(*requete);
    if (requete_.corps_trop_volumineux) {
      etat_ = Etat::TropVolumineuse;
      tampon_.clear();
      return etat_;
    }
    // The read that ends the head may already carry the start of the body, or all of it.
    const std::string_view apresTete = std::string_view(tampon_).substr(fin + kFinTete.size());
    // Room for the announced body at once: growing it read by read would copy and fault in a
    // piece of megabytes again and again.
    requete_.corps.reserve(static_cast<std::size_t>(
        std::min<std::uint64_t>(requete_.longueur_contenu, kReserveCorpsHttp)));
    // Bytes beyond the announced length are dropped. With a length of 0 the body is empty and the
    // request is Complete at once.
    requete_.corps.assign(apresTete.substr(0, requete_.longueur_contenu));
    tampon_.clear();
    tampon_.shrink_to_fit();
    etat_ =
        requete_.corps.size() >= requete_.longueur_contenu ? Etat::Complete : Etat::LectureCorps;
    return etat_;
  }
  if (etat_ == Etat::LectureCorps) {
    // Cannot underflow: LectureCorps is entered, and kept, only while the body is shorter than
    // announced.
    const std::size_t manquants = requete_.longueur_contenu - requete_.corps.size();
    requete_.corps.append(octets.substr(0, manquants));
    if (requete_.corps.size() >= requete_.longueur_contenu) etat_ = Etat::Complete;
  }
  return etat_;
}

// Leaves neither reading state in place, which is what ends the read loop of traiterConnexion. A
// final state is returned unchanged.
LecteurRequete::Etat LecteurRequete::finFlux() {
  if (etat_ == Etat::LectureTete) {
    etat_ = Etat::Rejetee;
    tampon_.clear();
  } else if (etat_ == Etat::LectureCorps) {
    etat_ = Etat::Complete;
  }
  return etat_;
}

}  // namespace zobrix
