#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include "systeme/erreur_systeme.hpp"
#include "systeme/ouverture.hpp"

extern char** environ;

namespace zobrix {

Resultat ouvrirAvecApplicationParDefaut(const std::string& cible) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The handler must not write into our stdout (browser mode prints its address there) nor
  // keep our sockets open.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);

  std::string programme = "xdg-open";
  std::string argument = cible;
  std::vector<char*> argv{programme.data(), argument.data(), nullptr};
  pid_t pid = 0;
  const int code = posix_spawnp(&pid, programme.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (code != 0) return Resultat::echec(texteErreurSysteme(code));

  // The caller never waits; a detached reaper keeps the finished child from lingering.
  std::thread([pid] {
    int etat = 0;
    while (waitpid(pid, &etat, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return Resultat::succes();
}

}  // namespace zobrix
