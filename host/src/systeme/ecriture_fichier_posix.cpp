#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "systeme/alea.hpp"
#include "systeme/ecriture_fichier.hpp"
#include "systeme/erreur_systeme.hpp"
#include "systeme/fichier_partiel.hpp"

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

// Closes and reports the first failure: a write error, else a close error (a full disk may only
// show at close on some file systems).
Resultat fermer(int descripteur, bool reussi, int erreur_operation) {
  const bool ferme = ::close(descripteur) == 0;
  if (!reussi) return Resultat::echec(texteErreurSysteme(erreur_operation));
  if (!ferme) return Resultat::echec(texteErreurSysteme(errno));
  return Resultat::succes();
}

}  // namespace

Resultat remplacerFichier(const std::filesystem::path& fichier, std::string_view octets,
                          DroitsFichier droits) {
  const mode_t mode = droits == DroitsFichier::Proprietaire ? 0600 : 0666;
  std::string temporaire;
  int descripteur = -1;
  for (int essai = 0; essai < 8 && descripteur < 0; ++essai) {
    temporaire = cheminTemporaire(fichier, suffixeAleatoire()).string();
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

// --- Files written in several calls (fichier_partiel.hpp). ---

std::filesystem::path cheminTemporaire(const std::filesystem::path& fichier,
                                       std::string_view suffixe) {
  // The name is shortened so that a target near the file-name limit still gets a temp file.
  // Built by appending: GCC 12 warns falsely (-Wrestrict) on "." + std::string.
  std::string nom = ".";
  nom += fichier.filename().string().substr(0, 64);
  nom += '.';
  nom += suffixe;
  nom += ".partiel";
  return fichier.parent_path() / nom;
}

Resultat creerFichierPartiel(const std::filesystem::path& temporaire) {
  const int descripteur = ::open(temporaire.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (descripteur < 0) return Resultat::echec(texteErreurSysteme(errno));
  return fermer(descripteur, true, 0);
}

Resultat ajouterAuFichierPartiel(const std::filesystem::path& temporaire, std::string_view octets) {
  // No O_CREAT: a temporary file removed meanwhile must fail, not restart from nothing.
  const int descripteur = ::open(temporaire.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (descripteur < 0) return Resultat::echec(texteErreurSysteme(errno));
  const bool ecrit = toutEcrire(descripteur, octets);
  return fermer(descripteur, ecrit, errno);
}

Resultat publierFichierPartiel(const std::filesystem::path& temporaire,
                               const std::filesystem::path& fichier) {
  Resultat resultat = Resultat::succes();
  const int descripteur = ::open(temporaire.c_str(), O_WRONLY | O_CLOEXEC);
  if (descripteur < 0) {
    resultat = Resultat::echec(texteErreurSysteme(errno));
  } else {
    const bool synchronise = ::fsync(descripteur) == 0;
    resultat = fermer(descripteur, synchronise, errno);
  }
  if (resultat.ok && ::rename(temporaire.c_str(), fichier.c_str()) != 0) {
    resultat = Resultat::echec(texteErreurSysteme(errno));
  }
  if (!resultat.ok) supprimerFichierPartiel(temporaire);
  return resultat;
}

void supprimerFichierPartiel(const std::filesystem::path& temporaire) noexcept {
  (void)::unlink(temporaire.c_str());
}

}  // namespace zobrix
