#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zobrix {

// Spaces, tabs and line breaks removed at both ends.
std::string rognerTexte(std::string_view texte);
// Lower case for ASCII and the Latin letters of French names (À…Þ, Œ, Ÿ); other bytes unchanged.
std::string minusculesTexte(std::string_view texte);
// The first `nombre` characters (code points) of a UTF-8 text.
std::string premiersCaracteres(std::string_view texte, std::size_t nombre);
// "2024-05-01T08:30:00.000Z"
std::string isoDepuisMs(std::int64_t ms);
// Value of the first "nom=valeur" part of a query (split at "&", then at the first "="),
// URL-decoded; "" when no part has that name.
std::string parametreRequete(std::string_view requete, std::string_view nom);
// Decimal digits only (at most 19, no sign, no space); nothing for any other text.
std::optional<std::uint64_t> entierNonSigne(std::string_view texte);

}  // namespace zobrix
