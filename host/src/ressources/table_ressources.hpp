#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zobrix {

// One embedded file: its absolute path ("/index.html"), its content type and its content
// compressed with Brotli. Two entries may point at the same compressed bytes.
struct EntreeRessource {
  std::string_view chemin;
  std::string_view type_contenu;
  std::string_view contenu_brotli;
};

struct RessourceTrouvee {
  std::string chemin;        // the entry that answered, e.g. "/index.html"
  std::string type_contenu;  // e.g. "text/html; charset=utf-8"
  std::string contenu;       // decompressed bytes
};

class TableRessources {
 public:
  explicit TableRessources(std::vector<EntreeRessource> entrees) : entrees_(std::move(entrees)) {}

  // Strip one leading "/", percent-decode, "index.html" when empty, then the first existing
  // among P, P.html, P/index.html, index.html. Nothing only when none of the four exists.
  [[nodiscard]] std::optional<RessourceTrouvee> chercher(std::string_view chemin) const;
  [[nodiscard]] const EntreeRessource* entreeExacte(std::string_view chemin_absolu) const;
  [[nodiscard]] const std::vector<EntreeRessource>& entrees() const { return entrees_; }

 private:
  std::vector<EntreeRessource> entrees_;
};

// The interface files packed into the executable at build time.
const TableRessources& tableRessourcesEmbarquee();

}  // namespace zobrix
