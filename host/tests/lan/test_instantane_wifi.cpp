// Snapshot pushes and pulls on the server's data, without sockets.
#include <gtest/gtest.h>

#include "lan/instantane_wifi.hpp"

namespace zobrix {
namespace {

// Pulls once, confirming the batch `acquitter`. It is taken as JSON so that the "lot" of an
// earlier answer can be passed straight back; a plain 0 converts too and confirms nothing. The
// flag telling whether something was confirmed is dropped, as the tests read that from the answer
// and from `d`.
json tirer(DonneesWifi& d, const json& acquitter, std::int64_t maintenant = 0) {
  bool acquitte = false;
  return tirerMutations(d, acquitter.get<std::int64_t>(), maintenant, acquitte);
}

// The inner pull delivers what is pending and names it with a "lot"; the outer one hands that lot
// back, which is what empties the queue. One pull alone would leave everything in place.
void acquitterTout(DonneesWifi& d) { tirer(d, tirer(d, 0)["lot"]); }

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
  // The first three entries take effect: a replaced row, a table created on the way and a deleted
  // row. The other three must be skipped without stopping the replay: a table that does not exist,
  // an unknown type and an empty table name.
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
  // Comparing the whole object also shows that the skipped entries created no "absente" table and
  // none with an empty name. Row 1 keeps its place, row 2 is gone and row 5 is untouched.
  EXPECT_EQ(d.tables, (json{{"t", json::array({fiche("1", "modifiée"), fiche("5", "y")})},
                            {"neuve", json::array({fiche("9", "créée")})}}));
  EXPECT_EQ(d.mutations.size(), 6u);  // still queued for the principal

  // After the confirmed pull, a push replaces the tables as they are.
  acquitterTout(d);
  // The pushed tables replace the whole set: row 5 and the table "neuve" vanish because this push
  // does not hold them.
  appliquerInstantane(d, json{{"tables", {{"t", json::array({fiche("1", "principal")})}}}});
  EXPECT_EQ(d.tables, (json{{"t", json::array({fiche("1", "principal")})}}));
}

TEST(InstantaneWifi, ComptesModifiesProtegesJusquALAcquittement) {
  DonneesWifi d;
  const json compte = {{"id", "c2"}, {"actif", true}, {"pin_hash_hex", "ancien"}};
  appliquerInstantane(d, json{{"comptes", json::array({compte})},
                              {"invitations", json::array({json{{"code", "1"}}})}});
  // A first-access log-in changed the fingerprints on the server.
  d.comptes[0]["pin_hash_hex"] = "nouveau";
  // Raised by hand along with the edit above. The push below still carries "ancien" and would
  // overwrite the new fingerprint if the flag were down.
  d.comptes_modifies = true;
  d.invitations[0]["statut"] = "consommee";
  d.invitations_modifies = true;

  const json pousse = {{"comptes", json::array({compte})},
                       {"invitations", json::array({json{{"code", "1"}, {"statut", "active"}}})}};
  appliquerInstantane(d, pousse);
  EXPECT_EQ(d.comptes[0]["pin_hash_hex"], "nouveau");
  EXPECT_EQ(d.invitations[0]["statut"], "consommee");

  // Pulled but not confirmed: still protected, and delivered again.
  const json tirage = tirer(d, 0);
  EXPECT_EQ(tirage["comptes_maj"][0]["pin_hash_hex"], "nouveau");  // with fingerprints
  EXPECT_EQ(tirage["invitations_maj"][0]["statut"], "consommee");
  appliquerInstantane(d, pousse);
  EXPECT_EQ(d.comptes[0]["pin_hash_hex"], "nouveau");
  // A pull with 0 confirms nothing, so the same accounts come back. The confirmation below must
  // use the lot of this answer, since only the latest one counts.
  const json encore = tirer(d, 0);
  EXPECT_EQ(encore["comptes_maj"], tirage["comptes_maj"]);

  // Confirmed: the principal's next push replaces them.
  const json suivant = tirer(d, encore["lot"]);
  EXPECT_TRUE(suivant["comptes_maj"].is_null());
  EXPECT_TRUE(suivant["invitations_maj"].is_null());
  // The flags went down with the confirmation, so the old "ancien" of the push wins again.
  appliquerInstantane(d, json{{"comptes", json::array({compte})}});
  EXPECT_EQ(d.comptes[0]["pin_hash_hex"], "ancien");
}

TEST(InstantaneWifi, AcquittementNeLacheQueCeQueLaReponseAPorte) {
  DonneesWifi d;
  d.mutations = json::array({json{{"op_uuid", "a"}}, json{{"op_uuid", "b"}}});
  d.comptes = json::array({json{{"id", "c1"}, {"pin_hash_hex", "p1"}}});
  d.comptes_modifies = true;
  // This answer carries a, b and the accounts with "p1". Nothing is confirmed yet, so the accounts
  // flag stays up and the edit to "p2" below needs no new flag.
  const json premier = tirer(d, 0);
  // Accepted after that answer: a change, and a second first-access change of the accounts.
  d.mutations.push_back(json{{"op_uuid", "c"}});
  d.comptes[0]["pin_hash_hex"] = "p2";

  // One below the first lot matches no answer, so a, b and c all come back. This pull is itself an
  // answer with a lot of its own, which makes the first lot out of date for the next line.
  const json perime = tirer(d, premier["lot"].get<std::int64_t>() - 1);  // confirms nothing
  EXPECT_EQ(perime["mutations"].size(), 3u);
  const json second = tirer(d, premier["lot"]);  // not the previous answer any more: nothing
  EXPECT_EQ(second["mutations"].size(), 3u);
  // The second answer carried all three changes and "p2", and nothing moved since, so confirming
  // it empties both the queue and the accounts update.
  const json troisieme = tirer(d, second["lot"]);
  EXPECT_EQ(troisieme["mutations"], json::array());
  EXPECT_TRUE(troisieme["comptes_maj"].is_null());

  // Only what the confirmed answer carried goes.
  d.mutations.push_back(json{{"op_uuid", "d"}});
  // Carries only "d": the accounts flag was lowered by the confirmation just before.
  const json quatrieme = tirer(d, 0);
  d.mutations.push_back(json{{"op_uuid", "e"}});
  d.comptes[0]["pin_hash_hex"] = "p3";
  // Has to be raised again here, unlike for "p2", because the third pull cleared it.
  d.comptes_modifies = true;
  // Confirms "d" alone. "e" and "p3" came after that answer, so they must survive the confirmation
  // and be delivered now.
  const json cinquieme = tirer(d, quatrieme["lot"]);
  EXPECT_EQ(cinquieme["mutations"], json::array({json{{"op_uuid", "e"}}}));
  EXPECT_EQ(cinquieme["comptes_maj"][0]["pin_hash_hex"], "p3");
  EXPECT_GT(cinquieme["lot"], quatrieme["lot"]);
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
  // One session per case: an account that stays active, one pushed as inactive and one missing
  // from the pushed list. Revoked sessions are marked and stay in the list, so the indexes below
  // still match.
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
  // Same token and times as the active one, so only the count of one session below shows that the
  // revoked one was left out.
  revoquee.revoquee = true;
  d.sessions = {active, inactive, revoquee};
  // At 300,500 ms the active session has been idle for 299,500 ms and is listed, while the
  // inactive one has been idle for 300,500 ms and is not. Both expire at 400,000 ms, so idleness
  // alone separates them.
  const json tirage = tirer(d, 0, 300'500);
  EXPECT_EQ(tirage["mutations"], (json::array({json{{"op_uuid", "a"}}, json{{"op_uuid", "b"}}})));
  EXPECT_EQ(tirage["sessions"].size(), 1u);
  EXPECT_EQ(tirage["sessions"][0]["token"], "a");
  EXPECT_EQ(tirage["revision"], 7);
  EXPECT_EQ(d.mutations.size(), 2u);  // kept until confirmed
  tirer(d, tirage["lot"]);
  EXPECT_TRUE(d.mutations.empty());
}

}  // namespace
}  // namespace zobrix
