#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "http/reponse_http.hpp"
#include "ressources/table_ressources.hpp"

namespace zobrix {

inline constexpr std::string_view kMarqueurServeurWifi =
    R"(<meta name="zobrix-wifi-host" content="1" />)";

// GET/HEAD outside the API: the interface page (with the marker) for "/", "/rejoindre-equipe…"
// and every path whose last segment has no "."; otherwise the file from the asset table, then
// from `dossier_dist` when the table has no entry page. Paths with ".." get 404.
ReponseHttp livrerStatique(const TableRessources& ressources,
                           const std::filesystem::path& dossier_dist, std::string_view chemin);

// The marker inserted before the first "</head>", or appended when there is none.
std::string insererMarqueur(std::string page);

}  // namespace zobrix
