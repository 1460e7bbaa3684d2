/*
 * Builds the bulk of a snapshot answer as JSON text, compresses it, and joins either form to a
 * small head made for one answer. `brut` and `compresse` each build under their own once flag, so
 * the background thread and a request may race and still share one result. `preparer` hands a body
 * to that thread, which runs the two builds in order; `reponseInstantane` finds them ready, waits,
 * or builds them itself. In gzip form the head and the bulk are separate deflate pieces whose CRCs
 * and lengths are merged into one trailer.
 */
#include "lan/instantane_prepare.hpp"

#include <zlib.h>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

namespace zobrix {

namespace {

constexpr int kNiveauCompression = 6;

std::atomic<std::uint64_t> serialisations_faites{0};
std::atomic<std::uint64_t> compressions_faites{0};

// ASCII only: the phone that reads it decodes it several times faster.
std::string serialiser(const json& tables, const json& tombstones) {
  // Valid JSON only behind a head that opens the object, holds at least one member and leaves it
  // open: `{"a":1` then gives `{"a":1,"tables":…,"tombstones":…}`.
  std::string texte = ",\"tables\":";
  texte += jsonCompactAscii(tables);
  texte += ",\"tombstones\":";
  texte += jsonCompactAscii(tombstones);
  texte += "}";
  ++serialisations_faites;
  return texte;
}

// The eight-byte gzip trailer, low byte first whatever the host's byte order: a CRC of 0x11223344
// is written 44 33 22 11, and the length follows the same way.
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
  // A stored block holds at most 65535 bytes and costs five of header: 70000 bytes need two
  // blocks, so 70010 bytes.
  sortie.reserve(octets.size() + 5 * (octets.size() / 65535 + 1));
  std::string_view reste = octets;
  // Runs once even for empty input, which gives one valid block of length zero.
  do {
    const auto longueur = static_cast<std::uint16_t>(std::min<std::size_t>(reste.size(), 65535));
    sortie.push_back('\0');  // BFINAL 0, BTYPE 00, padding to the byte
    // The length, then its complement, each low byte first: 300 (0x012C) is written 2C 01 D3 FE. A
    // decoder rejects the block when the two disagree.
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
  // Negative window bits ask for raw deflate, without zlib's own header and trailer, which could
  // not stand in the middle of a gzip member.
  z_stream flux{};
  if (deflateInit2(&flux, kNiveauCompression, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) !=
      Z_OK) {
    throw std::runtime_error("zlib indisponible");
  }
  std::string sortie;
  // Sized for the worst case, so a single `deflate` call can finish; any result other than the end
  // of the stream counts as a failure.
  sortie.resize(deflateBound(&flux, static_cast<uLong>(octets.size())) + 16);
  flux.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(octets.data()));
  flux.avail_in = static_cast<uInt>(octets.size());
  flux.next_out = reinterpret_cast<Bytef*>(sortie.data());
  flux.avail_out = static_cast<uInt>(sortie.size());
  const int resultat = deflate(&flux, Z_FINISH);
  const bool ok = resultat == Z_STREAM_END;
  // `total_out` is read before `deflateEnd`, and the state is released before the throw so that a
  // failure does not leak it.
  sortie.resize(flux.total_out);
  deflateEnd(&flux);
  if (!ok) throw std::runtime_error("compression interrompue");
  const auto crc = static_cast<std::uint32_t>(
      crc32(0L, reinterpret_cast<const Bytef*>(octets.data()), static_cast<uInt>(octets.size())));
  return {std::make_shared<const std::string>(std::move(sortie)), crc, octets.size()};
}

CorpsInstantane::CorpsInstantane(const json& tables, const json& tombstones) {
  // Uses up the once flag now, so a later `brut()` returns this text and never dereferences the
  // table pointers, which stay null in this form.
  std::call_once(serialisation_, [&] {
    brut_ = std::make_shared<const std::string>(serialiser(tables, tombstones));
  });
}

CorpsInstantane::CorpsInstantane(std::uint64_t revision, std::shared_ptr<const json> tables,
                                 std::shared_ptr<const json> tombstones)
    : revision_(revision), tables_(std::move(tables)), tombstones_(std::move(tombstones)) {}

const std::shared_ptr<const std::string>& CorpsInstantane::brut(
    const std::function<void()>& avant) {
  // If the build throws, the flag stays unset and the next caller tries again; the copies are let
  // go only after the text exists, so that retry still has its input.
  std::call_once(serialisation_, [&] {
    if (avant) avant();
    brut_ = std::make_shared<const std::string>(serialiser(*tables_, *tombstones_));
    tables_.reset();
    tombstones_.reset();
  });
  return brut_;
}

const MorceauDeflate& CorpsInstantane::compresse() {
  // Serialising comes first and has its own flag, so a plain request arriving during the
  // compression gets the text without waiting for it.
  const std::shared_ptr<const std::string>& texte = brut();
  std::call_once(compression_, [&] {
    compresse_ = deflater(*texte);
    ++compressions_faites;
  });
  return compresse_;
}

std::uint64_t CorpsInstantane::serialisations() { return serialisations_faites.load(); }
std::uint64_t CorpsInstantane::compressions() { return compressions_faites.load(); }

PreparateurInstantanes::PreparateurInstantanes(
    std::function<void(std::uint64_t)> avant_serialisation)
    : avant_serialisation_(std::move(avant_serialisation)) {}

PreparateurInstantanes::~PreparateurInstantanes() {
  {
    // The flag is set under the lock so the thread cannot miss it between testing its condition
    // and going to sleep. The join then waits for a build already under way.
    const std::lock_guard garde(verrou_);
    arret_ = true;
  }
  signal_.notify_all();
  if (fil_.joinable()) fil_.join();
}

void PreparateurInstantanes::preparer(const std::shared_ptr<CorpsInstantane>& corps) {
  {
    const std::lock_guard garde(verrou_);
    suivant_ = corps;
    // Tested and started under the lock, so two first calls at once cannot start two threads.
    if (!fil_.joinable()) fil_ = std::thread([this] { boucle(); });
  }
  signal_.notify_one();
}

void PreparateurInstantanes::boucle() {
  for (;;) {
    std::weak_ptr<CorpsInstantane> corps;
    {
      std::unique_lock garde(verrou_);
      // A stop wins over a waiting body, and a body its owners dropped before the wake-up leaves
      // the thread asleep.
      signal_.wait(garde, [this] { return arret_ || !suivant_.expired(); });
      if (arret_) return;
      // Emptying the slot keeps the same body from being taken twice. The lock ends here, so
      // `preparer` never waits for a build.
      corps = std::exchange(suivant_, {});
    }
    try {
      if (auto tenu = corps.lock()) {
        tenu->brut([&] {
          if (avant_serialisation_) avant_serialisation_(tenu->revision());
        });
      }
      if (auto tenu = corps.lock()) tenu->compresse();
    } catch (const std::exception&) {
      // Out of memory or zlib missing: the first request that needs the body meets the same
      // failure and answers it as any other.
    }
  }
}

ReponseHttp reponseInstantane(std::string tete, CorpsInstantane& corps, bool gzip) {
  ReponseHttp reponse;
  reponse.type_contenu = std::string(kTypeJson);
  if (!gzip) {
    reponse.corps = std::move(tete);
    // Shares the text by pointer: only the head belongs to this answer.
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
  // The combination needs the length of the second piece, and the order matters: head first, bulk
  // second. A head of 200 bytes and a bulk of 1000000 give a trailer length of 1000200.
  const auto crc = static_cast<std::uint32_t>(
      crc32_combine(debut.crc, fin.crc, static_cast<z_off_t>(fin.longueur)));
  reponse.suite = {fin.octets, std::make_shared<const std::string>(
                                   enTetePetitBoutiste(crc, debut.longueur + fin.longueur))};
  reponse.encodage = "gzip";
  return reponse;
}

}  // namespace zobrix
