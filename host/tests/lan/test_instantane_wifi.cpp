// Snapshot pushes and pulls on the server's data, without sockets.
#include <gtest/gtest.h>

#include "lan/instantane_wifi.hpp"

namespace zobrix {
namespace {

json fiche(const std::string& id, const std::string& valeur) {
  return json{{"id", id}, {"valeur", valeur}};
}

TEST(InstantaneWifi, RemplaceCeQuIlContientEtLeveLaRevision) {
  DonneesWifi d;
  appliquerInstantane(d, json{{"app_nom", "A"},
                              {"app_version", 3},
                              {"structure", "pas un objet"},
                              {"tables", {{"t", json::array({fiche("1", "a")})}}}});
  EXPECT_EQ(d.app_nom, "A");
  EXPECT_EQ(d.app_version, "1.2.0");  // not text: kept
  EXPECT_EQ(d.identifiant_paquet, "com.zobrix.app");
  EXPECT_EQ(d.structure, json::object());  // not an object: kept
  EXPECT_EQ(d.tables["t"][0]["valeur"], "a");
  EXPECT_EQ(d.revision, 1u);
  appliquerInstantane(d, json::array());  // parses, holds nothing: only the revision moves
  EXPECT_EQ(d.revision, 2u);
  EXPECT_EQ(d.tables["t"].size(), 1u);
}

TEST(InstantaneWifi, ChangementsNonTiresAppliquesDeNouveau) {
  DonneesWifi d;
  d.mutations = json::array({
      json{{"type", "upsert"}, {"table", "t"}, {"record", fiche("1", "modifiée")}},
      json{{"type", "upsert"}, {"table", "neuve"}, {"record", fiche("9", "créée")}},
      json{{"type", "delete"}, {"table", "t"}, {"id", "2"}},
      json{{"type", "delete"}, {"table", "absente"}, {"id", "2"}},
      json{{"type", "autre"}, {"table", "t"}, {"record", fiche("3", "ignorée")}},
      json{{"type", "upsert"}, {"table", ""}, {"record", fiche("4", "ignorée")}},
  });
  appliquerInstantane(
      d, json{{"tables",
               {{"t", json::array({fiche("1", "ancienne"), fiche("2", "x"), fiche("5", "y")})}}}});
  EXPECT_EQ(d.tables, (json{{"t", json::array({fiche("1", "modifiée"), fiche("5", "y")})},
                            {"neuve", json::array({fiche("9", "créée")})}}));
  EXPECT_EQ(d.mutations.size(), 6u);  // still queued for the principal

  // After the pull, a push replaces the tables as they are.
  tirerMutations(d, 0);
  appliquerInstantane(d, json{{"tables", {{"t", json::array({fiche("1", "principal")})}}}});
  EXPECT_EQ(d.tables, (json{{"t", json::array({fiche("1", "principal")})}}));
}

TEST(InstantaneWifi, ComptesModifiesProtegesJusquAuTirage) {
  DonneesWifi d;
  const json compte = {{"id", "c2"}, {"actif", true}, {"pin_hash_hex", "ancien"}};
  appliquerInstantane(d, json{{"comptes", json::array({compte})},
                              {"invitations", json::array({json{{"code", "1"}}})}});
  // A first-access log-in changed the fingerprints on the server.
  d.comptes[0]["pin_hash_hex"] = "nouveau";
  d.comptes_modifies = true;
  d.invitations[0]["statut"] = "consommee";
  d.invitations_modifies = true;

  appliquerInstantane(
      d, json{{"comptes", json::array({compte})},
              {"invitations", json::array({json{{"code", "1"}, {"statut", "active"}}})}});
  EXPECT_EQ(d.comptes[0]["pin_hash_hex"], "nouveau");
  EXPECT_EQ(d.invitations[0]["statut"], "consommee");

  const json tirage = tirerMutations(d, 0);
  EXPECT_EQ(tirage["comptes_maj"][0]["pin_hash_hex"], "nouveau");  // with fingerprints
  EXPECT_EQ(tirage["invitations_maj"][0]["statut"], "consommee");
  EXPECT_FALSE(d.comptes_modifies);

  appliquerInstantane(d, json{{"comptes", json::array({compte})}});
  EXPECT_EQ(d.comptes[0]["pin_hash_hex"], "ancien");
  const json suivant = tirerMutations(d, 0);
  EXPECT_TRUE(suivant["comptes_maj"].is_null());
  EXPECT_TRUE(suivant["invitations_maj"].is_null());
}

TEST(InstantaneWifi, ComptesRemplacesRevoquentLesSessionsOrphelines) {
  DonneesWifi d;
  const auto session = [](std::string compte) {
    SessionWifi s;
    s.token = "t-" + compte;
    s.compte_id = compte;
    s.expire_le_ms = 10'000'000;
    return s;
  };
  d.sessions = {session("garde"), session("inactif"), session("disparu")};
  appliquerInstantane(d,
                      json{{"comptes", json::array({json{{"id", "garde"}, {"actif", true}},
                                                    json{{"id", "inactif"}, {"actif", false}}})}});
  EXPECT_FALSE(d.sessions[0].revoquee);
  EXPECT_TRUE(d.sessions[1].revoquee);
  EXPECT_TRUE(d.sessions[2].revoquee);
}

TEST(InstantaneWifi, TirageRendLaFileEtLesSessionsActives) {
  DonneesWifi d;
  d.revision = 7;
  d.mutations = json::array({json{{"op_uuid", "a"}}, json{{"op_uuid", "b"}}});
  SessionWifi active;
  active.token = "a";
  active.derniere_activite_ms = 1000;
  active.expire_le_ms = 400'000;
  SessionWifi inactive = active;
  inactive.token = "i";
  inactive.derniere_activite_ms = 0;
  SessionWifi revoquee = active;
  revoquee.revoquee = true;
  d.sessions = {active, inactive, revoquee};
  const json tirage = tirerMutations(d, 300'500);
  EXPECT_EQ(tirage["mutations"], (json::array({json{{"op_uuid", "a"}}, json{{"op_uuid", "b"}}})));
  EXPECT_EQ(tirage["sessions"].size(), 1u);
  EXPECT_EQ(tirage["sessions"][0]["token"], "a");
  EXPECT_EQ(tirage["revision"], 7);
  EXPECT_TRUE(d.mutations.empty());
}

}  // namespace
}  // namespace zobrix
