/*
 * Carries out the HTTP core's socket operations with Linux system calls, over IPv4. A listener is
 * opened, made non-blocking, then polled by alternating accepter and attendreConnexion. An
 * accepted socket is blocking: definirDelais bounds its reads and writes, recevoir feeds the
 * request reader, envoyerMorceaux writes the answer and terminerEnvoi ends it before the close.
 * Socket owns the descriptor while the free functions borrow it, and failures come back as return
 * values, with errno turned into text where the caller gets a message.
 */
#include "http/socket_shim.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include "http/limites_http.hpp"

namespace zobrix::reseau {

namespace {

std::string texteErreur(int code) {
  char tampon[256] = {};
  // GNU strerror_r may return a static string instead of filling the buffer.
  const char* texte = strerror_r(code, tampon, sizeof tampon);
  // Copied into a string because `texte` may point into `tampon`, which ends with this function.
  return texte != nullptr ? std::string(texte) : std::string("erreur ") + std::to_string(code);
}

std::string texteIpv4(const sockaddr_in& adresse) {
  if (adresse.sin_family != AF_INET) return {};
  char texte[INET_ADDRSTRLEN] = {};
  if (::inet_ntop(AF_INET, &adresse.sin_addr, texte, sizeof texte) == nullptr) return {};
  return texte;
}

// Takes dotted decimal only: a host name makes inet_pton return 0 and gives nothing, so no name
// lookup ever happens here. The port is stored in network byte order.
std::optional<sockaddr_in> adresseIpv4(const std::string& ipv4, std::uint16_t port) {
  sockaddr_in adresse{};
  adresse.sin_family = AF_INET;
  adresse.sin_port = htons(port);
  if (inet_pton(AF_INET, ipv4.c_str(), &adresse.sin_addr) != 1) return std::nullopt;
  return adresse;
}

}  // namespace

// The source keeps its descriptor number but loses `valide_`, so exactly one of the two objects
// closes it.
Socket::Socket(Socket&& autre) noexcept : descripteur_(autre.descripteur_), valide_(autre.valide_) {
  autre.valide_ = false;
}

Socket& Socket::operator=(Socket&& autre) noexcept {
  // Without this test, a self-move would close the descriptor and then keep its number.
  if (this != &autre) {
    fermer();
    descripteur_ = autre.descripteur_;
    valide_ = autre.valide_;
    autre.valide_ = false;
  }
  return *this;
}

Socket::~Socket() { fermer(); }

void Socket::fermer() {
  if (valide_) {
    ::close(descripteur_);
    // Makes a second call, or the destructor after an explicit close, do nothing; closing the same
    // number twice could hit a descriptor the system has since given to another socket. natif()
    // still returns the old number.
    valide_ = false;
  }
}

void initialiserReseau() {}

// Must be called right after the failing call, before another one can overwrite errno.
std::string derniereErreurSysteme() { return texteErreur(errno); }

SocketOuErreur ouvrirEcouteTcp(const std::string& ipv4, std::uint16_t port) {
  const auto adresse = adresseIpv4(ipv4, port);
  // inet_pton leaves errno alone on malformed text, so the error code is given explicitly.
  if (!adresse) return {Socket{}, texteErreur(EINVAL)};
  Socket socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!socket.valide()) return {Socket{}, derniereErreurSysteme()};
  // Lets a restarted server take its port back while old connections sit in TIME_WAIT; on
  // Linux it never lets two listeners share a port.
  const int oui = 1;
  ::setsockopt(socket.natif(), SOL_SOCKET, SO_REUSEADDR, &oui, sizeof oui);
  if (::bind(socket.natif(), reinterpret_cast<const sockaddr*>(&*adresse), sizeof *adresse) != 0 ||
      ::listen(socket.natif(), kFileAttenteEcoute) != 0) {
    // Taken before the return destroys `socket`, whose close() could change errno.
    std::string erreur = derniereErreurSysteme();
    return {Socket{}, std::move(erreur)};
  }
  return {std::move(socket), {}};
}

// After a bind to port 0, this is how the port chosen by the system is learned.
std::optional<std::uint16_t> portLocal(const Socket& socket, std::string& erreur) {
  sockaddr_in adresse{};
  socklen_t taille = sizeof adresse;
  if (::getsockname(socket.natif(), reinterpret_cast<sockaddr*>(&adresse), &taille) != 0) {
    erreur = derniereErreurSysteme();
    return std::nullopt;
  }
  return ntohs(adresse.sin_port);
}

bool definirNonBloquant(const Socket& socket, bool non_bloquant, std::string& erreur) {
  const int drapeaux = ::fcntl(socket.natif(), F_GETFL, 0);
  if (drapeaux < 0) {
    erreur = derniereErreurSysteme();
    return false;
  }
  // Only O_NONBLOCK changes; the other status flags are written back as they were read.
  const int voulus = non_bloquant ? (drapeaux | O_NONBLOCK) : (drapeaux & ~O_NONBLOCK);
  if (::fcntl(socket.natif(), F_SETFL, voulus) != 0) {
    erreur = derniereErreurSysteme();
    return false;
  }
  return true;
}

// The delay is split into seconds and microseconds: 5000 ms gives 5 and 0, 200 ms gives 0 and
// 200000. A zero delay means no time-out at all. It bounds each blocking call, not the whole
// exchange.
bool definirDelais(const Socket& socket, std::chrono::milliseconds delai) {
  timeval duree{};
  duree.tv_sec = static_cast<time_t>(delai.count() / 1000);
  duree.tv_usec = static_cast<suseconds_t>((delai.count() % 1000) * 1000);
  return ::setsockopt(socket.natif(), SOL_SOCKET, SO_RCVTIMEO, &duree, sizeof duree) == 0 &&
         ::setsockopt(socket.natif(), SOL_SOCKET, SO_SNDTIMEO, &duree, sizeof duree) == 0;
}

Acceptation accepter(const Socket& ecoute) {
  // Without SOCK_NONBLOCK the accepted socket is blocking on Linux, whatever the listener's mode;
  // the peer's address comes with it (no getpeername per connection).
  sockaddr_in pair{};
  socklen_t taille = sizeof pair;
  const int connexion =
      ::accept4(ecoute.natif(), reinterpret_cast<sockaddr*>(&pair), &taille, SOCK_CLOEXEC);
  if (connexion >= 0) {
    // A writer blocked on a full send queue wakes again only once little is left unsent there:
    // with many large answers at once each connection keeps a short queue, so the bandwidth is
    // shared instead of going to whichever thread the scheduler favours (snapshot of 10 000
    // records per table, 16 clients on 2 cores: p99 0.78-1.1 s → 0.11 s, requests/s ×1.3).
    // Unsupported (kernel before 3.12): the default, unlimited queue.
    const int reserve_non_envoyee = 16 * 1024;
    ::setsockopt(connexion, IPPROTO_TCP, TCP_NOTSENT_LOWAT, &reserve_non_envoyee,
                 sizeof reserve_non_envoyee);
    return {EtatAcceptation::Connexion, Socket(connexion),
            taille <= sizeof pair ? texteIpv4(pair) : std::string()};
  }
  // An empty queue is the normal idle case, kept apart from real failures so that the accept loop
  // waits on the listener instead of sleeping.
  if (errno == EAGAIN || errno == EWOULDBLOCK) return {EtatAcceptation::AucuneEnAttente, {}, {}};
  return {EtatAcceptation::Erreur, {}, {}};
}

// The result of poll is not needed: after an arrival, a time-out or a signal alike, the caller
// checks its flag and tries accepter again.
void attendreConnexion(const Socket& ecoute, std::chrono::milliseconds delai) {
  pollfd attente{};
  attente.fd = ecoute.natif();
  attente.events = POLLIN;
  ::poll(&attente, 1, static_cast<int>(delai.count()));
}

long recevoir(const Socket& socket, char* tampon, std::size_t taille) {
  for (;;) {
    const ssize_t lus = ::recv(socket.natif(), tampon, taille, 0);
    // A signal is not a failure of the connection, so the read is retried, with a fresh time-out.
    // An expired time-out is returned as a negative value.
    if (lus < 0 && errno == EINTR) continue;
    return static_cast<long>(lus);
  }
}

bool envoyerTout(const Socket& socket, std::string_view octets) {
  while (!octets.empty()) {
    const ssize_t ecrits = ::send(socket.natif(), octets.data(), octets.size(), MSG_NOSIGNAL);
    if (ecrits < 0 && errno == EINTR) continue;
    if (ecrits <= 0) return false;
    octets.remove_prefix(static_cast<std::size_t>(ecrits));
  }
  return true;
}

bool envoyerMorceaux(const Socket& socket, std::span<const std::string_view> morceaux) {
  std::vector<iovec> vecteurs;
  vecteurs.reserve(morceaux.size());
  for (const std::string_view morceau : morceaux) {
    // Empty pieces are left out because a write of nothing returns 0, which the loop below takes
    // for a failure. With no bytes at all, the result is true without a system call.
    if (!morceau.empty()) {
      vecteurs.push_back(iovec{const_cast<char*>(morceau.data()), morceau.size()});
    }
  }
  // A partial write (send buffer full until the time-out, a signal) goes on from where it stopped.
  std::size_t premier = 0;
  while (premier < vecteurs.size()) {
    msghdr message{};
    message.msg_iov = vecteurs.data() + premier;
    // sendmsg refuses more than IOV_MAX pieces at once; the remainder goes out in later rounds.
    message.msg_iovlen = std::min<std::size_t>(vecteurs.size() - premier, IOV_MAX);
    const ssize_t ecrits = ::sendmsg(socket.natif(), &message, MSG_NOSIGNAL);
    if (ecrits < 0 && errno == EINTR) continue;
    if (ecrits <= 0) return false;
    auto reste = static_cast<std::size_t>(ecrits);
    // Skips the pieces fully written, then trims the one cut in the middle. With pieces of 100,
    // 300 and 50 bytes and 250 written, the first is skipped and the second resumes at offset 150
    // with 150 bytes left.
    while (premier < vecteurs.size() && reste >= vecteurs[premier].iov_len) {
      reste -= vecteurs[premier].iov_len;
      ++premier;
    }
    if (reste > 0) {
      vecteurs[premier].iov_base = static_cast<char*>(vecteurs[premier].iov_base) + reste;
      vecteurs[premier].iov_len -= reste;
    }
  }
  return true;
}

// Shuts down without closing, so the descriptor number stays reserved until its owner closes it.
void interrompre(DescripteurNatif connexion) { ::shutdown(connexion, SHUT_RDWR); }

// Reading still works afterwards, which the draining of a refused body relies on.
void fermerEnvoi(const Socket& socket) { ::shutdown(socket.natif(), SHUT_WR); }

void terminerEnvoi(const Socket& socket) {
  ::shutdown(socket.natif(), SHUT_WR);
  char tampon[kTailleLectureHttp];
  // MSG_DONTWAIT stops the loop once the receive queue is empty, even on a blocking socket, so a
  // silent peer cannot hold the thread here.
  while (::recv(socket.natif(), tampon, sizeof tampon, MSG_DONTWAIT) > 0) {
  }
}

std::optional<std::string> adresseLocaleVers(const std::string& ipv4, std::uint16_t port) {
  const auto cible = adresseIpv4(ipv4, port);
  const auto locale = adresseIpv4("0.0.0.0", 0);
  if (!cible || !locale) return std::nullopt;
  Socket socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
  if (!socket.valide()) return std::nullopt;
  if (::bind(socket.natif(), reinterpret_cast<const sockaddr*>(&*locale), sizeof *locale) != 0) {
    return std::nullopt;
  }
  // connect() on UDP only picks the route and the local address; no datagram leaves.
  if (::connect(socket.natif(), reinterpret_cast<const sockaddr*>(&*cible), sizeof *cible) != 0) {
    return std::nullopt;
  }
  sockaddr_in adresse{};
  socklen_t taille = sizeof adresse;
  if (::getsockname(socket.natif(), reinterpret_cast<sockaddr*>(&adresse), &taille) != 0 ||
      adresse.sin_family != AF_INET) {
    return std::nullopt;
  }
  char texte[INET_ADDRSTRLEN] = {};
  if (::inet_ntop(AF_INET, &adresse.sin_addr, texte, sizeof texte) == nullptr) return std::nullopt;
  return std::string(texte);
}

// No time-out is set before connect(), so an unreachable peer blocks the caller until the system
// gives up.
SocketOuErreur connecterTcp(const std::string& ipv4, std::uint16_t port) {
  const auto cible = adresseIpv4(ipv4, port);
  if (!cible) return {Socket{}, texteErreur(EINVAL)};
  Socket socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!socket.valide()) return {Socket{}, derniereErreurSysteme()};
  if (::connect(socket.natif(), reinterpret_cast<const sockaddr*>(&*cible), sizeof *cible) != 0) {
    std::string erreur = derniereErreurSysteme();
    return {Socket{}, std::move(erreur)};
  }
  return {std::move(socket), {}};
}

}  // namespace zobrix::reseau
