#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "http/reponse_http.hpp"

namespace zobrix {

using json = nlohmann::json;

// Readers that never throw: a missing key, a non-object or a value of another type gives the
// "absent" answer.
std::string texteDe(const json& objet, std::string_view cle);
bool vraiDe(const json& objet, std::string_view cle);
std::optional<std::int64_t> entierDe(const json& objet, std::string_view cle);

// A request body as a JSON object; anything else (not JSON, not an object, absurdly deep) is {}.
json lireCorpsJson(std::string_view corps);
// Compact UTF-8 JSON; invalid UTF-8 in texts is replaced rather than failing.
std::string jsonCompact(const json& valeur);
// The same with every character above U+007F written as a \u escape: pure ASCII, which a browser
// turns into text several times faster than UTF-8 with accents (a phone's 21 MB snapshot).
std::string jsonCompactAscii(const json& valeur);

ReponseHttp repondreJson(int statut, const json& valeur);
ReponseHttp repondreErreur(int statut, std::string_view message);

}  // namespace zobrix
