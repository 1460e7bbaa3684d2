// Log-in throttling: consecutive failures of one identifier block it for a doubling delay.
#include "banc_essai_wifi.hpp"

namespace zobrix::test {
namespace {

TEST(LimitationConnexion, DureeSelonLeNombreDEchecs) {
  const struct {
    int echecs;
    std::int64_t duree;
  } cas[] = {{0, 0},       {4, 0},          {5, 60'000},     {6, 120'000},
             {7, 240'000}, {10, 1'920'000}, {11, 3'600'000}, {40, 3'600'000}};
  for (const auto& c : cas) EXPECT_EQ(dureeBlocageMs(c.echecs), c.duree) << c.echecs;
  EXPECT_EQ(messageBlocage(1),
            "Trop de tentatives de connexion pour cet identifiant. Réessayez "
            "dans 1 minute.");
  EXPECT_EQ(messageBlocage(60'001),
            "Trop de tentatives de connexion pour cet identifiant. "
            "Réessayez dans 2 minutes.");
}

TEST(LimitationConnexion, BlocageParIdentifiantLeveParUnSucces) {
  BancWifi banc;
  banc.demarrer(instantaneEssai());
  const json mauvais = {{"identifiant", "jean"}, {"pin_hash_hex", "faux"}};
  const auto tenter = [&](const json& corps) { return banc.post("/api/wifi/login", corps); };

  for (int i = 0; i < 5; ++i) ASSERT_EQ(tenter(mauvais).corps["erreur"], "Code PIN incorrect.");
  // Blocked, even with the right credentials; other identifiers are not.
  Reponse r = tenter(identifiants("c1", "JEAN"));
  EXPECT_EQ(r.statut, 401);
  EXPECT_EQ(r.corps["erreur"],
            "Trop de tentatives de connexion pour cet identifiant. Réessayez dans 1 minute.");
  EXPECT_EQ(tenter(identifiants("c3", "lea")).statut, 200);

  banc.maintenant += 60'000;
  EXPECT_EQ(tenter(mauvais).corps["erreur"], "Code PIN incorrect.");  // 6th failure: 2 minutes
  EXPECT_EQ(tenter(identifiants("c1", "jean")).corps["erreur"],
            "Trop de tentatives de connexion pour cet identifiant. Réessayez dans 2 minutes.");
  banc.maintenant += 120'000;
  EXPECT_EQ(tenter(identifiants("c1", "jean")).statut, 200);

  // The success reset the count: four failures do not block.
  for (int i = 0; i < 4; ++i) tenter(mauvais);
  EXPECT_EQ(tenter(identifiants("c1", "jean")).statut, 200);

  // A wrong password counts too.
  json mdp = identifiants("c1", "jean");
  mdp["mot_de_passe_hash_hex"] = "faux";
  for (int i = 0; i < 5; ++i) ASSERT_EQ(tenter(mdp).corps["erreur"], "Mot de passe incorrect.");
  EXPECT_EQ(tenter(identifiants("c1", "jean")).statut, 401);
}

}  // namespace
}  // namespace zobrix::test
