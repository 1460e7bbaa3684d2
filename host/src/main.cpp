#include <cstring>
#include <iostream>

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
    std::cout << "1.0.1\n";
    return 0;
  }
  std::cerr << "Erreur au démarrage de l'application ZOBRIX\n";
  return 1;
}
