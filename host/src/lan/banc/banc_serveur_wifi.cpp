// Benchmark driver: starts the real LAN server with a generated snapshot, opens one session and
// prints what the benchmark script needs:
//   zobrix_lan_banc <port> <records per table> <file for the snapshot answer>
// prints "PORT=<port>" and "JETON=<token>", writes the body of GET /api/wifi/snapshot to the
// file (so that nginx can serve the same bytes), then serves until stdin closes.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "lan/etat_serveur_wifi.hpp"
#include "lan/json_wifi.hpp"
#include "lan/preuve_connexion.hpp"

using namespace zobrix;

namespace {

// Used on both sides of the log-in: stored as the account's fingerprint and fed to the proof in
// `main`. The two must stay equal for the session to open.
const std::string kEmpreinteBanc(64, 'a');

// Fills five tables with `parTable` records each, so 1000 gives 5000 records. The content depends
// only on the index and table name, which keeps the size of the answer the same from run to run.
// Zero or a negative number gives empty lists.
json instantaneGenere(int parTable) {
  json tables = json::object();
  for (const char* table : {"chantiers_peinture", "baremes_peinture", "stocks_peintures",
                            "clients_equipe", "caisse_peinture"}) {
    json liste = json::array();
    for (int i = 0; i < parTable; ++i) {
      // The table name in the id keeps ids distinct across tables, as in `caisse_peinture-0`; the
      // `op_uuid` values repeat from one table to the next.
      liste.push_back(json{{"id", std::string(table) + "-" + std::to_string(i)},
                           {"op_uuid", "op-" + std::to_string(i)},
                           {"version_enregistrement", 1},
                           {"cree_le", "2026-01-02T08:00:00.000Z"},
                           {"modifie_le", "2026-01-02T08:00:00.000Z"},
                           {"est_exemple", false},
                           {"est_formation", false},
                           {"designation", "Peinture acrylique mate blanche, seau de 25 kg"},
                           {"nom_client", "Société Immobilière du Plateau"},
                           {"montant", 1250000 + i},
                           {"date_devis", "12/03/2026"},
                           {"statut", "En cours"}});
    }
    tables[table] = std::move(liste);
  }
  // The single active account is the one that `main` logs in with, so its `identifiant` must match
  // the requests there.
  return json{{"app_nom", "ZOBRIX Vududer Edaravir Oza"},
              {"app_version", "1.0.1"},
              {"identifiant_paquet", "com.zobrix.zuzizir_ivedazez"},
              {"structure", json{{"nomOrganisme", "Peintures du Banc"}}},
              {"comptes", json::array({json{{"id", "c1"},
                                            {"identifiant", "banc"},
                                            {"role", "gestionnaire"},
                                            {"actif", true},
                                            {"pin_hash_hex", kEmpreinteBanc}}})},
              {"invitations", json::array()},
              {"tables", std::move(tables)},
              {"tombstones", json::array()}};
}

}  // namespace

// Exits with 2 on a wrong argument count, 1 when the server does not start, and 0 once stdin has
// closed.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage : zobrix_lan_banc <port> <fiches par table> <fichier instantané>\n";
    return 2;
  }
  const TableRessources ressources({});
  OptionsServeurWifi options;
  // Both callbacks return empty: the server is given no data folder and the probe reports nothing.
  options.dossier_donnees = [] { return std::optional<std::filesystem::path>{}; };
  options.sonde = [](const std::string&, std::uint16_t) { return std::optional<std::string>{}; };
  EtatServeurWifi etat(ressources, options);
  // `atoi` turns text that is not a number into 0, so a mistyped record count gives empty tables
  // instead of an error.
  const Resultat demarrage =
      etat.demarrer(std::atoi(argv[1]), jsonCompact(instantaneGenere(std::atoi(argv[2]))));
  if (!demarrage.ok) {
    std::cerr << demarrage.erreur << "\n";
    return 1;
  }
  // Log-in as a phone does it: a challenge from the salt route, then the proof.
  RequeteHttp sel;
  // The requests are handed straight to `traiterRequete`, without a socket. The challenge read
  // here has to go into both the log-in body and the proof.
  sel.methode = "GET";
  sel.chemin = "/api/wifi/salt";
  sel.requete = "identifiant=banc";
  const std::string defi = json::parse(etat.traiterRequete(sel).corps).value("defi", "");
  RequeteHttp connexion;
  connexion.methode = "POST";
  connexion.chemin = "/api/wifi/login";
  connexion.corps = jsonCompact(json{{"identifiant", "banc"},
                                     {"defi", defi},
                                     {"preuve_pin_hex", preuveAttendue(kEmpreinteBanc, defi)}});
  const json session = json::parse(etat.traiterRequete(connexion).corps);
  RequeteHttp instantane;
  instantane.methode = "GET";
  instantane.chemin = "/api/wifi/snapshot";
  instantane.jeton_porteur = session.value("token", "");
  const ReponseHttp reponse = etat.traiterRequete(instantane);
  // The serialised answer is head plus body, so cutting off the head's length leaves the body
  // bytes. Binary mode prevents newline translation. The temporary stream closes at the end of
  // this statement, so the file is written before the lines below announce the server.
  std::ofstream(argv[3], std::ios::binary)
      << serialiserReponse(reponse).substr(serialiserTeteReponse(reponse).size());
  // The port comes from the start answer, not from `argv[1]`. The flush matters when stdout is a
  // pipe, where the script would otherwise wait for buffered lines.
  std::cout << "PORT=" << json::parse(*demarrage.texte)["port"].get<int>() << "\n"
            << "JETON=" << instantane.jeton_porteur << "\n"
            << std::flush;
  std::string ligne;
  // Input lines are discarded; the loop only holds the process open until end of file.
  while (std::getline(std::cin, ligne)) {
  }
  etat.arreter();
  return 0;
}
