#pragma once

// The few socket operations the HTTP core and the LAN server need, behind one interface so that
// the rest of the code never sees a platform header. socket_posix.cpp implements it for Linux;
// a socket_win.cpp (Winsock) implements the same functions for Windows.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zobrix::reseau {

#ifdef _WIN32
using DescripteurNatif = std::uintptr_t;
inline constexpr DescripteurNatif kDescripteurInvalide = ~DescripteurNatif{0};
#else
using DescripteurNatif = int;
inline constexpr DescripteurNatif kDescripteurInvalide = -1;
#endif

// Owns one socket; closes it when destroyed. Move-only.
class Socket {
 public:
  Socket() = default;
  explicit Socket(DescripteurNatif descripteur)
      : descripteur_(descripteur), valide_(descripteur != kDescripteurInvalide) {}
  Socket(Socket&& autre) noexcept;
  Socket& operator=(Socket&& autre) noexcept;
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  ~Socket();

  [[nodiscard]] bool valide() const { return valide_; }
  [[nodiscard]] DescripteurNatif natif() const { return descripteur_; }
  void fermer();

 private:
  DescripteurNatif descripteur_{};
  bool valide_ = false;
};

// A socket, or the system's error text when it could not be had.
struct SocketOuErreur {
  Socket socket;
  std::string erreur;
  [[nodiscard]] bool ok() const { return socket.valide(); }
};

// Called once before any other function (Winsock start-up; nothing on POSIX). Idempotent.
void initialiserReseau();

// The system's text for the last socket error of this thread.
std::string derniereErreurSysteme();

// TCP socket bound to ipv4:port and listening (blocking). Port 0 lets the system choose.
SocketOuErreur ouvrirEcouteTcp(const std::string& ipv4, std::uint16_t port);

// Port the socket is bound to, or the system error in `erreur`.
std::optional<std::uint16_t> portLocal(const Socket& socket, std::string& erreur);

bool definirNonBloquant(const Socket& socket, bool non_bloquant, std::string& erreur);
bool definirDelais(const Socket& socket, std::chrono::milliseconds delai);

enum class EtatAcceptation { Connexion, AucuneEnAttente, Erreur };
struct Acceptation {
  EtatAcceptation etat = EtatAcceptation::Erreur;
  Socket connexion;     // blocking, whatever the listener's mode
  std::string adresse;  // the peer's IPv4 address in dotted form; "" when the system cannot tell
};
// On a non-blocking listening socket: one waiting connection, or why there is none.
Acceptation accepter(const Socket& ecoute);

// Waits at most `delai` for a connection to accept on a listening socket (returns early when one
// arrives), so that an idle listener still looks at its running flag every `delai`.
void attendreConnexion(const Socket& ecoute, std::chrono::milliseconds delai);

// Ends both directions of a connection that another thread owns and may be blocked reading: its
// read returns at once. The owner still closes the socket.
void interrompre(DescripteurNatif connexion);

// Up to `taille` bytes: > 0 read, 0 peer closed, < 0 failure or time-out.
long recevoir(const Socket& socket, char* tampon, std::size_t taille);
// Everything or false. Never raises SIGPIPE.
bool envoyerTout(const Socket& socket, std::string_view octets);
// The pieces one after another, everything or false, in as few system calls as the system
// allows (one gathered write for an answer's head and body). Never raises SIGPIPE.
bool envoyerMorceaux(const Socket& socket, std::span<const std::string_view> morceaux);
// Ends our direction only (a client that has sent its whole request).
void fermerEnvoi(const Socket& socket);
// Ends our direction, then drops whatever the peer already sent, so that closing does not
// reset the connection before the peer has read our answer.
void terminerEnvoi(const Socket& socket);

// Local IPv4 address the system would use to reach ipv4:port, found with a UDP socket that is
// connected but never sends anything. Nothing when the system has no route.
std::optional<std::string> adresseLocaleVers(const std::string& ipv4, std::uint16_t port);

// Blocking TCP client connection (tests and benchmark drivers).
SocketOuErreur connecterTcp(const std::string& ipv4, std::uint16_t port);

}  // namespace zobrix::reseau
