// Incremental snapshot: per-record revisions, the principal's partial push, `?depuis=<n>`.
#include <gtest/gtest.h>

#include "banc_essai_wifi.hpp"
#include "lan/instantane_partiel.hpp"
#include "lan/instantane_wifi.hpp"

namespace zobrix {
namespace {

json fiche(const std::string& id, const std::string& valeur) {
  return json{{"id", id}, {"valeur", valeur}};
}
json designation(const std::string& table, const std::string& id) {
  return json{{"table", table}, {"id", id}};
}
json tombstone(const std::string& table, const std::string& id, const std::string& quand) {
  return json{{"table", table}, {"id", id}, {"deleted_at", quand}};
}

// The changes since `depuis` with `supprimes` in a stable order (the server's order is free).
json depuis(const DonneesWifi& d, std::uint64_t n) {
  auto changements = changementsDepuis(d, n);
  if (!changements) return nullptr;
  auto& supprimes = (*changements)["supprimes"].get_ref<json::array_t&>();
  std::sort(supprimes.begin(), supprimes.end());
  return *changements;
}

TEST(InstantanePartiel, RemplaceRetireEtNeMarqueQueCeQuiChange) {
  DonneesWifi d;
  appliquerInstantane(d, json{{"structure", {{"nom", "A"}}},
                              {"comptes", json::array({json{{"id", "c1"}}})},
                              {"tables",
                               {{"t", json::array({fiche("r1", "a"), fiche("r2", "b"),
                                                   fiche("r3", "c"), fiche("z", "d")})},
                                {"u", json::array({fiche("x1", "e")})}}},
                              {"tombstones", json::array({tombstone("t", "z", "hier")})}});
  ASSERT_EQ(d.revision, 1u);
  EXPECT_EQ(d.revisions.base_partielle, 1u);
  EXPECT_EQ(depuis(d, 1), nullptr);  // the current revision: nothing to send as a delta

  // A change accepted from a device and not pulled yet outranks the principal's older copy.
  d.mutations =
      json::array({json{{"type", "upsert"}, {"table", "u"}, {"record", fiche("x1", "téléphone")}}});
  appliquerInstantane(d, json{{"tables", {{"t", d.tables["t"]}, {"u", d.tables["u"]}}}});
  d.corps_instantane = std::make_shared<CorpsInstantane>(d.tables, d.tombstones);

  appliquerInstantanePartiel(
      d, json{{"tables",
               {{"t", json::array({fiche("r1", "a"), fiche("r2", "B"), fiche("r4", "neuf"),
                                   fiche("z", "recréé")})},
                {"u", json::array({fiche("x1", "principal")})}}},
              {"supprimes", json::array({designation("t", "r3"), designation("t", "absent"),
                                         designation("v", "x")})},
              {"tombstones", json::array({tombstone("t", "r3", "maintenant")})},
              {"structure", {{"nom", "B"}}}});
  EXPECT_EQ(d.revision, 3u);
  EXPECT_EQ(d.tables["t"], json::array({fiche("r1", "a"), fiche("r2", "B"), fiche("z", "recréé"),
                                        fiche("r4", "neuf")}));
  EXPECT_EQ(d.tables["u"], json::array({fiche("x1", "téléphone")}));
  EXPECT_FALSE(d.tables.contains("v"));
  EXPECT_EQ(d.structure, (json{{"nom", "B"}}));
  EXPECT_EQ(d.comptes, json::array({json{{"id", "c1"}}}));  // not sent: kept
  // The record written again drops its deletion record, as the principal's store does.
  EXPECT_EQ(d.tombstones, json::array({tombstone("t", "r3", "maintenant")}));
  EXPECT_EQ(d.corps_instantane, nullptr);  // the prepared full answer is of the old revision

  EXPECT_EQ(d.revisions.revisionDe("t", "r1"), 1u);
  EXPECT_EQ(d.revisions.revisionDe("u", "x1"), 2u);  // the device's version is still held
  EXPECT_EQ(
      depuis(d, 2),
      (json{{"tables",
             {{"t", json::array({fiche("r2", "B"), fiche("z", "recréé"), fiche("r4", "neuf")})}}},
            {"supprimes", json::array({designation("t", "r3")})},
            {"tombstones", json::array({tombstone("t", "r3", "maintenant")})}}));
  EXPECT_EQ(depuis(d, 1)["tables"]["u"], json::array({fiche("x1", "téléphone")}));
  EXPECT_EQ(depuis(d, 0), nullptr);  // before this process's first snapshot
  EXPECT_EQ(depuis(d, 4), nullptr);  // after the current revision (another process's)

  // The same content again moves the revision but marks nothing.
  appliquerInstantanePartiel(
      d, json{{"tables", {{"t", json::array({fiche("r1", "a")})}}}, {"tombstones", d.tombstones}});
  EXPECT_EQ(depuis(d, 3), (json{{"tables", json::object()},
                                {"supprimes", json::array()},
                                {"tombstones", json::array()}}));
}

TEST(InstantanePartiel, PousseeCompleteGardeLesRevisionsDesFichesInchangees) {
  DonneesWifi d;
  appliquerInstantane(d, json{{"tables",
                               {{"t", json::array({fiche("r1", "a"), fiche("r2", "b")})},
                                {"w", json::array({fiche("w1", "f")})}}},
                              {"tombstones", json::array({tombstone("t", "y", "1")})}});
  appliquerInstantane(
      d, json{{"tables",
               {{"t", json::array({fiche("r1", "a"), fiche("r2", "B"), fiche("r3", "c")})},
                {"w", json::array({fiche("w1", "f")})}}},
              {"tombstones", json::array({tombstone("t", "y", "1"), tombstone("t", "q", "2")})}});
  EXPECT_EQ(d.revisions.revisionDe("t", "r1"), 1u);
  EXPECT_EQ(depuis(d, 1),
            (json{{"tables", {{"t", json::array({fiche("r2", "B"), fiche("r3", "c")})}}},
                  {"supprimes", json::array()},
                  {"tombstones", json::array({tombstone("t", "q", "2")})}}));

  // Records no longer sent, and a table no longer sent at all, left.
  appliquerInstantane(d, json{{"tables", {{"t", json::array({fiche("r1", "a")})}}}});
  EXPECT_EQ(depuis(d, 2),
            (json{{"tables", json::object()},
                  {"supprimes", json::array({designation("t", "r2"), designation("t", "r3"),
                                             designation("w", "w1")})},
                  {"tombstones", json::array()}}));
  // Back again: no longer among the departures.
  appliquerInstantane(d,
                      json{{"tables", {{"t", json::array({fiche("r1", "a"), fiche("r2", "B")})}}}});
  EXPECT_EQ(depuis(d, 2)["tables"], (json{{"t", json::array({fiche("r2", "B")})}}));
  EXPECT_EQ(depuis(d, 2)["supprimes"],
            json::array({designation("t", "r3"), designation("w", "w1")}));
}

TEST(InstantanePartiel, TropDeChangementsDonnentLaReponseComplete) {
  DonneesWifi d;
  json avant = json::array();
  json apres = json::array();
  for (int i = 0; i < 4100; ++i) {
    avant.push_back(fiche(std::to_string(i), "a"));
    apres.push_back(fiche(std::to_string(i), i < 2100 ? "b" : "a"));
  }
  appliquerInstantane(d, json{{"tables", {{"t", avant}}}});
  appliquerInstantane(d, json{{"tables", {{"t", apres}}}});
  EXPECT_EQ(depuis(d, 1), nullptr);  // 2 100 of 4 100 changed
  appliquerInstantanePartiel(d, json{{"tables", {{"t", json::array({fiche("0", "c")})}}}});
  EXPECT_EQ(depuis(d, 2)["tables"]["t"], json::array({fiche("0", "c")}));
}

}  // namespace

namespace test {
namespace {

TEST(InstantanePartielServeur, ErreursSansRienChanger) {
  BancWifi banc;
  EXPECT_EQ(banc.etat().majPartielleSnapshot("{}").erreur,
            "Instantané absent : envoi complet nécessaire.");
  banc.demarrer(instantaneEssai());
  const auto photo = [&] {
    return banc.etat().avecDonnees([](DonneesWifi& d) {
      return json{{"tables", d.tables},       {"tombstones", d.tombstones},
                  {"structure", d.structure}, {"comptes", d.comptes},
                  {"revision", d.revision},   {"invitations", d.invitations}};
    });
  };
  const json avant = photo();
  const json bonneFiche = json{{"id", "r1"}, {"nom_client", "changé"}};
  const struct {
    std::string texte;
    std::string raison;  // after "Snapshot JSON invalide : "; empty: the parser's own
  } cas[] = {
      {"{\"tables\":", ""},
      {"[]", "un objet est attendu."},
      {R"({"tables":[]})", "« tables » doit être un objet."},
      {R"({"tables":{"t":{}}})", "la table « t » doit être une liste."},
      // One good record before the bad one: the whole push is refused.
      {jsonCompact(
           json{{"tables", {{"chantiers_peinture", json::array({bonneFiche, json{{"id", 3}}})}}}}),
       "un enregistrement de la table « chantiers_peinture » n'a pas d'id."},
      {R"({"tables":{"t":[{"id":""}]}})", "un enregistrement de la table « t » n'a pas d'id."},
      {R"({"supprimes":{}})", "« supprimes » doit être une liste."},
      {R"({"supprimes":[{"table":"t"}]})",
       "« supprimes » : chaque entrée doit porter une table et un id."},
      {R"({"tombstones":[{"table":"t","id":1}]})",
       "« tombstones » : chaque entrée doit porter une table et un id."},
      {R"({"structure":[],"tables":{"chantiers_peinture":[{"id":"r1"}]}})",
       "« structure » doit être un objet."},
      {R"({"comptes":{}})", "« comptes » doit être une liste."},
      {R"({"invitations":"x"})", "« invitations » doit être une liste."},
  };
  for (const auto& c : cas) {
    const Resultat r = banc.etat().majPartielleSnapshot(c.texte);
    EXPECT_FALSE(r.ok) << c.texte;
    EXPECT_EQ(r.erreur.rfind("Snapshot JSON invalide : ", 0), 0u) << r.erreur;
    if (!c.raison.empty()) {
      EXPECT_EQ(r.erreur, "Snapshot JSON invalide : " + c.raison);
    }
  }
  EXPECT_EQ(photo(), avant);

  const Resultat bon = banc.etat().majPartielleSnapshot(jsonCompact(json{
      {"tables", {{"chantiers_peinture", json::array({bonneFiche})}}}, {"supprimes", nullptr}}));
  EXPECT_EQ(bon.texte, R"({"ok":true,"revision":2})");
}

TEST(InstantanePartielServeur, ReponsesDepuisUneRevision) {
  BancWifi banc;
  banc.demarrer(instantaneEssai());
  const std::string jeton = ouvrirSession(banc, "c1", "jean");
  const auto instantane = [&](const std::string& requete) {
    return banc.envoyer("GET", "/api/wifi/snapshot" + requete, "", jeton);
  };
  // A session this process never sent a full snapshot gets everything, even for the current
  // revision (as after a host restart, when the number it holds may be another process's); then
  // that revision is known.
  EXPECT_EQ(instantane("?depuis=1").corps["tables"]["chantiers_peinture"].size(), 1u);
  EXPECT_EQ(instantane("?depuis=1").corps,
            (json{{"ok", true}, {"inchange", true}, {"revision", 1}}));
  const std::string lea = ouvrirSession(banc, "c3", "lea");

  const json r1 = {{"id", "r1"}, {"version_enregistrement", 6}, {"nom_client", "Sawadogo"}};
  const json r2 = {{"id", "r2"}, {"version_enregistrement", 1}, {"nom_client", "Traoré"}};
  ASSERT_TRUE(banc.etat()
                  .majPartielleSnapshot(jsonCompact(
                      json{{"tables", {{"chantiers_peinture", json::array({r1, r2})}}},
                           {"structure", {{"nomOrganisme", "Peintures Kaboré et fils"}}}}))
                  .ok);
  const json compte = banc.etat().avecDonnees(
      [](DonneesWifi& d) { return comptePublic(*trouverCompteParId(d, "c1")); });
  EXPECT_EQ(instantane("?depuis=1").corps,
            (json{{"ok", true},
                  {"partiel", true},
                  {"revision", 2},
                  {"structure", {{"nomOrganisme", "Peintures Kaboré et fils"}}},
                  {"compte", compte},
                  {"tables", {{"chantiers_peinture", json::array({r1, r2})}}},
                  {"supprimes", json::array()},
                  {"tombstones", json::array()}}));

  const Reponse pourLAutre = banc.envoyer("GET", "/api/wifi/snapshot?depuis=1", "", lea);
  EXPECT_FALSE(pourLAutre.corps.contains("partiel"));
  EXPECT_EQ(pourLAutre.corps["tables"]["chantiers_peinture"], json::array({r1, r2}));
  EXPECT_EQ(banc.envoyer("GET", "/api/wifi/snapshot?depuis=2", "", lea).corps["inchange"], true);

  // The full answer holds the pushed records (its prepared form was of the old revision).
  const Reponse complet = instantane("");
  EXPECT_EQ(complet.corps["revision"], 2);
  EXPECT_EQ(complet.corps["tables"]["chantiers_peinture"], json::array({r1, r2}));
  EXPECT_EQ(complet.corps["structure"]["nomOrganisme"], "Peintures Kaboré et fils");
  // Anything but a revision of this process below the current one: that same full answer.
  for (const char* autre : {"?depuis=0", "?depuis=3", "?depuis=x", "?depuis=", "?depuis=-1",
                            "?depuis=99999999999999999999"}) {
    EXPECT_EQ(instantane(autre).corps, complet.corps) << autre;
  }

  // A device's accepted delete: a departure and a deletion record for the others.
  const Reponse suppression = banc.post(
      "/api/wifi/mutate",
      json{{"op_uuid", "d1"}, {"type", "delete"}, {"table", "chantiers_peinture"}, {"id", "r2"}},
      jeton);
  ASSERT_EQ(suppression.statut, 200) << suppression.brut;
  const json delta = instantane("?depuis=2").corps;
  EXPECT_EQ(delta["revision"], 3);
  EXPECT_EQ(delta["tables"], json::object());
  EXPECT_EQ(delta["supprimes"], json::array({json{{"table", "chantiers_peinture"}, {"id", "r2"}}}));
  ASSERT_EQ(delta["tombstones"].size(), 1u);
  EXPECT_EQ(delta["tombstones"][0]["id"], "r2");
  // `revision=` keeps its meaning: the current one is unchanged, any other gets everything.
  EXPECT_EQ(instantane("?revision=3").corps["inchange"], true);
  EXPECT_EQ(instantane("?revision=2").corps["tables"]["chantiers_peinture"], json::array({r1}));
}

}  // namespace
}  // namespace test
}  // namespace zobrix
