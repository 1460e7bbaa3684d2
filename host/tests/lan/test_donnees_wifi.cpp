// Routes of an open session: session check, snapshot, changes.
#include "banc_essai_wifi.hpp"

namespace zobrix::test {
namespace {

// Sends HTTP requests to a test server under a session token, then checks both the answer and the
// data held in memory. A typical test opens a session, sends a body built by `upsert` through
// `muter`, and reads the stored record back with `enregistrement`. SetUp loads the sample
// snapshot, which counts as revision 1. An accepted change adds one, while a refusal or a repeat
// adds nothing, so the revisions and versions expected in a test depend on the order of its calls.
class DonneesWifiEssai : public ::testing::Test {
 protected:
  void SetUp() override { banc.demarrer(instantaneEssai()); }

  // Returns the answer without checking it, so the same helper serves accepted changes, conflicts
  // and refusals.
  Reponse muter(const std::string& jeton, json corps) {
    return banc.post("/api/wifi/mutate", corps, jeton);
  }
  // The record claims version 99 and est_formation true on purpose: the server must replace both
  // with its own values. The client name is built from the op, which lets a test tell which change
  // wrote the stored record.
  static json upsert(std::string op, std::string id, json base_version = nullptr,
                     bool force = false) {
    json corps = {{"op_uuid", op},
                  {"type", "upsert"},
                  {"table", "chantiers_peinture"},
                  {"record",
                   {{"id", id},
                    {"nom_client", "Client " + op},
                    {"version_enregistrement", 99},
                    {"est_formation", true}}},
                  {"cree_le", "ignoré"}};
    // Without a base the key is left out rather than sent as null; the "sans base" case relies on
    // this.
    if (!base_version.is_null()) corps["base_version"] = base_version;
    if (force) corps["force"] = true;
    return corps;
  }
  // Copies the record out of the shared data, so the result stays valid after the callback ends.
  // An unknown id gives a null json, which the deletion test uses as proof of absence.
  json enregistrement(const std::string& id) {
    return banc.etat().avecDonnees([&](DonneesWifi& d) {
      for (const json& r : d.tables["chantiers_peinture"]) {
        if (r["id"] == id) return r;
      }
      return json();
    });
  }

  BancWifi banc;
};

TEST_F(DonneesWifiEssai, ControleDeSession) {
  const std::string jeton = ouvrirSession(banc, "c1", "jean");
  // Returns the refusal text, or "ok", and checks on the way that the status agrees with the body:
  // 200 when ok is true, 401 otherwise. Each call is a real request, so an accepted one also
  // restarts the idle delay.
  const auto erreur = [&](const std::string& j) {
    const Reponse r = banc.envoyer("GET", "/api/wifi/snapshot", "", j);
    EXPECT_EQ(r.statut, r.corps.value("ok", false) ? 200 : 401);
    return r.corps.value("erreur", std::string("ok"));
  };
  EXPECT_EQ(erreur(""), "Jeton de session manquant.");
  EXPECT_EQ(erreur(std::string(64, 'f')), "Session inconnue ou expirée.");

  // 5 minutes idle exactly: still valid, and the check counts as activity.
  banc.maintenant += 300'000;
  EXPECT_EQ(erreur(jeton), "ok");
  // Counted from the check just above, not from the login: 300,001 ms idle is one past the limit.
  banc.maintenant += 300'001;
  EXPECT_EQ(erreur(jeton), "Session expirée après 5 minutes d'inactivité.");
  // The refusal for inactivity also closes the session, so the same token now gets the text for
  // revoked sessions instead of the expiry one.
  EXPECT_EQ(erreur(jeton), "Session révoquée par le Propriétaire.");

  // 24 hours later, with a device that kept polling: valid up to the very millisecond.
  const std::string jour = ouvrirSession(banc, "c1", "jean");
  banc.maintenant += 86'400'000;
  // The last activity is moved by hand to the new time. Otherwise the 24 hour jump would trip the
  // five minute idle limit first and the maximum duration would not be reached.
  banc.etat().avecDonnees(
      [&](DonneesWifi& d) { d.sessions.back().derniere_activite_ms = banc.maintenant; });
  EXPECT_EQ(erreur(jour), "ok");
  // Only 1 ms has passed since the last accepted check, so the idle limit cannot be the cause: the
  // age of the session, 86,400,001 ms, is.
  banc.maintenant += 1;
  EXPECT_EQ(erreur(jour), "Session expirée (durée maximale de 24 heures atteinte).");

  // Revoked by the owner; account revoked by a snapshot; account gone.
  const std::string a = ouvrirSession(banc, "c1", "jean");
  banc.etat().revoquerSession(a);
  EXPECT_EQ(erreur(a), "Session révoquée par le Propriétaire.");
  const std::string b = ouvrirSession(banc, "c1", "jean");
  // Entry 1 is account c1, which owns these sessions. It is made active again before the next
  // login, so that each refusal has a single cause.
  banc.etat().avecDonnees([](DonneesWifi& d) { d.comptes[1]["actif"] = false; });
  EXPECT_EQ(erreur(b), "Ce compte a été révoqué par le Propriétaire.");
  banc.etat().avecDonnees([](DonneesWifi& d) { d.comptes[1]["actif"] = true; });
  const std::string c = ouvrirSession(banc, "c1", "jean");
  banc.etat().avecDonnees([](DonneesWifi& d) { d.comptes[1]["id"] = "autre"; });
  EXPECT_EQ(erreur(c), "Compte collaborateur introuvable.");
  banc.etat().avecDonnees([](DonneesWifi& d) { d.comptes[1]["id"] = "c1"; });
  EXPECT_EQ(erreur(c), "ok");  // left unchanged by that refusal
}

TEST_F(DonneesWifiEssai, InstantaneDuCollaborateur) {
  const std::string jeton = ouvrirSession(banc, "c1", "jean");
  const Reponse r = banc.envoyer("GET", "/api/wifi/snapshot", "", jeton);
  ASSERT_EQ(r.statut, 200);
  const json attendu = instantaneEssai();
  EXPECT_EQ(r.corps["ok"], true);
  EXPECT_EQ(r.corps["revision"], 1);
  EXPECT_EQ(r.corps["structure"], attendu["structure"]);
  EXPECT_EQ(r.corps["tables"], attendu["tables"]);
  EXPECT_EQ(r.corps["tombstones"], json::array());
  EXPECT_EQ(r.corps["compte"], comptePublic(attendu["comptes"][1]));
  // These searches run on the raw body rather than on parsed keys, so a leaked value is found
  // wherever it is nested and whatever key carries it.
  EXPECT_EQ(r.brut.find(empreinte("pin-c1")), std::string::npos);  // no fingerprint
  EXPECT_EQ(r.brut.find("sel-c1"), std::string::npos);
  EXPECT_EQ(r.brut.find("Nom c2"), std::string::npos);
  EXPECT_EQ(r.brut.find("123456"), std::string::npos);  // no invitation

  // An accepted change shows in the next snapshot (the cached tables are rebuilt).
  ASSERT_EQ(muter(jeton, upsert("op-1", "r2")).statut, 200);
  const Reponse apres = banc.envoyer("GET", "/api/wifi/snapshot", "", jeton);
  EXPECT_EQ(apres.corps["revision"], 2);
  EXPECT_EQ(apres.corps["tables"]["chantiers_peinture"].size(), 2u);
}

TEST_F(DonneesWifiEssai, RevisionDejaConnueEtCorpsCompresse) {
  const std::string jeton = ouvrirSession(banc, "c1", "jean");
  // Works on the raw exchange because the tests below compare headers and exact body bytes, which
  // a parsed answer would hide.
  const auto instantane = [&](const std::string& requete, const std::string& entetes = {}) {
    return echangerBrut(banc.port,
                        requeteHttp("GET", "/api/wifi/snapshot" + requete, {},
                                    "Authorization: Bearer " + jeton + "\r\n" + entetes));
  };
  const ReponseBrute complet = instantane("");
  ASSERT_EQ(complet.statut(), 200);
  // The revision the device holds: three keys, after the same session check.
  EXPECT_EQ(json::parse(instantane("?revision=1").corps()),
            (json{{"ok", true}, {"inchange", true}, {"revision", 1}}));
  // Anything but exactly the current revision, 1, gets the full body and no error: older, later,
  // trailing characters, empty, another parameter name, negative, or too large for 64 bits.
  for (const char* autre : {"?revision=0", "?revision=2", "?revision=1x", "?revision=", "?r=1",
                            "?revision=-1", "?revision=99999999999999999999"}) {
    EXPECT_EQ(instantane(autre).corps(), complet.corps()) << autre;
  }

  // Compressed for a device that accepts it: the same bytes once inflated, again after a change.
  for (int tour = 0; tour < 2; ++tour) {
    const ReponseBrute identite = instantane("");
    // The coding name is in capitals, second in the list and weighted, so a plain comparison with
    // "gzip" would miss it. Below, q=0 means the client refuses gzip, and the body must stay
    // uncompressed.
    const ReponseBrute gzip = instantane("", "Accept-Encoding: deflate, GZIP;q=0.8\r\n");
    EXPECT_EQ(gzip.entete("Content-Encoding"), "gzip");
    EXPECT_EQ(gzip.entete("Content-Length"), std::to_string(gzip.corps().size()));
    EXPECT_EQ(decompresserGzip(gzip.corps()), identite.corps()) << tour;
    EXPECT_EQ(instantane("", "Accept-Encoding: br, gzip;q=0\r\n").entete("Content-Encoding"), "");
    EXPECT_EQ(identite.entete("Content-Encoding"), "");
    ASSERT_EQ(muter(jeton, upsert("op-" + std::to_string(tour), "r9")).statut, 200);
  }

  banc.etat().revoquerSession(jeton);
  // 3 is the current revision after the two changes, so without the session check this request
  // would get the short "inchange" answer instead of a 401.
  const ReponseBrute refus = instantane("?revision=3");
  EXPECT_EQ(refus.statut(), 401);
  EXPECT_EQ(json::parse(refus.corps())["erreur"], "Session révoquée par le Propriétaire.");
}

TEST_F(DonneesWifiEssai, RefusDeMutationDansLOrdre) {
  const std::string lecteur = ouvrirSession(banc, "c3", "lea");
  const std::string gestionnaire = ouvrirSession(banc, "c1", "jean");
  // The login of awa also sends a new salt and new hashes. If it failed, the token would be empty
  // and the operator row below would get 401 instead of 403.
  json corpsAwa = identifiants(banc, "c2", "awa");
  corpsAwa.update(
      json{{"nouveau_sel_hex", "s"}, {"nouveau_pin_hash_hex", "p"}, {"nouveau_mdp_hash_hex", "m"}});
  const std::string operateur = banc.post("/api/wifi/login", corpsAwa).corps.value("token", "");
  const json suppression = {
      {"op_uuid", "d1"}, {"type", "delete"}, {"table", "chantiers_peinture"}, {"id", "r1"}};
  // The rows for the token and the roles carry complete bodies, so only the session or the role
  // can refuse them. The later rows use a manager, who passes the role check, and leave out or
  // spoil one field. `jeton` is a reference; the temporary made from "" lives as long as the
  // array.
  const struct {
    std::string nom;
    const std::string& jeton;
    json corps;
    int statut;
    std::string erreur;
  } cas[] = {
      {"sans jeton", "", upsert("x", "r9"), 401, "Jeton de session manquant."},
      {"lecteur", lecteur, upsert("x", "r9"), 403,
       "Rôle Lecteur : accès strictement en lecture seule."},
      {"opérateur supprime", operateur, suppression, 403,
       "Rôle Opérateur : suppression réservée au Gestionnaire ou au Propriétaire."},
      {"sans table",
       gestionnaire,
       {{"op_uuid", "x"}, {"type", "upsert"}},
       400,
       "Paramètres de mutation incomplets (table/op_uuid)."},
      {"sans op",
       gestionnaire,
       {{"table", "t"}, {"type", "upsert"}},
       400,
       "Paramètres de mutation incomplets (table/op_uuid)."},
      {"type",
       gestionnaire,
       {{"op_uuid", "x"}, {"table", "t"}, {"type", "patch"}},
       400,
       "Type de mutation inconnu."},
      {"delete sans id",
       gestionnaire,
       {{"op_uuid", "x"}, {"table", "t"}, {"type", "delete"}},
       400,
       "Identifiant à supprimer manquant."},
      {"sans record",
       gestionnaire,
       {{"op_uuid", "x"}, {"table", "t"}, {"type", "upsert"}},
       400,
       "Enregistrement manquant."},
      {"record sans id",
       gestionnaire,
       {{"op_uuid", "x"}, {"table", "t"}, {"type", "upsert"}, {"record", {{"id", ""}}}},
       400,
       "Identifiant d'enregistrement manquant."},
  };
  for (const auto& c : cas) {
    const Reponse r = muter(c.jeton, c.corps);
    EXPECT_EQ(r.statut, c.statut) << c.nom;
    // The whole body is compared, so an extra key in a refusal would fail too.
    EXPECT_EQ(r.corps, (json{{"ok", false}, {"erreur", c.erreur}})) << c.nom;
  }
  EXPECT_EQ(json::parse(banc.etat().statut())["revision"], 1);  // no refusal changed anything
  // Confirmed: the first access of awa no longer protects the accounts from the next push.
  EXPECT_TRUE(banc.tirerEtAcquitter()["mutations"].empty());

  // A snapshot that makes the manager a reader: refused although the session said otherwise.
  json instantane = instantaneEssai();
  // The session stays open across this push: the answer is 403, not 401, because the role is read
  // from the current account and not from what it was at login.
  instantane["comptes"][1]["role"] = "lecteur";
  banc.etat().majSnapshot(jsonCompact(instantane));
  EXPECT_EQ(muter(gestionnaire, upsert("y", "r9")).statut, 403);
}

TEST_F(DonneesWifiEssai, VersionsConflitsEtForce) {
  const std::string jeton = ouvrirSession(banc, "c1", "jean");
  // Rows depend on each other: r1 starts at version 5 and each accepted row raises it. The new
  // version is the larger of stored and base, plus one: forced base 3 on 5 gives 6, base 9 on 6
  // gives 10, no base gives 11. A new record starts at 1 even with base 40.
  const struct {
    std::string nom;
    json corps;
    int statut;
    std::int64_t version_apres;
  } cas[] = {
      {"base 3 < 5 : conflit", upsert("a", "r1", 3), 409, 5},
      {"base 3 forcée", upsert("b", "r1", 3, true), 200, 6},
      {"base 9 > 6", upsert("c", "r1", 9), 200, 10},
      {"sans base", upsert("d", "r1"), 200, 11},
      {"base égale", upsert("e", "r1", 11), 200, 12},
      {"nouvelle fiche", upsert("f", "neuf", 40), 200, 1},
  };
  std::int64_t revision = 1;
  for (const auto& c : cas) {
    const json avant = enregistrement(c.corps["record"]["id"]);
    const Reponse r = muter(jeton, c.corps);
    ASSERT_EQ(r.statut, c.statut) << c.nom << r.brut;
    // A conflict hands back the stored record and the unchanged revision, and leaves the data as
    // it was.
    if (c.statut == 409) {
      EXPECT_EQ(r.corps,
                (json{{"ok", false},
                      {"conflit", true},
                      {"erreur", "Conflit de version : cette fiche a été modifiée ailleurs."},
                      {"current", avant},
                      {"revision", revision}}));
      EXPECT_EQ(enregistrement("r1"), avant);
      continue;
    }
    ++revision;
    const json stocke = enregistrement(c.corps["record"]["id"]);
    EXPECT_EQ(r.corps, (json{{"ok", true}, {"record", stocke}, {"revision", revision}})) << c.nom;
    EXPECT_EQ(stocke["version_enregistrement"], c.version_apres) << c.nom;
    EXPECT_EQ(stocke["op_uuid"], c.corps["op_uuid"]);
    EXPECT_EQ(stocke["est_formation"], false);
    EXPECT_EQ(stocke["nom_client"], c.corps["record"]["nom_client"]);
    EXPECT_EQ(stocke["modifie_le"], "2025-10-09T08:53:20.000Z");
    // An existing record keeps its creation time; a new one takes the server's current time, the
    // same as its modification time.
    EXPECT_EQ(stocke["cree_le"],
              c.nom == "nouvelle fiche" ? "2025-10-09T08:53:20.000Z" : "2026-01-01T00:00:00.000Z");
  }
  const json tirage = json::parse(banc.etat().tirerMutations());
  // Six rows, five accepted: the conflict is not queued for the pull.
  ASSERT_EQ(tirage["mutations"].size(), 5u);
  // The record is taken from the answer itself, so this comparison fixes the other fields and the
  // set of keys; the version is checked just after. `utilisateur` is the login name, not the
  // account id.
  EXPECT_EQ(tirage["mutations"][0], (json{{"op_uuid", "b"},
                                          {"type", "upsert"},
                                          {"table", "chantiers_peinture"},
                                          {"record", tirage["mutations"][0]["record"]},
                                          {"utilisateur", "jean"}}));
  EXPECT_EQ(tirage["mutations"][0]["record"]["version_enregistrement"], 6);
}

TEST_F(DonneesWifiEssai, RepetitionIdempotenteEtSuppression) {
  const std::string jeton = ouvrirSession(banc, "c1", "jean");
  ASSERT_EQ(muter(jeton, upsert("op-1", "r2")).statut, 200);
  // A repeat is recognised by its op_uuid: still 200, but with no record and with the revision
  // left at 2.
  const Reponse repetition = muter(jeton, upsert("op-1", "r2"));
  EXPECT_EQ(repetition.statut, 200);
  EXPECT_EQ(repetition.corps, (json{{"ok", true}, {"idempotent", true}, {"revision", 2}}));

  const json suppression = {
      {"op_uuid", "d1"}, {"type", "delete"}, {"table", "chantiers_peinture"}, {"id", "r1"}};
  const Reponse r = muter(jeton, suppression);
  EXPECT_EQ(r.corps, (json{{"ok", true}, {"revision", 3}}));
  EXPECT_TRUE(enregistrement("r1").is_null());
  EXPECT_EQ(muter(jeton, suppression).corps["idempotent"], true);
  // Deleting in a table the server does not hold: accepted, the table stays missing.
  EXPECT_EQ(muter(jeton, {{"op_uuid", "d2"}, {"type", "delete"}, {"table", "absente"}, {"id", "z"}})
                .statut,
            200);

  const Reponse instantane = banc.envoyer("GET", "/api/wifi/snapshot", "", jeton);
  EXPECT_FALSE(instantane.corps["tables"].contains("absente"));
  EXPECT_EQ(instantane.corps["tombstones"][0], (json{{"table", "chantiers_peinture"},
                                                     {"id", "r1"},
                                                     {"deleted_at", "2025-10-09T08:53:20.000Z"},
                                                     {"deleted_by", "jean"}}));
  // Recreating the record drops its tombstone.
  ASSERT_EQ(muter(jeton, upsert("op-2", "r1")).statut, 200);
  // The deletion in the missing table left a tombstone as well, so there were two; the one that
  // remains is for z.
  EXPECT_EQ(banc.envoyer("GET", "/api/wifi/snapshot", "", jeton).corps["tombstones"].size(), 1u);

  const json tirage = banc.tirerEtAcquitter();
  // In order of acceptance: op-1, d1, d2, op-2. Index 1 below is therefore the deletion of r1.
  ASSERT_EQ(tirage["mutations"].size(), 4u);  // op-1 once
  EXPECT_EQ(tirage["mutations"][1], (json{{"op_uuid", "d1"},
                                          {"type", "delete"},
                                          {"table", "chantiers_peinture"},
                                          {"id", "r1"},
                                          {"utilisateur", "jean"}}));
  EXPECT_TRUE(json::parse(banc.etat().tirerMutations())["mutations"].empty());
}

TEST_F(DonneesWifiEssai, ListeDeDedoublonnageLimiteeAMille) {
  const std::string jeton = ouvrirSession(banc, "c1", "jean");
  banc.etat().avecDonnees([](DonneesWifi& d) {
    // Fills the list directly up to its limit, so a single real change is enough to push out the
    // oldest entry, ancien-0.
    for (int i = 0; i < 1000; ++i) d.applied_op_uuids.push_back("ancien-" + std::to_string(i));
  });
  ASSERT_EQ(muter(jeton, upsert("nouveau", "r5")).statut, 200);
  banc.etat().avecDonnees([](DonneesWifi& d) {
    EXPECT_EQ(d.applied_op_uuids.size(), 1000u);
    EXPECT_EQ(d.applied_op_uuids.front(), "ancien-1");
    EXPECT_EQ(d.applied_op_uuids.back(), "nouveau");
  });
  // The oldest one fell out: it is applied again instead of being answered as a repeat.
  EXPECT_FALSE(muter(jeton, upsert("ancien-0", "r6")).corps.contains("idempotent"));
  // Applying ancien-0 again pushed out ancien-1 in turn, so ancien-2 is now the oldest op still
  // recognised as a repeat.
  EXPECT_EQ(muter(jeton, upsert("ancien-2", "r6")).corps["idempotent"], true);
}

TEST_F(DonneesWifiEssai, TableQuiNEstPasUneListe) {
  const std::string jeton = ouvrirSession(banc, "c1", "jean");
  // This push carries no accounts, yet the session still works afterwards: the 400 below comes
  // from the table, not from the session check.
  banc.etat().majSnapshot(R"({"tables":{"bizarre":{"a":1}}})");
  json corps = upsert("o", "x");
  corps["table"] = "bizarre";
  const Reponse r = muter(jeton, corps);
  EXPECT_EQ(r.statut, 400);
  EXPECT_EQ(r.corps["erreur"], "Table du serveur illisible : modification refusée.");
  // The refused change must not turn the object into a list or add anything to it.
  banc.etat().avecDonnees([](DonneesWifi& d) { EXPECT_EQ(d.tables["bizarre"], (json{{"a", 1}})); });
}

}  // namespace
}  // namespace zobrix::test
