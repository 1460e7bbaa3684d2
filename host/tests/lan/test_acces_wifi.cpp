// Routes without a session: info, salt, join, log-in, log-out.
#include "banc_essai_wifi.hpp"
#include "lan/texte_wifi.hpp"

namespace zobrix::test {
namespace {

class AccesWifi : public ::testing::Test {
 protected:
  void SetUp() override { banc.demarrer(instantaneEssai()); }
  BancWifi banc;
};

TEST_F(AccesWifi, InfoSansAuthentification) {
  const Reponse r = banc.envoyer("GET", "/api/wifi/info");
  EXPECT_EQ(r.statut, 200);
  EXPECT_EQ(r.corps, (json{{"mode_principal", true},
                           {"app_nom", "ZOBRIX Vududer Edaravir Oza"},
                           {"app_version", "1.0.1"},
                           {"structure_nom", "Peintures Kaboré"},
                           {"revision", 1}}));
  banc.etat().majSnapshot(R"({"structure":{"nomOrganisme":12}})");
  EXPECT_EQ(banc.envoyer("GET", "/api/wifi/info").corps["structure_nom"], "Mon Entreprise");
}

TEST_F(AccesWifi, SelDuCompte) {
  const struct {
    std::string cible;
    int statut;
    json corps;
  } cas[] = {
      {"/api/wifi/salt?identifiant=%20Jean%20",
       200,
       {{"ok", true}, {"sel_hex", "sel-c1"}, {"a_mot_de_passe", true}, {"premier_acces", false}}},
      {"/api/wifi/salt?x=1&identifiant=+AWA&identifiant=jean",
       200,
       {{"ok", true}, {"sel_hex", "sel-c2"}, {"a_mot_de_passe", true}, {"premier_acces", true}}},
      {"/api/wifi/salt?identifiant=patron",
       200,
       {{"ok", true}, {"sel_hex", "sel-c0"}, {"a_mot_de_passe", false}, {"premier_acces", false}}},
      {"/api/wifi/salt?identifiant=ancien",
       403,
       {{"ok", false}, {"erreur", "Ce compte a été révoqué par le Propriétaire."}}},
      {"/api/wifi/salt?identifiant=personne",
       404,
       {{"ok", false}, {"erreur", "Identifiant collaborateur introuvable sur l'appareil maître."}}},
      {"/api/wifi/salt",
       404,
       {{"ok", false}, {"erreur", "Identifiant collaborateur introuvable sur l'appareil maître."}}},
  };
  for (const auto& c : cas) {
    const Reponse r = banc.envoyer("GET", c.cible);
    EXPECT_EQ(r.statut, c.statut) << c.cible;
    EXPECT_EQ(r.corps, c.corps) << c.cible;
  }
}

TEST_F(AccesWifi, RejoindreSelonLEtatDeLInvitation) {
  const auto invitation = [](std::string code, std::string statut, std::int64_t expire,
                             std::string collaborateur, std::string identifiant) {
    return json{{"code", code},
                {"statut", statut},
                {"expire_le_ms", expire},
                {"collaborateur_id", collaborateur},
                {"identifiant", identifiant}};
  };
  const std::int64_t plusTard = banc.maintenant + 60'000;
  const std::int64_t passe = banc.maintenant - 1;
  banc.etat().majSnapshot(jsonCompact(
      json{{"invitations", json::array({invitation("111111", "consommee", plusTard, "c2", "awa"),
                                        invitation("222222", "annulee", plusTard, "c2", "awa"),
                                        invitation("333333", "reservee", passe, "c2", "awa"),
                                        invitation("444444", "active", plusTard, "zz", "inconnu"),
                                        invitation("555555", "active", plusTard, "c4", "ancien"),
                                        invitation("666666", "active", 0, "zz", "AWA"),
                                        invitation("777777", "reservee", plusTard, "c1", "")})}}));
  const struct {
    std::string code;
    int statut;
    std::string erreur;
    std::string statut_apres;
  } cas[] = {
      {"000000", 404, "Code d'invitation introuvable sur l'appareil maître.", ""},
      {"111111", 400, "Cette invitation a déjà été utilisée.", "consommee"},
      {"222222", 400, "Cette invitation a été annulée.", "annulee"},
      {"333333", 400,
       "Cette invitation de 15 minutes a expiré. Demandez-en une nouvelle au propriétaire.",
       "expiree"},
      {"444444", 404, "Compte collaborateur associé introuvable.", "active"},
      {"555555", 403, "Ce compte collaborateur a été révoqué.", "active"},
      {" 666666 ", 200, "", "reservee"},  // no expiry, found by identifier
      {"777777", 200, "", "reservee"},    // redeemed again while reserved
  };
  for (const auto& c : cas) {
    const Reponse r = banc.post("/api/wifi/rejoindre", {{"code", c.code}, {"device_label", "x"}});
    EXPECT_EQ(r.statut, c.statut) << c.code;
    if (c.statut != 200) {
      EXPECT_EQ(r.corps, (json{{"ok", false}, {"erreur", c.erreur}})) << c.code;
    }
    if (c.statut_apres.empty()) continue;
    const std::string code = rognerTexte(c.code);
    const auto statut = banc.etat().avecDonnees([&](DonneesWifi& d) {
      for (const json& i : d.invitations) {
        if (i["code"] == code) return i["statut"].get<std::string>();
      }
      return std::string{};
    });
    EXPECT_EQ(statut, c.statut_apres) << c.code;
  }
  const Reponse r = banc.post("/api/wifi/rejoindre", {{"code", "666666"}});
  EXPECT_EQ(r.corps, (json{{"ok", true},
                           {"identifiant", "awa"},
                           {"nom_complet", "Nom c2"},
                           {"role", "operateur"},
                           {"premier_acces", true},
                           {"a_mot_de_passe", true},
                           {"sel_hex", "sel-c2"}}));
  // The principal learns of the changed statuses at its next pull.
  const json tirage = json::parse(banc.etat().tirerMutations());
  EXPECT_TRUE(tirage["invitations_maj"].is_array());
  EXPECT_TRUE(json::parse(banc.etat().tirerMutations())["invitations_maj"].is_null());
}

TEST_F(AccesWifi, ConnexionRefuseeDansLOrdre) {
  const struct {
    json corps;
    int statut;
    std::string erreur;
  } cas[] = {
      {{{"identifiant", "personne"}}, 401, "Identifiant introuvable sur l'appareil maître."},
      {identifiants("c4", "ancien"), 403,
       "Ce compte collaborateur a été révoqué par le Propriétaire."},
      {{{"identifiant", "jean"}, {"pin_hash_hex", "pin-c9"}}, 401, "Code PIN incorrect."},
      {{{"identifiant", "jean"}, {"pin_hash_hex", "pin-c1"}, {"mot_de_passe_hash_hex", "x"}},
       401,
       "Mot de passe incorrect."},
      {identifiants("c2", "awa"), 400,
       "Premier accès : vous devez définir votre nouveau mot de passe personnel (6+ caractères) et "
       "votre nouveau PIN à 6 chiffres."},
  };
  for (const auto& c : cas) {
    const Reponse r = banc.post("/api/wifi/login", c.corps);
    EXPECT_EQ(r.statut, c.statut) << c.corps;
    EXPECT_EQ(r.corps, (json{{"ok", false}, {"erreur", c.erreur}})) << c.corps;
  }
  // A body that is not JSON is an empty object: unknown identifier.
  EXPECT_EQ(banc.envoyer("POST", "/api/wifi/login", "{pas du json").statut, 401);
  EXPECT_TRUE(json::parse(banc.etat().statut())["sessions"].empty());
}

TEST_F(AccesWifi, ConnexionOuvreUneSession) {
  // The owner has no password: the PIN alone opens, whatever password is sent.
  json corps = {{"identifiant", "  PATRON "},
                {"pin_hash_hex", "pin-c0"},
                {"mot_de_passe_hash_hex", "n'importe"},
                {"device_label", std::string(100, 'x')}};
  const Reponse r = banc.post("/api/wifi/login", corps);
  ASSERT_EQ(r.statut, 200) << r.brut;
  const std::string jeton = r.corps["token"];
  EXPECT_EQ(jeton.size(), 64u);
  EXPECT_EQ(jeton.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(r.corps["compte"]["id"], "c0");
  EXPECT_FALSE(r.corps["compte"].contains("pin_hash_hex"));
  EXPECT_FALSE(r.corps["compte"].contains("sel_hex"));
  EXPECT_FALSE(r.corps["compte"].contains("mot_de_passe_hash_hex"));
  EXPECT_EQ(r.corps["structure"], (json{{"nomOrganisme", "Peintures Kaboré"}}));
  EXPECT_EQ(r.corps["revision"], 1);

  const json sessions = json::parse(banc.etat().statut())["sessions"];
  ASSERT_EQ(sessions.size(), 1u);
  EXPECT_EQ(sessions[0], (json{{"token", jeton},
                               {"compte_id", "c0"},
                               {"identifiant", "Patron"},
                               {"nom_complet", "Nom c0"},
                               {"role", "proprietaire"},
                               {"device_label", std::string(80, 'x')},
                               {"cree_le_ms", banc.maintenant.load()},
                               {"derniere_activite_ms", banc.maintenant.load()},
                               {"expire_le_ms", banc.maintenant.load() + 86'400'000},
                               {"revoquee", false}}));
  // Two log-ins never share a token; no label gives the default one.
  const Reponse autre = banc.post("/api/wifi/login", identifiants("c1", "jean"));
  EXPECT_NE(autre.corps["token"], jeton);
  EXPECT_EQ(json::parse(banc.etat().statut())["sessions"][1]["device_label"],
            "Appareil collaborateur");
}

TEST_F(AccesWifi, PremierAccesEtConsommationDeLInvitation) {
  json corps = identifiants("c2", "awa");
  corps["nouveau_sel_hex"] = "nouveau-sel";
  corps["nouveau_pin_hash_hex"] = "nouveau-pin";
  corps["nouveau_mdp_hash_hex"] = "nouveau-mdp";
  corps["code_invite"] = "123456";
  const Reponse r = banc.post("/api/wifi/login", corps);
  ASSERT_EQ(r.statut, 200) << r.brut;
  EXPECT_EQ(r.corps["compte"]["premier_acces"], false);

  const json tirage = json::parse(banc.etat().tirerMutations());
  const json& awa = tirage["comptes_maj"][2];
  EXPECT_EQ(awa["sel_hex"], "nouveau-sel");
  EXPECT_EQ(awa["pin_hash_hex"], "nouveau-pin");
  EXPECT_EQ(awa["mot_de_passe_hash_hex"], "nouveau-mdp");
  EXPECT_EQ(awa["premier_acces"], false);
  EXPECT_EQ(tirage["invitations_maj"][0]["statut"], "consommee");

  // The old fingerprints no longer open; the new ones do.
  EXPECT_EQ(banc.post("/api/wifi/login", identifiants("c2", "awa")).statut, 401);
  EXPECT_EQ(banc.post("/api/wifi/login", {{"identifiant", "awa"},
                                          {"pin_hash_hex", "nouveau-pin"},
                                          {"mot_de_passe_hash_hex", "nouveau-mdp"}})
                .statut,
            200);
}

TEST_F(AccesWifi, DeconnexionToujoursAcceptee) {
  const std::string jeton = ouvrirSession(banc, "c1", "jean");
  for (const std::string& j : {jeton, std::string("inconnu"), std::string()}) {
    const Reponse r = banc.envoyer("POST", "/api/wifi/logout", "", j);
    EXPECT_EQ(r.statut, 200);
    EXPECT_EQ(r.corps, (json{{"ok", true}}));
  }
  EXPECT_EQ(banc.envoyer("GET", "/api/wifi/snapshot", "", jeton).corps["erreur"],
            "Session révoquée par le Propriétaire.");
}

}  // namespace
}  // namespace zobrix::test
