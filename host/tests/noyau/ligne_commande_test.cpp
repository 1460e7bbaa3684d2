/*
 * Checks how the host's arguments turn into a launch mode and an optional port, or into an error
 * message. Each row goes through the same analysis, and a row without a mode stands for a refusal.
 */
#include <gtest/gtest.h>

#include "hote/ligne_commande.hpp"

namespace zobrix {
namespace {

TEST(LigneCommande, ModesEtErreurs) {
  const struct {
    std::vector<std::string> arguments;
    std::optional<ModeLancement> mode;
    // Empty means that no port was given, which stays distinct from an explicit 0.
    std::optional<std::uint16_t> port;
  } cas[] = {
      {{}, ModeLancement::Fenetre, std::nullopt},
      {{"--version"}, ModeLancement::Version, std::nullopt},
      {{"--navigateur"}, ModeLancement::Navigateur, std::nullopt},
      {{"--navigateur", "--port", "8080"}, ModeLancement::Navigateur, 8080},
      {{"--port", "0", "--navigateur"}, ModeLancement::Navigateur, 0},
      {{"--navigateur", "--port", "65535"}, ModeLancement::Navigateur, 65535},
      {{"--navigateur", "--port", "65536"}, std::nullopt, std::nullopt},
      {{"--navigateur", "--port", "-1"}, std::nullopt, std::nullopt},
      {{"--navigateur", "--port", "80a"}, std::nullopt, std::nullopt},
      {{"--navigateur", "--port"}, std::nullopt, std::nullopt},
      {{"--port", "8080"}, std::nullopt, std::nullopt},
      {{"--inconnu"}, std::nullopt, std::nullopt},
  };
  for (const auto& c : cas) {
    std::string ligne;
    // Rebuilds the command line only to identify the row in a failure message.
    for (const auto& a : c.arguments) ligne += a + " ";
    const AnalyseLancement analyse = analyserLigneCommande(c.arguments);
    // Stops the test on a mismatch, since the lines below dereference the result.
    ASSERT_EQ(analyse.lancement.has_value(), c.mode.has_value()) << ligne;
    if (c.mode) {
      EXPECT_EQ(analyse.lancement->mode, *c.mode) << ligne;
      EXPECT_EQ(analyse.lancement->port, c.port) << ligne;
    } else {
      EXPECT_FALSE(analyse.erreur.empty()) << ligne;
    }
  }
}

}  // namespace
}  // namespace zobrix
