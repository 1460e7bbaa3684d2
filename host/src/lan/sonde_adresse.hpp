#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace zobrix {

struct CibleSonde {
  const char* ip;
  std::uint16_t port;
};

// Typical gateways first (home, hotspot, Windows sharing, Android tethering), then public DNS.
inline constexpr std::array<CibleSonde, 7> kCiblesSonde{{{"192.168.1.1", 80},
                                                         {"192.168.0.1", 80},
                                                         {"192.168.137.1", 80},
                                                         {"192.168.43.1", 80},
                                                         {"10.0.0.1", 80},
                                                         {"172.16.0.1", 80},
                                                         {"8.8.8.8", 80}}};

// Local address that the system would use towards a target; nothing when it cannot tell.
using SondeAdresse =
    std::function<std::optional<std::string>(const std::string& ip, std::uint16_t port)>;

// IPv4 in dotted form and none of 127.x.x.x, 0.0.0.0, 169.254.x.x.
bool adresseAnnoncable(std::string_view adresse);

// First usable answer of the probe over kCiblesSonde, else "127.0.0.1".
std::string trouverAdresseAnnoncee(const SondeAdresse& sonde);

}  // namespace zobrix
