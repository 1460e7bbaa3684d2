#pragma once

#include <string>
#include <string_view>

#include "commandes/table_commandes.hpp"

namespace zobrix {

// Both transports (the window's message handler and browser mode's HTTP route) receive a command
// name and its arguments as JSON text, and answer with the same envelope.

// Empty text means "no arguments"; text that is not JSON is refused with the parser's message.
[[nodiscard]] Resultat appelerDepuisTexte(const TableCommandes& table, std::string_view nom,
                                          std::string_view arguments_json);

// Browser mode's binary form: the named arguments as JSON text, the content as raw bytes (see
// Commande::argument_octets).
[[nodiscard]] Resultat appelerAvecOctetsDepuisTexte(const TableCommandes& table,
                                                    std::string_view nom,
                                                    std::string_view arguments_json,
                                                    std::string_view octets);

// {"ok":true,"resultat":<text or null>} or {"ok":false,"erreur":<French text>}.
[[nodiscard]] std::string enveloppeReponse(const Resultat& resultat);

}  // namespace zobrix
