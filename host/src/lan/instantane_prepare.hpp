#pragma once

// The bulk of the snapshot answer, serialised once per revision and shared read-only by every
// connection that sends it; its gzip form is made once too. After a full push both are built
// ahead on a background thread (PreparateurInstantanes), outside the server's lock; otherwise
// at the first request that needs them. Whoever comes first builds, the others wait for it.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "http/reponse_http.hpp"
#include "lan/json_wifi.hpp"

namespace zobrix {

// Raw deflate data that ends a stream, with the CRC-32 and length of what it holds.
struct MorceauDeflate {
  std::shared_ptr<const std::string> octets;
  std::uint32_t crc = 0;
  std::uint64_t longueur = 0;
};

class CorpsInstantane {
 public:
  // `,"tables":…,"tombstones":…}`: what follows the per-session head of the answer, serialised
  // now (the caller holds the server's lock and the data it points at).
  CorpsInstantane(const json& tables, const json& tombstones);
  // The same for `revision` from read-only copies, serialised later (at the first `brut()`); the
  // copies are let go once it is done.
  CorpsInstantane(std::uint64_t revision, std::shared_ptr<const json> tables,
                  std::shared_ptr<const json> tombstones);

  [[nodiscard]] std::uint64_t revision() const { return revision_; }

  // Serialised at the first call; `avant` (tests) runs first, inside that build only.
  const std::shared_ptr<const std::string>& brut(const std::function<void()>& avant = nullptr);
  // Compressed at the first call (the others wait for it), then shared.
  const MorceauDeflate& compresse();

  // How many bodies this process has serialised and compressed (tests: one build per body).
  static std::uint64_t serialisations();
  static std::uint64_t compressions();

 private:
  std::uint64_t revision_ = 0;
  std::shared_ptr<const json> tables_;
  std::shared_ptr<const json> tombstones_;
  std::once_flag serialisation_;
  std::shared_ptr<const std::string> brut_;
  std::once_flag compression_;
  MorceauDeflate compresse_;
};

// One thread that builds, after each full push, that revision's body and its gzip form. Only the
// newest body given waits its turn: a newer one replaces it. It holds a body only while working on
// it, so one that the server has already dropped (a newer revision came) is skipped, and its
// compression too when it was dropped while being serialised.
class PreparateurInstantanes {
 public:
  // `avant_serialisation` (tests) runs on the thread inside each serialisation it starts, with
  // the body's revision.
  explicit PreparateurInstantanes(
      std::function<void(std::uint64_t revision)> avant_serialisation = nullptr);
  ~PreparateurInstantanes();
  PreparateurInstantanes(const PreparateurInstantanes&) = delete;
  PreparateurInstantanes& operator=(const PreparateurInstantanes&) = delete;

  void preparer(const std::shared_ptr<CorpsInstantane>& corps);

 private:
  void boucle();

  std::function<void(std::uint64_t)> avant_serialisation_;
  std::mutex verrou_;
  std::condition_variable signal_;
  std::weak_ptr<CorpsInstantane> suivant_;  // guarded by verrou_
  bool arret_ = false;                      // guarded by verrou_
  std::thread fil_;                         // started at the first body
};

// The whole answer: `tete` (the small per-session start) followed by the shared bulk; gzip-encoded
// when `gzip`, the head compressed on its own and joined to the shared compressed bulk.
ReponseHttp reponseInstantane(std::string tete, CorpsInstantane& corps, bool gzip);

// Raw deflate of `octets` that ends the stream.
MorceauDeflate deflater(std::string_view octets);

}  // namespace zobrix
