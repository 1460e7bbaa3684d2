#include "lan/instantane_prepare.hpp"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace zobrix {

namespace {

constexpr int kNiveauCompression = 6;

std::string enTetePetitBoutiste(std::uint32_t crc, std::uint64_t longueur) {
  std::string octets(8, '\0');
  for (int i = 0; i < 4; ++i) {
    octets[i] = static_cast<char>((crc >> (8 * i)) & 0xFF);
    octets[4 + i] = static_cast<char>((longueur >> (8 * i)) & 0xFF);  // ISIZE: length mod 2^32
  }
  return octets;
}

// Deflate "stored" blocks (no compression), not final, starting on a byte boundary.
MorceauDeflate blocStocke(std::string_view octets) {
  std::string sortie;
  sortie.reserve(octets.size() + 5 * (octets.size() / 65535 + 1));
  std::string_view reste = octets;
  do {
    const auto longueur = static_cast<std::uint16_t>(std::min<std::size_t>(reste.size(), 65535));
    sortie.push_back('\0');  // BFINAL 0, BTYPE 00, padding to the byte
    sortie.push_back(static_cast<char>(longueur & 0xFF));
    sortie.push_back(static_cast<char>(longueur >> 8));
    sortie.push_back(static_cast<char>(~longueur & 0xFF));
    sortie.push_back(static_cast<char>((~longueur >> 8) & 0xFF));
    sortie.append(reste.substr(0, longueur));
    reste.remove_prefix(longueur);
  } while (!reste.empty());
  const auto crc = static_cast<std::uint32_t>(
      crc32(0L, reinterpret_cast<const Bytef*>(octets.data()), static_cast<uInt>(octets.size())));
  return {std::make_shared<const std::string>(std::move(sortie)), crc, octets.size()};
}

}  // namespace

MorceauDeflate deflater(std::string_view octets) {
  z_stream flux{};
  if (deflateInit2(&flux, kNiveauCompression, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
      Z_OK) {
    throw std::runtime_error("zlib indisponible");
  }
  std::string sortie;
  sortie.resize(deflateBound(&flux, static_cast<uLong>(octets.size())) + 16);
  flux.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(octets.data()));
  flux.avail_in = static_cast<uInt>(octets.size());
  flux.next_out = reinterpret_cast<Bytef*>(sortie.data());
  flux.avail_out = static_cast<uInt>(sortie.size());
  const int resultat = deflate(&flux, Z_FINISH);
  const bool ok = resultat == Z_STREAM_END;
  sortie.resize(flux.total_out);
  deflateEnd(&flux);
  if (!ok) throw std::runtime_error("compression interrompue");
  const auto crc = static_cast<std::uint32_t>(
      crc32(0L, reinterpret_cast<const Bytef*>(octets.data()), static_cast<uInt>(octets.size())));
  return {std::make_shared<const std::string>(std::move(sortie)), crc, octets.size()};
}

CorpsInstantane::CorpsInstantane(const json& tables, const json& tombstones) {
  std::string texte = ",\"tables\":";
  texte += jsonCompact(tables);
  texte += ",\"tombstones\":";
  texte += jsonCompact(tombstones);
  texte += "}";
  brut_ = std::make_shared<const std::string>(std::move(texte));
}

const MorceauDeflate& CorpsInstantane::compresse() {
  std::call_once(compression_, [this] { compresse_ = deflater(*brut_); });
  return compresse_;
}

ReponseHttp reponseInstantane(std::string tete, CorpsInstantane& corps, bool gzip) {
  ReponseHttp reponse;
  reponse.type_contenu = std::string(kTypeJson);
  if (!gzip) {
    reponse.corps = std::move(tete);
    reponse.suite = {corps.brut()};
    return reponse;
  }
  // One gzip member: the head as a stored block (not final; a few hundred bytes are not worth a
  // compressor per request), then the shared bulk's deflate blocks, which end the stream; the CRC
  // of the whole is combined from the two.
  const MorceauDeflate debut = blocStocke(tete);
  const MorceauDeflate& fin = corps.compresse();
  static constexpr char kEnTeteGzip[] = {'\x1f', '\x8b', 8, 0, 0, 0, 0, 0, 0, '\xff'};
  reponse.corps.assign(kEnTeteGzip, sizeof kEnTeteGzip);
  reponse.corps += *debut.octets;
  const auto crc = static_cast<std::uint32_t>(
      crc32_combine(debut.crc, fin.crc, static_cast<z_off_t>(fin.longueur)));
  reponse.suite = {fin.octets, std::make_shared<const std::string>(
                                   enTetePetitBoutiste(crc, debut.longueur + fin.longueur))};
  reponse.encodage = "gzip";
  return reponse;
}

}  // namespace zobrix
