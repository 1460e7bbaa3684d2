#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdlib>
#endif

#include <filesystem>
#include <string>
#include <system_error>

#include "systeme/alea.hpp"

namespace zobrix::essai {

// A fresh folder under the system temp folder, removed with everything in it at the end.
class DossierTemporaire {
 public:
  DossierTemporaire()
      : chemin_(std::filesystem::temp_directory_path() /
                ("zobrix-essai-" + jetonHexAleatoire(8).value_or("sans-alea"))) {
    std::filesystem::create_directories(chemin_);
  }
  ~DossierTemporaire() {
    std::error_code ignoree;
    std::filesystem::remove_all(chemin_, ignoree);
  }
  DossierTemporaire(const DossierTemporaire&) = delete;
  DossierTemporaire& operator=(const DossierTemporaire&) = delete;

  [[nodiscard]] const std::filesystem::path& chemin() const { return chemin_; }

 private:
  std::filesystem::path chemin_;
};

// Sets (UTF-8 value) or removes a variable of this process's environment, as the system
// backends read it.
inline void definirVariable(const char* nom, const char* valeur) {
#ifdef _WIN32
  const auto large = [](const char* texte) {
    std::wstring resultat(std::char_traits<char>::length(texte), L'\0');
    resultat.resize(
        static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, texte, -1, resultat.data(),
                                                     static_cast<int>(resultat.size() + 1)) -
                                 1));
    return resultat;
  };
  SetEnvironmentVariableW(large(nom).c_str(), valeur ? large(valeur).c_str() : nullptr);
#else
  if (valeur != nullptr) {
    ::setenv(nom, valeur, 1);
  } else {
    ::unsetenv(nom);
  }
#endif
}

}  // namespace zobrix::essai
