/*
 * Chooses what a request path outside the API receives: the interface page, a file or a 404.
 * livrerStatique sorts the paths; both the page and the files go through chercherFichier, which
 * asks the asset table and then the disk folder. The page alone also passes through
 * insererMarqueur before it leaves.
 */
#include "lan/livraison_statique.hpp"

#include <fstream>
#include <iterator>
#include <optional>

#include "ressources/types_contenu.hpp"

namespace zobrix {

namespace {

// The error_code overload makes a missing or unreadable path an absent file instead of an
// exception, and folders are refused too. Binary mode keeps Windows from altering line endings in
// images and scripts.
std::optional<std::string> lireFichier(const std::filesystem::path& chemin) {
  std::error_code erreur;
  if (!std::filesystem::is_regular_file(chemin, erreur)) return std::nullopt;
  std::ifstream flux(chemin, std::ios::binary);
  if (!flux) return std::nullopt;
  return std::string{std::istreambuf_iterator<char>(flux), std::istreambuf_iterator<char>()};
}

// Asset table first; the dist folder only when the table has no entry page at all.
std::optional<ReponseHttp> chercherFichier(const TableRessources& ressources,
                                           const std::filesystem::path& dossier_dist,
                                           std::string_view relatif) {
  if (auto trouve = ressources.chercher(relatif)) {
    return ReponseHttp{200, std::move(trouve->type_contenu), std::move(trouve->contenu), {}, {}};
  }
  // The system's file calls stop at a NUL, so the file opened would not be the one named by the
  // full text.
  if (relatif.find('\0') != std::string_view::npos) return std::nullopt;
  const std::filesystem::path relatifChemin(std::string{relatif});
  if (relatifChemin.has_root_path()) return std::nullopt;  // "C:/…" would leave the folder
  if (auto octets = lireFichier(dossier_dist / relatifChemin)) {
    return ReponseHttp{
        200, std::string(typeContenuPourChemin(relatif)), std::move(*octets), {}, {}};
  }
  return std::nullopt;
}

ReponseHttp livrerPageInterface(const TableRessources& ressources,
                                const std::filesystem::path& dossier_dist) {
  auto page = chercherFichier(ressources, dossier_dist, "index.html");
  if (!page) return reponseTexte(404, "index.html introuvable");
  return ReponseHttp{200, std::string(kTypeHtml), insererMarqueur(std::move(page->corps)), {}, {}};
}

}  // namespace

std::string insererMarqueur(std::string page) {
  const std::size_t finTete = page.find("</head>");
  if (finTete == std::string::npos) {
    page.append(kMarqueurServeurWifi);
  } else {
    page.insert(finTete, kMarqueurServeurWifi);
  }
  return page;
}

ReponseHttp livrerStatique(const TableRessources& ressources,
                           const std::filesystem::path& dossier_dist, std::string_view chemin) {
  if (chemin == "/" || chemin == "/rejoindre-equipe" || chemin.starts_with("/rejoindre-equipe/")) {
    return livrerPageInterface(ressources, dossier_dist);
  }
  const std::size_t barre = chemin.rfind('/');
  // Only the last segment decides: "/v1.2/equipe" has no dot after its last slash and gets the
  // page, while "/assets/app.js" is looked up as a file.
  const std::string_view dernierSegment =
      barre == std::string_view::npos ? chemin : chemin.substr(barre + 1);
  if (dernierSegment.find('.') == std::string_view::npos) {
    return livrerPageInterface(ressources, dossier_dist);
  }
  // Table names and folder paths are relative; a slash left in front would count as a root path
  // and be refused by chercherFichier.
  std::string_view relatif = chemin;
  while (!relatif.empty() && relatif.front() == '/') relatif.remove_prefix(1);
  // The test is on the text, not on whole segments, so a name such as "a..b.js" is refused as
  // well.
  if (relatif.find("..") != std::string_view::npos) return reponseTexte(404, "Not Found");
  if (auto fichier = chercherFichier(ressources, dossier_dist, relatif)) return std::move(*fichier);
  return reponseTexte(404, "Not Found");
}

}  // namespace zobrix
