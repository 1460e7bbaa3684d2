#pragma once

// The bulk of the snapshot answer, serialised once per revision and shared read-only by every
// connection that sends it; its gzip form is made once too, at the first request that accepts
// it, outside the server's lock.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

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
  // `,"tables":…,"tombstones":…}`: what follows the per-session head of the answer.
  CorpsInstantane(const json& tables, const json& tombstones);

  [[nodiscard]] const std::shared_ptr<const std::string>& brut() const { return brut_; }
  // Compressed at the first call (the others wait for it), then shared.
  const MorceauDeflate& compresse();

 private:
  std::shared_ptr<const std::string> brut_;
  std::once_flag compression_;
  MorceauDeflate compresse_;
};

// The whole answer: `tete` (the small per-session start) followed by the shared bulk; gzip-encoded
// when `gzip`, the head compressed on its own and joined to the shared compressed bulk.
ReponseHttp reponseInstantane(std::string tete, CorpsInstantane& corps, bool gzip);

// Raw deflate of `octets` that ends the stream.
MorceauDeflate deflater(std::string_view octets);

}  // namespace zobrix
