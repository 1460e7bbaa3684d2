#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "systeme/alea.hpp"
#include "systeme/ecriture_fichier.hpp"
#include "systeme/erreur_systeme.hpp"

namespace zobrix {
namespace {

std::string suffixeAleatoire() {
  // Only has to differ between concurrent writers (O_EXCL catches a clash).
  return jetonHexAleatoire(8).value_or(std::to_string(::getpid()));
}

bool toutEcrire(int descripteur, std::string_view octets) {
  while (!octets.empty()) {
    const ssize_t ecrits = ::write(descripteur, octets.data(), octets.size());
    if (ecrits < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    octets.remove_prefix(static_cast<std::size_t>(ecrits));
  }
  return true;
}

}  // namespace

Resultat remplacerFichier(const std::filesystem::path& fichier, std::string_view octets,
                          DroitsFichier droits) {
  const mode_t mode = droits == DroitsFichier::Proprietaire ? 0600 : 0666;
  std::string temporaire;
  int descripteur = -1;
  for (int essai = 0; essai < 8 && descripteur < 0; ++essai) {
    // The name is shortened so that a target near the file-name limit still gets a temp file.
    // Built by appends: GCC 12 reports a false overlap (-Wrestrict) on "." + string&&.
    std::string nom(1, '.');
    nom += fichier.filename().string().substr(0, 64);
    nom += '.';
    nom += suffixeAleatoire();
    nom += ".partiel";
    temporaire = (fichier.parent_path() / nom).string();
    descripteur = ::open(temporaire.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (descripteur < 0 && errno != EEXIST) break;
  }
  if (descripteur < 0) return Resultat::echec(texteErreurSysteme(errno));

  const bool ecrit = toutEcrire(descripteur, octets) && ::fsync(descripteur) == 0;
  const int erreur_ecriture = errno;
  if (::close(descripteur) != 0 && ecrit) {
    const int erreur_fermeture = errno;
    ::unlink(temporaire.c_str());
    return Resultat::echec(texteErreurSysteme(erreur_fermeture));
  }
  if (!ecrit) {
    ::unlink(temporaire.c_str());
    return Resultat::echec(texteErreurSysteme(erreur_ecriture));
  }
  if (::rename(temporaire.c_str(), fichier.c_str()) != 0) {
    const int erreur_renommage = errno;
    ::unlink(temporaire.c_str());
    return Resultat::echec(texteErreurSysteme(erreur_renommage));
  }
  return Resultat::succes();
}

}  // namespace zobrix
