/*
 * Reads and writes JSON so that bad input gives a default value instead of an exception. The field
 * readers treat a missing key and a wrong type alike, and `lireCorpsJson` checks the nesting
 * before the parser runs, then turns an unusable body into an empty object. Both reply builders
 * write through `jsonCompact`.
 */
#include "lan/json_wifi.hpp"

namespace zobrix {

namespace {

// Deeper documents would make the recursive writer overflow the stack when they are sent back.
constexpr int kProfondeurMaxJson = 256;

// Counts brackets outside quoted text only, so `{"a":"[["}` has depth 1. Mismatched brackets are
// left to the parser.
bool profondeurAcceptable(std::string_view texte) {
  int profondeur = 0;
  bool dansTexte = false;
  bool echappe = false;
  for (const char c : texte) {
    if (dansTexte) {
      // The character after a backslash is skipped, so an escaped quote does not end the text.
      if (echappe) {
        echappe = false;
      } else if (c == '\\') {
        echappe = true;
      } else if (c == '"') {
        dansTexte = false;
      }
    } else if (c == '"') {
      dansTexte = true;
    } else if (c == '[' || c == '{') {
      // 256 open levels pass; the 257th is refused.
      if (++profondeur > kProfondeurMaxJson) return false;
    } else if (c == ']' || c == '}') {
      --profondeur;
    }
  }
  return true;
}

}  // namespace

std::string texteDe(const json& objet, std::string_view cle) {
  if (!objet.is_object()) return {};
  const auto trouve = objet.find(cle);
  return trouve != objet.end() && trouve->is_string() ? trouve->get<std::string>() : std::string{};
}

bool vraiDe(const json& objet, std::string_view cle) {
  if (!objet.is_object()) return false;
  const auto trouve = objet.find(cle);
  return trouve != objet.end() && trouve->is_boolean() && trouve->get<bool>();
}

std::optional<std::int64_t> entierDe(const json& objet, std::string_view cle) {
  if (!objet.is_object()) return std::nullopt;
  const auto trouve = objet.find(cle);
  if (trouve == objet.end()) return std::nullopt;
  // Tested first because `is_number_integer` is true for unsigned values too, and 2^63 would come
  // out negative there. A number with a fraction part, even 3.0, gives nothing.
  if (trouve->is_number_unsigned()) {
    const auto valeur = trouve->get<std::uint64_t>();
    if (valeur > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
    return static_cast<std::int64_t>(valeur);
  }
  if (trouve->is_number_integer()) return trouve->get<std::int64_t>();
  return std::nullopt;
}

json lireCorpsJson(std::string_view corps) {
  if (!profondeurAcceptable(corps)) return json::object();
  // A failed parse gives a discarded value, which is not an object, so it ends as `{}` just like a
  // top-level array.
  json valeur = json::parse(corps, nullptr, /*allow_exceptions=*/false);
  return valeur.is_object() ? valeur : json::object();
}

std::string jsonCompact(const json& valeur) {
  // Invalid UTF-8 is written as the replacement character; the default handler would throw.
  return valeur.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string jsonCompactAscii(const json& valeur) {
  return valeur.dump(-1, ' ', true, json::error_handler_t::replace);
}

ReponseHttp repondreJson(int statut, const json& valeur) {
  return ReponseHttp{statut, std::string(kTypeJson), jsonCompact(valeur), {}, {}};
}

ReponseHttp repondreErreur(int statut, std::string_view message) {
  return repondreJson(statut, json{{"ok", false}, {"erreur", message}});
}

}  // namespace zobrix
