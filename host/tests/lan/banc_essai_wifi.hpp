#pragma once

// Test bench of the LAN server: a small asset table, a clock the test moves, a probe that never
// touches the network, a temporary folder for wifi_state.json, and a client on 127.0.0.1.

#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "client_brut.hpp"
#include "compression_essai.hpp"
#include "lan/etat_serveur_wifi.hpp"
#include "lan/hmac_sha256.hpp"
#include "lan/json_wifi.hpp"
#include "lan/preuve_connexion.hpp"

namespace zobrix::test {

inline const std::string kPageEntree =
    "<!doctype html><html lang=\"fr\"><head><title>Z</title></head><body><div id=\"root\">"
    "</div><!-- </head> --></body></html>";

// Keeps the compressed bytes alive for the entries' string_views.
struct RessourcesEssai {
  std::vector<std::unique_ptr<std::string>> octets;
  std::unique_ptr<TableRessources> table;

  explicit RessourcesEssai(bool avec_page = true) {
    std::vector<EntreeRessource> entrees;
    const auto ajouter = [&](std::string_view chemin, std::string_view type, const std::string& c) {
      octets.push_back(std::make_unique<std::string>(essai::compresserBrotli(c)));
      entrees.push_back({chemin, type, *octets.back()});
    };
    if (avec_page) ajouter("/index.html", "text/html; charset=utf-8", kPageEntree);
    ajouter("/assets/index-abc.js", "application/javascript; charset=utf-8", "console.log(1);");
    table = std::make_unique<TableRessources>(std::move(entrees));
  }
};

inline std::filesystem::path dossierTemporaire() {
  std::random_device alea;
  auto dossier = std::filesystem::temp_directory_path() /
                 ("zobrix-lan-" + std::to_string(alea()) + std::to_string(alea()));
  std::filesystem::create_directories(dossier);
  return dossier;
}

// A free high port on this machine (the server then binds it on every interface).
inline std::uint16_t portLibre() {
  auto ecoute = reseau::ouvrirEcouteTcp("0.0.0.0", 0);
  std::string erreur;
  return reseau::portLocal(ecoute.socket, erreur).value_or(0);
}

struct Reponse {
  int statut = 0;
  json corps;
  std::string brut;
};

class BancWifi {
 public:
  explicit BancWifi(std::filesystem::path dossier = dossierTemporaire(), bool avec_page = true)
      : ressources_(avec_page), dossier_(std::move(dossier)) {
    etat_ = std::make_unique<EtatServeurWifi>(*ressources_.table, options());
  }
  ~BancWifi() {
    etat_.reset();
    std::error_code erreur;
    if (nettoyer_) std::filesystem::remove_all(dossier_, erreur);
  }

  OptionsServeurWifi options() {
    OptionsServeurWifi o;
    o.horloge = [this] { return maintenant.load(); };
    o.sonde = [](const std::string&, std::uint16_t) { return std::optional<std::string>{}; };
    o.dossier_donnees = [this] { return std::optional<std::filesystem::path>(dossier_); };
    o.dossier_dist = dossier_ / "dist";
    o.avant_preparation_instantane = [this](std::uint64_t revision) {
      if (avant_preparation) avant_preparation(revision);
    };
    return o;
  }

  // Same folder, new process: the old server is destroyed first.
  void redemarrerProcessus() {
    etat_.reset();
    etat_ = std::make_unique<EtatServeurWifi>(*ressources_.table, options());
  }

  json demarrer(const json& instantane) {
    const Resultat r = etat_->demarrer(portLibre(), jsonCompact(instantane));
    EXPECT_TRUE(r.ok) << r.erreur;
    const json statut = json::parse(r.texte.value_or("{}"));
    port = statut.value("port", 0);
    return statut;
  }

  Reponse envoyer(std::string_view methode, std::string_view cible, const std::string& corps = {},
                  const std::string& jeton = {}, std::string entetes = {}) const {
    if (!jeton.empty()) entetes += "Authorization: Bearer " + jeton + "\r\n";
    const auto brut = echangerBrut(port, requeteHttp(methode, cible, corps, entetes));
    Reponse reponse{brut.statut(), json::parse(brut.corps(), nullptr, false), brut.octets};
    return reponse;
  }
  Reponse post(std::string_view cible, const json& corps, const std::string& jeton = {}) const {
    return envoyer("POST", cible, jsonCompact(corps), jeton);
  }

  std::string fichierEtat() const {
    return (dossier_ / "ZOBRIX" / "com.zobrix.zuzizir_ivedazez" / "wifi_state.json").string();
  }

  EtatServeurWifi& etat() { return *etat_; }
  // Pulls, then confirms that answer as the principal does once its store holds it.
  json tirerEtAcquitter() {
    const json tirage = json::parse(etat_->tirerMutations());
    etat_->tirerMutations(tirage["lot"].get<std::int64_t>());
    return tirage;
  }
  const std::filesystem::path& dossier() const { return dossier_; }
  void garderDossier() { nettoyer_ = false; }

  std::atomic<std::int64_t> maintenant{1'760'000'000'000};
  // Called on the server's preparing thread (set it before the first push).
  std::function<void(std::uint64_t revision)> avant_preparation;
  std::uint16_t port = 0;

 private:
  RessourcesEssai ressources_;
  std::filesystem::path dossier_;
  bool nettoyer_ = true;
  std::unique_ptr<EtatServeurWifi> etat_;
};

// Inflates a gzip stream, checking its trailer and that nothing follows it.
inline std::string decompresserGzip(const std::string& octets) {
  z_stream flux{};
  EXPECT_EQ(inflateInit2(&flux, 16 + MAX_WBITS), Z_OK);
  std::string sortie;
  char tampon[65536];
  flux.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(octets.data()));
  flux.avail_in = static_cast<uInt>(octets.size());
  int etat = Z_OK;
  while (etat == Z_OK) {
    flux.next_out = reinterpret_cast<Bytef*>(tampon);
    flux.avail_out = sizeof tampon;
    etat = inflate(&flux, Z_NO_FLUSH);
    sortie.append(tampon, sizeof tampon - flux.avail_out);
  }
  EXPECT_EQ(etat, Z_STREAM_END);  // the trailer's CRC and length were checked too
  EXPECT_EQ(flux.avail_in, 0u);
  inflateEnd(&flux);
  return sortie;
}

// The fingerprint the fixture stores for a text: 64 hex digits, like a real PBKDF2 result.
inline std::string empreinte(const std::string& texte) { return versHexa(sha256(texte)); }

// A snapshot like the one the principal pushes: an owner, three collaborators, one invitation.
inline json instantaneEssai() {
  const auto compte = [](std::string id, std::string identifiant, std::string role, bool actif,
                         bool premier, std::string mdp) {
    return json{{"id", id},
                {"identifiant", identifiant},
                {"nom_complet", "Nom " + id},
                {"role", role},
                {"actif", actif},
                {"sel_hex", "sel-" + id},
                {"pin_hash_hex", empreinte("pin-" + id)},
                {"mot_de_passe_hash_hex", mdp.empty() ? "" : empreinte(mdp)},
                {"premier_acces", premier}};
  };
  return json{
      {"app_nom", "ZOBRIX Vududer Edaravir Oza"},
      {"app_version", "1.0.1"},
      {"identifiant_paquet", "com.zobrix.zuzizir_ivedazez"},
      {"structure", json{{"nomOrganisme", "Peintures Kaboré"}}},
      {"comptes", json::array({compte("c0", "Patron", "proprietaire", true, false, ""),
                               compte("c1", "jean", "gestionnaire", true, false, "mdp-c1"),
                               compte("c2", "awa", "operateur", true, true, "mdp-c2"),
                               compte("c3", "lea", "lecteur", true, false, "mdp-c3"),
                               compte("c4", "ancien", "operateur", false, false, "mdp-c4")})},
      {"invitations", json::array({json{{"code", "123456"},
                                        {"collaborateur_id", "c2"},
                                        {"identifiant", "awa"},
                                        {"expire_le_ms", 1'760'000'900'000},
                                        {"statut", "active"}}})},
      {"tables",
       json{{"chantiers_peinture", json::array({json{{"id", "r1"},
                                                     {"version_enregistrement", 5},
                                                     {"cree_le", "2026-01-01T00:00:00.000Z"},
                                                     {"nom_client", "Ouédraogo"}}})},
            {"caisse_peinture", json::array()}}},
      {"tombstones", json::array()}};
}

// A challenge from the salt route ("" when refused).
inline std::string defiPour(const BancWifi& banc, const std::string& identifiant) {
  return banc.envoyer("GET", "/api/wifi/salt?identifiant=" + identifiant).corps.value("defi", "");
}

// A log-in body as a phone builds it: a fresh challenge and the proofs of both fingerprints.
inline json corpsConnexion(const BancWifi& banc, const std::string& identifiant,
                           const std::string& pin_hex, const std::string& mdp_hex) {
  const std::string defi = defiPour(banc, identifiant);
  return json{{"identifiant", identifiant},
              {"defi", defi},
              {"preuve_pin_hex", preuveAttendue(pin_hex, defi)},
              {"preuve_mdp_hex", mdp_hex.empty() ? "" : preuveAttendue(mdp_hex, defi)}};
}

// The log-in body of fixture account `id` with its own PIN and password.
inline json identifiants(const BancWifi& banc, const std::string& id,
                         const std::string& identifiant) {
  return corpsConnexion(banc, identifiant, empreinte("pin-" + id), empreinte("mdp-" + id));
}

// Logs in and returns the token ("" on failure).
inline std::string ouvrirSession(const BancWifi& banc, const std::string& id,
                                 const std::string& identifiant) {
  const Reponse r = banc.post("/api/wifi/login", identifiants(banc, id, identifiant));
  EXPECT_EQ(r.statut, 200) << r.brut;
  return r.corps.value("token", "");
}

}  // namespace zobrix::test
