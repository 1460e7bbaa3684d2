// Guess throttling: log-in per identifier and per address, join per address and for everyone,
// wrong codes counted against the live invitations.
#include "banc_essai_wifi.hpp"

namespace zobrix::test {
namespace {

TEST(LimitationTentatives, DureeOubliEtPlafond) {
  const struct {
    int echecs;
    std::int64_t duree;
  } cas[] = {{0, 0},       {4, 0},          {5, 60'000},     {6, 120'000},
             {7, 240'000}, {10, 1'920'000}, {11, 3'600'000}, {40, 3'600'000}};
  for (const auto& c : cas) {
    EXPECT_EQ(dureeBlocageMs(kLimiteConnexionIdentifiant, c.echecs), c.duree) << c.echecs;
  }
  EXPECT_EQ(messageBlocage(1), "Trop de tentatives infructueuses. Réessayez dans 1 seconde.");
  EXPECT_EQ(messageBlocage(60'001),
            "Trop de tentatives infructueuses. Réessayez dans 61 secondes.");

  const ReglesLimitation regles{2, 1'000, 4'000, 10'000};
  LimitationTentatives limite(regles, 3);
  limite.noterEchec("a", 0);
  EXPECT_EQ(limite.attenteRestanteMs("a", 0), 0);
  limite.noterEchec("a", 0);
  EXPECT_EQ(limite.attenteRestanteMs("a", 0), 1'000);
  EXPECT_EQ(limite.attenteRestanteMs("b", 0), 0);
  // Waiting the block out does not give the free failures back…
  limite.noterEchec("a", 1'000);
  EXPECT_EQ(limite.attenteRestanteMs("a", 1'000), 2'000);
  // …only a quiet time after the block ends does.
  limite.noterEchec("a", 3'000 + 10'001);
  EXPECT_EQ(limite.attenteRestanteMs("a", 13'001), 0);
  // Forgotten entries are pruned; at the cap the least recently active one makes room.
  limite.noterEchec("b", 13'001);
  limite.noterEchec("c", 13'002);
  limite.noterEchec("d", 13'003);
  EXPECT_EQ(limite.taille(), 3u);
  limite.elaguer(30'000);
  EXPECT_EQ(limite.taille(), 0u);
}

TEST(LimitationConnexion, BlocageParIdentifiantLeveParUnSucces) {
  BancWifi banc;
  banc.demarrer(instantaneEssai());
  const auto mauvais = [&] { return corpsConnexion(banc, "jean", empreinte("faux"), ""); };
  const auto tenter = [&](const json& corps) { return banc.post("/api/wifi/login", corps); };

  for (int i = 0; i < 5; ++i) ASSERT_EQ(tenter(mauvais()).corps["erreur"], "Code PIN incorrect.");
  // Blocked, even with the right proofs; other identifiers are not.
  Reponse r = tenter(identifiants(banc, "c1", "JEAN"));
  EXPECT_EQ(r.statut, 429);
  EXPECT_EQ(r.corps, (json{{"ok", false},
                           {"erreur",
                            "Trop de tentatives infructueuses. Réessayez dans 60 "
                            "secondes."}}));
  EXPECT_EQ(tenter(identifiants(banc, "c3", "lea")).statut, 200);

  banc.maintenant += 60'000;
  EXPECT_EQ(tenter(mauvais()).corps["erreur"], "Code PIN incorrect.");  // 6th failure: 2 minutes
  EXPECT_EQ(tenter(identifiants(banc, "c1", "jean")).corps["erreur"],
            "Trop de tentatives infructueuses. Réessayez dans 120 secondes.");
  banc.maintenant += 120'000;
  EXPECT_EQ(tenter(identifiants(banc, "c1", "jean")).statut, 200);

  // The success reset the count: four failures do not block.
  for (int i = 0; i < 4; ++i) tenter(mauvais());
  EXPECT_EQ(tenter(identifiants(banc, "c1", "jean")).statut, 200);
}

// Requests handed to the router directly, as if from `adresse`.
Reponse depuis(BancWifi& banc, const std::string& adresse, const std::string& chemin,
               const json& corps) {
  RequeteHttp requete;
  requete.methode = "POST";
  requete.chemin = chemin;
  requete.corps = jsonCompact(corps);
  requete.adresse_client = adresse;
  const ReponseHttp reponse = banc.etat().traiterRequete(requete);
  return {reponse.statut, json::parse(reponse.corps, nullptr, false), reponse.corps};
}

// "10.1.x.y", a different address for each n.
std::string adresseNumero(int n) {
  std::string adresse = "10.1.";
  adresse += std::to_string(n / 250);
  adresse += '.';
  adresse += std::to_string(n % 250);
  return adresse;
}

TEST(LimitationConnexion, ParAdresseQuelQueSoitLIdentifiant) {
  BancWifi banc;
  banc.demarrer(instantaneEssai());
  // Ten unknown identifiers from one device, each with a valid challenge.
  for (int i = 0; i < 10; ++i) {
    std::string nom = "inconnu";
    nom += std::to_string(i);
    const Reponse r = depuis(banc, "10.0.0.5", "/api/wifi/login",
                             corpsConnexion(banc, nom, empreinte("x"), empreinte("y")));
    ASSERT_EQ(r.statut, 401) << r.brut;
  }
  EXPECT_EQ(depuis(banc, "10.0.0.5", "/api/wifi/login", identifiants(banc, "c1", "jean")).statut,
            429);
  EXPECT_EQ(depuis(banc, "10.0.0.6", "/api/wifi/login", identifiants(banc, "c1", "jean")).statut,
            200);
}

TEST(LimitationRejoindre, ParAdresseEtPourTous) {
  BancWifi banc;
  banc.demarrer(instantaneEssai());
  const auto rejoindre = [&](const std::string& adresse, const std::string& code) {
    return depuis(banc, adresse, "/api/wifi/rejoindre", {{"code", code}});
  };
  for (int i = 0; i < 9; ++i) ASSERT_EQ(rejoindre("10.0.0.1", std::to_string(i)).statut, 404);
  ASSERT_EQ(rejoindre("10.0.0.2", "111111").statut, 404);  // the tenth failure, another device
  // Everyone waits a second; the first device five.
  Reponse r = rejoindre("10.0.0.3", "123456");
  EXPECT_EQ(r.statut, 429);
  EXPECT_EQ(r.corps["erreur"], "Trop de tentatives infructueuses. Réessayez dans 1 seconde.");
  banc.maintenant += 1'000;
  ASSERT_EQ(rejoindre("10.0.0.1", "999999").statut, 404);  // its tenth: 5 s of its own
  ASSERT_EQ(rejoindre("10.0.0.1", "999998").statut, 429);
  banc.maintenant += 2'000;
  EXPECT_EQ(rejoindre("10.0.0.1", "123456").statut, 429);  // still 3 s of its own
  EXPECT_EQ(rejoindre("10.0.0.3", "123456").statut, 200);
}

TEST(LimitationRejoindre, LesMauvaisCodesUsentLesInvitationsVivantes) {
  BancWifi banc;
  json instantane = instantaneEssai();
  instantane["invitations"][0]["expire_le_ms"] = 0;  // only the wrong codes can end it
  banc.demarrer(instantane);
  for (int i = 0; i < kEchecsMaxParInvitation; ++i) {
    banc.maintenant += 61'000;  // past every block
    const Reponse r = depuis(banc, adresseNumero(i), "/api/wifi/rejoindre",
                             {{"code", std::to_string(654320 + i % 10)}});
    ASSERT_EQ(r.statut, 404) << i << r.brut;
  }
  banc.maintenant += 61'000;
  const Reponse r = banc.post("/api/wifi/rejoindre", {{"code", "123456"}});
  EXPECT_EQ(r.statut, 400);
  EXPECT_EQ(r.corps["erreur"],
            "Cette invitation de 15 minutes a expiré. Demandez-en une nouvelle au propriétaire.");
  EXPECT_EQ(banc.tirerEtAcquitter()["invitations_maj"][0]["statut"], "expiree");
}

// An attacker with as many addresses as it likes, trying a code whenever the server lets it:
// how many codes does it get to test during one invitation's 15 minutes?
TEST(LimitationRejoindre, ForceBruteBorneeSurLaDureeDUneInvitation) {
  BancWifi banc;
  json instantane = instantaneEssai();
  instantane["invitations"][0]["expire_le_ms"] = 0;  // lives as long as the attack
  banc.demarrer(instantane);
  const std::int64_t debut = banc.maintenant;
  int testes = 0;
  int adresse = 0;
  while (banc.maintenant - debut < 15 * 60'000) {
    const Reponse r = depuis(banc, adresseNumero(adresse), "/api/wifi/rejoindre",
                             {{"code", std::to_string(900000 + testes)}});
    if (r.statut == 404) {
      ++testes;
      ++adresse;  // a fresh address after each failure
    } else {
      ASSERT_EQ(r.statut, 429) << r.brut;
      banc.maintenant += 1'000;
    }
  }
  std::printf("[ force brute ] %d codes testés en 15 minutes (sur 1 000 000)\n", testes);
  EXPECT_LE(testes, 40);
  // The invitation did not survive them.
  banc.maintenant += 61'000;
  EXPECT_EQ(banc.post("/api/wifi/rejoindre", {{"code", "123456"}}).statut, 400);
}

}  // namespace
}  // namespace zobrix::test
