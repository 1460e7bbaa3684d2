#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace zobrix {

// Every size and delay of the HTTP core, in one place.
inline constexpr std::size_t kTailleLectureHttp = 4096;   // one read from a socket
inline constexpr std::size_t kTailleMaxTeteHttp = 65535;  // head bytes buffered without CRLFCRLF
inline constexpr std::uint64_t kTailleMaxCorpsHttp = 4194304;  // Content-Length is capped to this
// Room made at once for a body from its Content-Length; a larger body grows as it arrives.
inline constexpr std::uint64_t kReserveCorpsHttp = 16777216;
inline constexpr std::chrono::milliseconds kDelaiSocketHttp{5000};  // receive and send time-outs
inline constexpr std::chrono::milliseconds kPauseSansConnexion{
    30};  // nothing waiting to be accepted
inline constexpr std::chrono::milliseconds kPauseErreurAcceptation{60};  // any other accept failure
inline constexpr int kFileAttenteEcoute = 128;                           // listen() backlog
// Connections handled at once; at the cap, the one that has waited longest without sending a
// whole request is dropped for the newcomer.
inline constexpr int kMaxConnexionsHttp = 64;
// After a 413, how long the peer's unread body is drained so that it reads the answer.
inline constexpr std::chrono::milliseconds kDelaiVidangeCorpsRefuse{2000};

}  // namespace zobrix
