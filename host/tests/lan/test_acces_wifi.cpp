// Routes without a session: info, salt, join, log-in, log-out.
#include <functional>

#include "banc_essai_wifi.hpp"
#include "lan/texte_wifi.hpp"

namespace zobrix::test {
namespace {

// Gives each test its own server, temporary folder and clock. The clock moves only when a test
// changes banc.maintenant, which is why expiry times can be compared to the millisecond.
class AccesWifi : public ::testing::Test {
 protected:
  // Starting also sets banc.port, which each request uses, and pushes the fixture snapshot as
  // revision 1.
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
  // A partial snapshot is accepted, and a name that is not a string falls back to the default
  // instead of making the route fail.
  banc.etat().majSnapshot(R"({"structure":{"nomOrganisme":12}})");
  EXPECT_EQ(banc.envoyer("GET", "/api/wifi/info").corps["structure_nom"], "Mon Entreprise");
}

// The type is tested first because get<std::string>() throws on any other JSON type. Upper-case
// digits are refused.
bool estHexa(const json& valeur, std::size_t longueur) {
  return valeur.is_string() && valeur.get<std::string>().size() == longueur &&
         valeur.get<std::string>().find_first_not_of("0123456789abcdef") == std::string::npos;
}

// The identifier is trimmed and compared without regard to case, with "+" read as a space; when
// the parameter is repeated, the first one counts ("+AWA" wins over "jean"). A revoked account
// gets neither salt nor challenge.
TEST_F(AccesWifi, SelDuCompteEtDefi) {
  const struct {
    std::string cible;
    int statut;
    json corps;  // without the challenge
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
  };
  std::vector<std::string> defis;
  for (const auto& c : cas) {
    Reponse r = banc.envoyer("GET", c.cible);
    EXPECT_EQ(r.statut, c.statut) << c.cible;
    if (r.statut == 200) {
      EXPECT_TRUE(estHexa(r.corps["defi"], 64)) << r.brut;
      // The challenge differs at each call, so it is checked for its shape, kept aside and removed
      // before the exact comparison of the body.
      defis.push_back(r.corps["defi"]);
      r.corps.erase("defi");
    }
    EXPECT_EQ(r.corps, c.corps) << c.cible;
  }
  EXPECT_NE(defis[0], defis[1]);
}

// An unknown identifier gets the same kind of answer as an account with a password. The salt must
// stay the same from call to call: a changing one would show that the account does not exist.
TEST_F(AccesWifi, IdentifiantInconnuRecoitUnSelFictifStable) {
  const auto sel = [&](const std::string& identifiant) {
    Reponse r = banc.envoyer("GET", "/api/wifi/salt?identifiant=" + identifiant);
    EXPECT_EQ(r.statut, 200) << r.brut;
    EXPECT_TRUE(estHexa(r.corps["defi"], 64));
    EXPECT_EQ(r.corps["a_mot_de_passe"], true);
    EXPECT_EQ(r.corps["premier_acces"], false);
    EXPECT_TRUE(estHexa(r.corps["sel_hex"], 32)) << r.brut;
    return r.corps["sel_hex"].get<std::string>();
  };
  const std::string personne = sel("personne");
  EXPECT_EQ(sel("+Personne"), personne);  // same identifier once trimmed and lower-cased
  EXPECT_NE(sel("quelquun"), personne);
  // An empty identifier is answered like any unknown one, not with an error.
  EXPECT_TRUE(estHexa(json(sel("")), 32));
  // Still the same after a restart of the host: the secret is in the state file.
  banc.redemarrerProcessus();
  // The new server has to be started again: it listens on a new port, which demarrer stores in the
  // bench.
  banc.demarrer(instantaneEssai());
  EXPECT_EQ(sel("personne"), personne);
  // "Introuvable" comes at log-in only.
  const Reponse r = banc.post("/api/wifi/login",
                              corpsConnexion(banc, "personne", empreinte("x"), empreinte("y")));
  // corpsConnexion asked for a challenge under this same name, so the refusal comes from the
  // account lookup and not from the challenge.
  EXPECT_EQ(r.statut, 401);
  EXPECT_EQ(r.corps["erreur"], "Identifiant introuvable sur l'appareil maître.");
}

// Walks through each invitation status, then uses the challenge returned by a successful join to
// log in, and checks that the principal is told of the changes.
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
  // One millisecond in the past is enough to count as expired.
  const std::int64_t passe = banc.maintenant - 1;
  // Only the invitations are replaced. The accounts pushed by SetUp stay, since a key absent from
  // a snapshot leaves the earlier data in place; the cases below rely on c1, c2 and c4.
  banc.etat().majSnapshot(jsonCompact(json{
      {"invitations", json::array({invitation("111111", "consommee", plusTard, "c2", "awa"),
                                   invitation("222222", "annulee", plusTard, "c2", "awa"),
                                   invitation("333333", "reservee", passe, "c2", "awa"),
                                   invitation("444444", "active", plusTard, "zz", "inconnu"),
                                   invitation("555555", "active", plusTard, "c4", "ancien"),
                                   invitation("666666", "active", 0, "zz", "AWA"),
                                   invitation("777777", "reservee", plusTard, "c1", ""),
                                   invitation("888888", "expiree", plusTard, "c2", "awa")})}}));
  const struct {
    std::string code;
    int statut;
    std::string erreur;
    // Status the invitation must have after the attempt; empty when there is no invitation to look
    // up. A successful join moves "active" to "reservee", an expired one becomes "expiree" on the
    // attempt, and a refusal over the account leaves "active" untouched.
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
      {"888888", 400,  // expired before its time (too many wrong codes): final all the same
       "Cette invitation de 15 minutes a expiré. Demandez-en une nouvelle au propriétaire.",
       "expiree"},
  };
  for (const auto& c : cas) {
    const Reponse r = banc.post("/api/wifi/rejoindre", {{"code", c.code}, {"device_label", "x"}});
    EXPECT_EQ(r.statut, c.statut) << c.code;
    if (c.statut != 200) {
      EXPECT_EQ(r.corps, (json{{"ok", false}, {"erreur", c.erreur}})) << c.code;
    }
    if (c.statut_apres.empty()) continue;
    // The route accepts spaces around the code, but the stored code has none, so " 666666 " is
    // trimmed before the search.
    const std::string code = rognerTexte(c.code);
    const auto statut = banc.etat().avecDonnees([&](DonneesWifi& d) {
      for (const json& i : d.invitations) {
        if (i["code"] == code) return i["statut"].get<std::string>();
      }
      // Must be a std::string like the other return, or the lambda's return type could not be
      // deduced. An invitation that is not found then fails the comparison below.
      return std::string{};
    });
    EXPECT_EQ(statut, c.statut_apres) << c.code;
  }
  // The code was already redeemed in the table; a reserved invitation can be redeemed again and
  // brings a new challenge. Its collaborator "zz" does not exist, so the account is found through
  // the identifier "AWA".
  Reponse r = banc.post("/api/wifi/rejoindre", {{"code", "666666"}});
  // The challenge it carries opens a log-in of that account.
  const std::string defi = r.corps["defi"];
  r.corps.erase("defi");
  EXPECT_EQ(r.corps, (json{{"ok", true},
                           {"identifiant", "awa"},
                           {"nom_complet", "Nom c2"},
                           {"role", "operateur"},
                           {"premier_acces", true},
                           {"a_mot_de_passe", true},
                           {"sel_hex", "sel-c2"}}));
  // Account c2 is still at its first access, so the new salt and fingerprints must come along. The
  // proofs are still made from the current fingerprints.
  json corps = {{"identifiant", "AWA"},
                {"defi", defi},
                {"preuve_pin_hex", preuveAttendue(empreinte("pin-c2"), defi)},
                {"preuve_mdp_hex", preuveAttendue(empreinte("mdp-c2"), defi)},
                {"nouveau_sel_hex", "s"},
                {"nouveau_pin_hash_hex", empreinte("p")},
                {"nouveau_mdp_hash_hex", empreinte("m")}};
  EXPECT_EQ(banc.post("/api/wifi/login", corps).statut, 200);
  // The principal learns of the changed statuses at its next pull.
  const json tirage = banc.tirerEtAcquitter();
  EXPECT_TRUE(tirage["invitations_maj"].is_array());
  // Once the batch has been confirmed, the invitations are no longer handed out: the field is
  // null, not an empty array.
  EXPECT_TRUE(json::parse(banc.etat().tirerMutations())["invitations_maj"].is_null());
}

// The challenge is judged before anything else: a body with no proofs at all is refused for its
// challenge, not for its PIN. In the later cases everything but the tested part is right, so each
// message can only come from its own check.
TEST_F(AccesWifi, ConnexionRefuseeDansLOrdre) {
  const std::string pin = empreinte("pin-c1");
  const std::string mdp = empreinte("mdp-c1");
  // Builds a body around a new challenge issued to "jean", whatever identifier the body then
  // claims. An empty proof argument means "compute the right one"; any other text is sent as it
  // is.
  const auto avecDefi = [&](std::string identifiant, std::string preuve_pin,
                            std::string preuve_mdp) {
    const std::string defi = defiPour(banc, "jean");
    return json{{"identifiant", identifiant},
                {"defi", defi},
                {"preuve_pin_hex", preuve_pin.empty() ? preuveAttendue(pin, defi) : preuve_pin},
                {"preuve_mdp_hex", preuve_mdp.empty() ? preuveAttendue(mdp, defi) : preuve_mdp}};
  };
  const std::string defiRejoue = defiPour(banc, "jean");
  const json rejoue = {{"identifiant", "jean"},
                       {"defi", defiRejoue},
                       {"preuve_pin_hex", preuveAttendue(pin, defiRejoue)},
                       {"preuve_mdp_hex", preuveAttendue(mdp, defiRejoue)}};
  // This success uses up the challenge. The table sends the very same body again and expects a
  // refusal.
  ASSERT_EQ(banc.post("/api/wifi/login", rejoue).statut, 200);
  // Asked for now so that it is already old when its case moves the clock.
  const std::string defiPerime = defiPour(banc, "jean");
  const std::string defi = "Défi de connexion expiré ou déjà utilisé. Réessayez.";
  const struct {
    std::string nom;
    // A function, so that the body is built when its case runs. Built up front, the challenges of
    // the later cases would be past their minute once the clock has jumped by 60 001 ms.
    std::function<json()> corps;
    int statut;
    std::string erreur;
  } cas[] = {
      {"sans défi",
       [] {
         return json{{"identifiant", "jean"}};
       },
       401, defi},
      {"défi inventé",
       [&] {
         // Has the length and digits of a real challenge, but the server never issued it.
         return json{{"identifiant", "jean"}, {"defi", std::string(64, 'a')}};
       },
       401, defi},
      {"preuve rejouée", [&] { return rejoue; }, 401, defi},
      {"défi d'un autre identifiant", [&] { return avecDefi("lea", "", ""); }, 401, defi},
      {"défi de plus d'une minute",
       [&] {
         // The clock is not set back; the cases that follow ask for their own challenge after the
         // jump.
         banc.maintenant += 60'001;
         return json{{"identifiant", "jean"},
                     {"defi", defiPerime},
                     {"preuve_pin_hex", preuveAttendue(pin, defiPerime)},
                     {"preuve_mdp_hex", preuveAttendue(mdp, defiPerime)}};
       },
       401, defi},
      {"empreinte en clair",
       [&] {
         // The "x" only avoids computing a proof that the next line erases. The stored
         // fingerprints are then sent under their own names, and they do not stand in for the
         // proof.
         json c = avecDefi("jean", "x", "");
         c.erase("preuve_pin_hex");
         c["pin_hash_hex"] = pin;
         c["mot_de_passe_hash_hex"] = mdp;
         return c;
       },
       401, "Code PIN incorrect."},
      {"mauvais PIN", [&] { return avecDefi("jean", preuveAttendue(mdp, "autre"), ""); }, 401,
       "Code PIN incorrect."},
      {"mauvais mot de passe", [&] { return avecDefi("jean", "", preuveAttendue(pin, "autre")); },
       401, "Mot de passe incorrect."},
      {"premier accès incomplet", [&] { return identifiants(banc, "c2", "awa"); }, 400,
       "Premier accès : vous devez définir votre nouveau mot de passe personnel (6+ caractères) "
       "et votre nouveau PIN à 6 chiffres."},
  };
  for (const auto& c : cas) {
    const Reponse r = banc.post("/api/wifi/login", c.corps());
    EXPECT_EQ(r.statut, c.statut) << c.nom;
    EXPECT_EQ(r.corps, (json{{"ok", false}, {"erreur", c.erreur}})) << c.nom;
  }
  // A body that is not JSON carries no challenge.
  EXPECT_EQ(banc.envoyer("POST", "/api/wifi/login", "{pas du json").corps["erreur"], defi);

  // An account revoked between its challenge and its log-in.
  json corps = identifiants(banc, "c3", "lea");
  json instantane = instantaneEssai();
  // Index 3 is c3, "lea". Her challenge was issued while the account was active and her proofs are
  // right, so the 403 shows that the account is checked again at log-in.
  instantane["comptes"][3]["actif"] = false;
  banc.etat().majSnapshot(jsonCompact(instantane));
  const Reponse r = banc.post("/api/wifi/login", corps);
  EXPECT_EQ(r.statut, 403);
  EXPECT_EQ(r.corps["erreur"], "Ce compte collaborateur a été révoqué par le Propriétaire.");
  // None of the refused attempts left a session behind.
  EXPECT_EQ(json::parse(banc.etat().statut())["sessions"].size(), 1u);  // the first log-in only
}

TEST(PreuveConnexion, HmacDeLEmpreinteSurLeDefi) {
  // RFC 4231 test case 2, then the proof the phone computes: key = the fingerprint's bytes.
  EXPECT_EQ(versHexa(hmacSha256("Jefe", "what do ya want for nothing?")),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
  EXPECT_EQ(versHexa(hmacSha256("", "")),
            "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad");
  EXPECT_EQ(versHexa(sha256("abc")),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  const std::string cle(131, '\xaa');  // longer than a block: hashed first (RFC 4231 case 6)
  EXPECT_EQ(versHexa(hmacSha256(cle, "Test Using Larger Than Block-Size Key - Hash Key First")),
            "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
  const std::string empreinteHex(64, '0');
  // The key is the decoded fingerprint: 64 digits make 32 bytes. A phone that used the hex text
  // itself as the key would compute another proof.
  EXPECT_EQ(preuveAttendue(empreinteHex, "defi"),
            versHexa(hmacSha256(std::string(32, '\0'), "defi")));
  EXPECT_TRUE(preuveValide(empreinteHex, "defi", preuveAttendue(empreinteHex, "defi")));
  EXPECT_FALSE(preuveValide(empreinteHex, "defi", preuveAttendue(empreinteHex, "autre")));
  // An empty fingerprint validates nothing, not even an empty proof. Accounts without a password
  // store one, so the log-in has to skip the password check for them instead of calling this.
  EXPECT_FALSE(preuveValide("", "defi", ""));
  EXPECT_FALSE(preuveValide("pas-hexa", "defi", ""));
  // Digits of both cases are read. An odd count or a character that is not a hex digit gives no
  // value at all, not a partial result.
  EXPECT_EQ(depuisHexa("0aFf"), std::string("\x0a\xff"));
  EXPECT_FALSE(depuisHexa("abc"));
  EXPECT_FALSE(depuisHexa("zz"));
}

TEST_F(AccesWifi, ConnexionOuvreUneSession) {
  // The owner has no password: the PIN alone opens, whatever password is sent.
  json corps = corpsConnexion(banc, "patron", empreinte("pin-c0"), "");
  // The challenge was requested for "patron": it still fits, because the identifier is trimmed and
  // lower-cased before the two are compared.
  corps["identifiant"] = "  PATRON ";
  corps["preuve_mdp_hex"] = "n'importe";
  // Longer than the label kept in the session, which is cut to 80 characters.
  corps["device_label"] = std::string(100, 'x');
  const Reponse r = banc.post("/api/wifi/login", corps);
  ASSERT_EQ(r.statut, 200) << r.brut;
  const std::string jeton = r.corps["token"];
  EXPECT_EQ(jeton.size(), 64u);
  EXPECT_EQ(jeton.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(r.corps["compte"]["id"], "c0");
  // The account sent to the phone leaves out the salt and both fingerprints.
  EXPECT_FALSE(r.corps["compte"].contains("pin_hash_hex"));
  EXPECT_FALSE(r.corps["compte"].contains("sel_hex"));
  EXPECT_FALSE(r.corps["compte"].contains("mot_de_passe_hash_hex"));
  EXPECT_EQ(r.corps["structure"], (json{{"nomOrganisme", "Peintures Kaboré"}}));
  EXPECT_EQ(r.corps["revision"], 1);

  const json sessions = json::parse(banc.etat().statut())["sessions"];
  ASSERT_EQ(sessions.size(), 1u);
  // The session shows the identifier as stored ("Patron"), not as typed. It expires 86 400 000 ms
  // after the log-in, which is 24 hours, and the equality is exact because the clock stands still.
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
  const Reponse autre = banc.post("/api/wifi/login", identifiants(banc, "c1", "jean"));
  EXPECT_NE(autre.corps["token"], jeton);
  // Sessions are listed in the order they were opened, so index 1 is the second log-in.
  EXPECT_EQ(json::parse(banc.etat().statut())["sessions"][1]["device_label"],
            "Appareil collaborateur");
}

// At a first access the phone proves the current fingerprints and sends new ones in the same body.
// The log-in replaces them, clears the first-access flag and consumes the invitation, even though
// it was never reserved through the join route.
TEST_F(AccesWifi, PremierAccesEtConsommationDeLInvitation) {
  json corps = identifiants(banc, "c2", "awa");
  corps["nouveau_sel_hex"] = "nouveau-sel";
  corps["nouveau_pin_hash_hex"] = empreinte("nouveau-pin");
  corps["nouveau_mdp_hash_hex"] = empreinte("nouveau-mdp");
  corps["code_invite"] = "123456";
  const Reponse r = banc.post("/api/wifi/login", corps);
  ASSERT_EQ(r.statut, 200) << r.brut;
  EXPECT_EQ(r.corps["compte"]["premier_acces"], false);

  const json tirage = json::parse(banc.etat().tirerMutations());
  // Index 2 is c2: the accounts come back in the order of the snapshot.
  const json& awa = tirage["comptes_maj"][2];
  EXPECT_EQ(awa["sel_hex"], "nouveau-sel");
  EXPECT_EQ(awa["pin_hash_hex"], empreinte("nouveau-pin"));
  EXPECT_EQ(awa["mot_de_passe_hash_hex"], empreinte("nouveau-mdp"));
  EXPECT_EQ(awa["premier_acces"], false);
  EXPECT_EQ(tirage["invitations_maj"][0]["statut"], "consommee");

  // The old fingerprints no longer open; the new ones do.
  EXPECT_EQ(banc.post("/api/wifi/login", identifiants(banc, "c2", "awa")).statut, 401);
  // No new fingerprints are sent this time: the flag is cleared, so they are no longer required.
  EXPECT_EQ(banc.post("/api/wifi/login", corpsConnexion(banc, "awa", empreinte("nouveau-pin"),
                                                        empreinte("nouveau-mdp")))
                .statut,
            200);
}

TEST_F(AccesWifi, DeconnexionToujoursAcceptee) {
  const std::string jeton = ouvrirSession(banc, "c1", "jean");
  // The real token goes first and is revoked by that call; an unknown token and no token at all
  // get the same answer.
  for (const std::string& j : {jeton, std::string("inconnu"), std::string()}) {
    const Reponse r = banc.envoyer("POST", "/api/wifi/logout", "", j);
    EXPECT_EQ(r.statut, 200);
    EXPECT_EQ(r.corps, (json{{"ok", true}}));
  }
  // The closed session is remembered as revoked, so its token gets the same message as one revoked
  // by the owner.
  EXPECT_EQ(banc.envoyer("GET", "/api/wifi/snapshot", "", jeton).corps["erreur"],
            "Session révoquée par le Propriétaire.");
}

}  // namespace
}  // namespace zobrix::test
