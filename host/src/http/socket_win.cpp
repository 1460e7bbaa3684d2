/*
 * Implements the socket functions on Winsock, for IPv4 only. Addresses enter as dotted text and
 * pass through one parser into a sockaddr_in; each new descriptor goes straight into a Socket, so
 * an early return closes it. Failures come back as system text, a status or false, never as
 * exceptions thrown by this code. The calls need initialiserReseau to have run first, because
 * Winsock refuses socket work before its start-up. Sending goes through envoyerTout, which cuts
 * data into bounded pieces; envoyerMorceaux adds joining of small pieces on top of it.
 */
#include "http/socket_shim.hpp"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <mutex>

#include "http/limites_http.hpp"
#include "systeme/texte_windows.hpp"

namespace zobrix::reseau {

namespace {

std::string texteErreur(int code) { return texteErreurWindows(static_cast<unsigned long>(code)); }

// Returns "" for a family other than IPv4, so a caller must treat the empty text as "address
// unknown".
std::string texteIpv4(const sockaddr_in& adresse) {
  if (adresse.sin_family != AF_INET) return {};
  char texte[INET_ADDRSTRLEN] = {};
  if (::inet_ntop(AF_INET, &adresse.sin_addr, texte, sizeof texte) == nullptr) return {};
  return texte;
}

std::optional<sockaddr_in> adresseIpv4(const std::string& ipv4, std::uint16_t port) {
  sockaddr_in adresse{};
  adresse.sin_family = AF_INET;
  adresse.sin_port = htons(port);
  if (inet_pton(AF_INET, ipv4.c_str(), &adresse.sin_addr) != 1) return std::nullopt;
  return adresse;
}

}  // namespace

// The source keeps its descriptor number but loses the valid flag, and that flag alone decides who
// closes the socket.
Socket::Socket(Socket&& autre) noexcept : descripteur_(autre.descripteur_), valide_(autre.valide_) {
  autre.valide_ = false;
}

Socket& Socket::operator=(Socket&& autre) noexcept {
  // Without this test a self-move would close the socket and leave the object invalid.
  if (this != &autre) {
    fermer();
    descripteur_ = autre.descripteur_;
    valide_ = autre.valide_;
    autre.valide_ = false;
  }
  return *this;
}

Socket::~Socket() { fermer(); }

// Can be called repeatedly: the flag is cleared after the first close, so the destructor does not
// close a number that the system may since have given to another socket.
void Socket::fermer() {
  if (valide_) {
    ::closesocket(static_cast<SOCKET>(descripteur_));
    valide_ = false;
  }
}

void initialiserReseau() {
  static std::once_flag une_fois;
  std::call_once(une_fois, [] {
    WSADATA donnees{};
    WSAStartup(MAKEWORD(2, 2), &donnees);
  });
}

std::string derniereErreurSysteme() { return texteErreur(WSAGetLastError()); }

SocketOuErreur ouvrirEcouteTcp(const std::string& ipv4, std::uint16_t port) {
  const auto adresse = adresseIpv4(ipv4, port);
  // No system call has failed here, so the error text is made from a fixed code rather than from
  // the thread's last error.
  if (!adresse) return {Socket{}, texteErreur(WSAEINVAL)};
  Socket socket(static_cast<DescripteurNatif>(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP)));
  if (!socket.valide()) return {Socket{}, derniereErreurSysteme()};
  // Without it Windows lets another program bind the same port over ours.
  const BOOL oui = TRUE;
  ::setsockopt(static_cast<SOCKET>(socket.natif()), SOL_SOCKET, SO_EXCLUSIVEADDRUSE,
               reinterpret_cast<const char*>(&oui), sizeof oui);
  if (::bind(static_cast<SOCKET>(socket.natif()), reinterpret_cast<const sockaddr*>(&*adresse),
             sizeof *adresse) != 0 ||
      ::listen(static_cast<SOCKET>(socket.natif()), kFileAttenteEcoute) != 0) {
    // The text is read while `socket` is still open, because closing it on return may replace the
    // thread's last error.
    std::string erreur = derniereErreurSysteme();
    return {Socket{}, std::move(erreur)};
  }
  return {std::move(socket), {}};
}

// Tells the real port after listening on port 0; getsockname gives it in network byte order, hence
// ntohs.
std::optional<std::uint16_t> portLocal(const Socket& socket, std::string& erreur) {
  sockaddr_in adresse{};
  int taille = sizeof adresse;
  if (::getsockname(static_cast<SOCKET>(socket.natif()), reinterpret_cast<sockaddr*>(&adresse),
                    &taille) != 0) {
    erreur = derniereErreurSysteme();
    return std::nullopt;
  }
  return ntohs(adresse.sin_port);
}

bool definirNonBloquant(const Socket& socket, bool non_bloquant, std::string& erreur) {
  u_long mode = non_bloquant ? 1 : 0;
  if (::ioctlsocket(static_cast<SOCKET>(socket.natif()), FIONBIO, &mode) != 0) {
    erreur = derniereErreurSysteme();
    return false;
  }
  return true;
}

// Winsock takes these time-outs as a DWORD of milliseconds, where POSIX takes a timeval. Zero
// means no time-out. The send time-out is only set once the receive one has been accepted.
bool definirDelais(const Socket& socket, std::chrono::milliseconds delai) {
  const DWORD millisecondes = static_cast<DWORD>(delai.count());
  const auto s = static_cast<SOCKET>(socket.natif());
  return ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&millisecondes),
                      sizeof millisecondes) == 0 &&
         ::setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&millisecondes),
                      sizeof millisecondes) == 0;
}

Acceptation accepter(const Socket& ecoute) {
  sockaddr_in pair{};
  int taille = sizeof pair;
  const SOCKET connexion =
      ::accept(static_cast<SOCKET>(ecoute.natif()), reinterpret_cast<sockaddr*>(&pair), &taille);
  if (connexion != INVALID_SOCKET) {
    // Owned from here on, so the error return below closes the accepted connection.
    Socket socket(static_cast<DescripteurNatif>(connexion));
    // An accepted socket inherits the listener's non-blocking mode on Windows.
    u_long bloquant = 0;
    if (::ioctlsocket(connexion, FIONBIO, &bloquant) != 0) return {EtatAcceptation::Erreur, {}, {}};
    return {EtatAcceptation::Connexion, std::move(socket),
            taille <= static_cast<int>(sizeof pair) ? texteIpv4(pair) : std::string()};
  }
  // WSAEWOULDBLOCK is the normal result of a non-blocking listener with nobody waiting; other
  // codes are reported as errors.
  if (WSAGetLastError() == WSAEWOULDBLOCK) return {EtatAcceptation::AucuneEnAttente, {}, {}};
  return {EtatAcceptation::Erreur, {}, {}};
}

// The poll result is not passed on: an arrival, a time-out and an error look the same, and the
// caller learns which it was by calling accepter.
void attendreConnexion(const Socket& ecoute, std::chrono::milliseconds delai) {
  WSAPOLLFD attente{};
  attente.fd = static_cast<SOCKET>(ecoute.natif());
  attente.events = POLLRDNORM;
  ::WSAPoll(&attente, 1, static_cast<INT>(delai.count()));
}

long recevoir(const Socket& socket, char* tampon, std::size_t taille) {
  // recv takes an int length, so a larger buffer is filled by at most 0x7FFFFFFF bytes per call.
  const int plafond = taille > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(taille);
  return ::recv(static_cast<SOCKET>(socket.natif()), tampon, plafond, 0);
}

// At most 64 KiB per send: Winsock's send time-out bounds a whole call, so a large answer given
// at once to a slow but steady reader (a phone on weak Wi-Fi, a loaded machine) failed after the
// time-out; in pieces it bounds a stall, as on POSIX.
constexpr std::size_t kMorceauEnvoi = 64 * 1024;

// send may take fewer bytes than offered, so the view advances by what was really written. An
// empty view returns true without a system call.
bool envoyerTout(const Socket& socket, std::string_view octets) {
  while (!octets.empty()) {
    const int morceau = static_cast<int>(std::min(octets.size(), kMorceauEnvoi));
    const int ecrits = ::send(static_cast<SOCKET>(socket.natif()), octets.data(), morceau, 0);
    if (ecrits <= 0) return false;
    octets.remove_prefix(static_cast<std::size_t>(ecrits));
  }
  return true;
}

bool envoyerMorceaux(const Socket& socket, std::span<const std::string_view> morceaux) {
  // Small pieces joined into one send (no small segment held back by Nagle behind another);
  // large ones sent as they are.
  std::string joints;
  // Order is kept because the joined text is flushed before a piece that does not fit. A 300-byte
  // head and a 10000-byte body leave as one send of 10300 bytes. With a 70000-byte body the head
  // goes first, then the body directly as 65536 and 4464 bytes if each send is taken whole, and
  // the final call has nothing left.
  for (const std::string_view morceau : morceaux) {
    if (joints.size() + morceau.size() <= kMorceauEnvoi) {
      joints.append(morceau);
      continue;
    }
    if (!envoyerTout(socket, joints)) return false;
    joints.clear();
    if (morceau.size() <= kMorceauEnvoi) {
      joints.append(morceau);
    } else if (!envoyerTout(socket, morceau)) {
      return false;
    }
  }
  return envoyerTout(socket, joints);
}

void fermerEnvoi(const Socket& socket) { ::shutdown(static_cast<SOCKET>(socket.natif()), SD_SEND); }

void terminerEnvoi(const Socket& socket) {
  const auto s = static_cast<SOCKET>(socket.natif());
  ::shutdown(s, SD_SEND);
  // Non-blocking, so that the loop below stops once the bytes already received are used up instead
  // of waiting for the peer.
  u_long nonBloquant = 1;
  ::ioctlsocket(s, FIONBIO, &nonBloquant);
  char tampon[kTailleLectureHttp];
  while (::recv(s, tampon, sizeof tampon, 0) > 0) {
  }
}

// Takes the bare descriptor because the owning Socket stays with the other thread.
void interrompre(DescripteurNatif connexion) {
  ::shutdown(static_cast<SOCKET>(connexion), SD_BOTH);
}

std::optional<std::string> adresseLocaleVers(const std::string& ipv4, std::uint16_t port) {
  const auto cible = adresseIpv4(ipv4, port);
  const auto locale = adresseIpv4("0.0.0.0", 0);
  if (!cible || !locale) return std::nullopt;
  Socket socket(static_cast<DescripteurNatif>(::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP)));
  if (!socket.valide()) return std::nullopt;
  const auto s = static_cast<SOCKET>(socket.natif());
  if (::bind(s, reinterpret_cast<const sockaddr*>(&*locale), sizeof *locale) != 0) {
    return std::nullopt;
  }
  // connect() on UDP only picks the route and the local address; no datagram leaves.
  if (::connect(s, reinterpret_cast<const sockaddr*>(&*cible), sizeof *cible) != 0) {
    return std::nullopt;
  }
  sockaddr_in adresse{};
  int taille = sizeof adresse;
  if (::getsockname(s, reinterpret_cast<sockaddr*>(&adresse), &taille) != 0 ||
      adresse.sin_family != AF_INET) {
    return std::nullopt;
  }
  char texte[INET_ADDRSTRLEN] = {};
  if (::inet_ntop(AF_INET, &adresse.sin_addr, texte, sizeof texte) == nullptr) return std::nullopt;
  return std::string(texte);
}

SocketOuErreur connecterTcp(const std::string& ipv4, std::uint16_t port) {
  const auto cible = adresseIpv4(ipv4, port);
  if (!cible) return {Socket{}, texteErreur(WSAEINVAL)};
  Socket socket(static_cast<DescripteurNatif>(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP)));
  if (!socket.valide()) return {Socket{}, derniereErreurSysteme()};
  if (::connect(static_cast<SOCKET>(socket.natif()), reinterpret_cast<const sockaddr*>(&*cible),
                sizeof *cible) != 0) {
    std::string erreur = derniereErreurSysteme();
    return {Socket{}, std::move(erreur)};
  }
  return {std::move(socket), {}};
}

}  // namespace zobrix::reseau
