// The full snapshot answer prepared in the background after a full push: one build per revision,
// shared with the requests that arrive meanwhile, the newest revision first.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "banc_essai_wifi.hpp"

namespace zobrix::test {
namespace {

using namespace std::chrono_literals;

// Records the revisions the preparing thread starts to serialise, and holds it at the first one
// until `liberer()` (never more than 30 s, so that a failing test cannot hang).
class ObservateurPreparation {
 public:
  void operator()(std::uint64_t revision) {
    std::unique_lock garde(verrou_);
    revisions_.push_back(revision);
    signal_.notify_all();
    signal_.wait_for(garde, 30s, [this] { return libere_; });
  }
  void liberer() {
    {
      const std::lock_guard garde(verrou_);
      libere_ = true;
    }
    signal_.notify_all();
  }
  // The revisions started once there are at least `n` (or after 30 s).
  std::vector<std::uint64_t> attendre(std::size_t n) {
    std::unique_lock garde(verrou_);
    signal_.wait_for(garde, 30s, [&] { return revisions_.size() >= n; });
    return revisions_;
  }

 private:
  std::mutex verrou_;
  std::condition_variable signal_;
  std::vector<std::uint64_t> revisions_;
  bool libere_ = false;
};

class PreparationInstantaneEssai : public ::testing::Test {
 protected:
  void SetUp() override {
    banc.avant_preparation = [this](std::uint64_t revision) { observateur(revision); };
  }
  void TearDown() override { observateur.liberer(); }

  ReponseBrute instantane(const std::string& jeton, bool gzip) const {
    std::string entetes = "Authorization: Bearer " + jeton + "\r\n";
    if (gzip) entetes += "Accept-Encoding: gzip\r\n";
    return echangerBrut(banc.port, requeteHttp("GET", "/api/wifi/snapshot", {}, entetes));
  }
  // The bulk the snapshot route builds from what the server holds now.
  std::string corpsAttendu() {
    return banc.etat().avecDonnees(
        [](DonneesWifi& d) { return *CorpsInstantane(d.tables, d.tombstones).brut(); });
  }
  static json avecClient(const std::string& nom) {
    json pousse = instantaneEssai();
    pousse["tables"]["chantiers_peinture"][0]["nom_client"] = nom;
    return pousse;
  }
  void pousser(const json& pousse) {
    const Resultat r = banc.etat().majSnapshot(jsonCompact(pousse));
    ASSERT_TRUE(r.ok) << r.erreur;
  }

  ObservateurPreparation observateur;
  BancWifi banc;
};

TEST_F(PreparationInstantaneEssai, UneDemandePendantLaPreparationAttendCetteConstruction) {
  const std::uint64_t serialisees = CorpsInstantane::serialisations();
  const std::uint64_t compressees = CorpsInstantane::compressions();
  banc.demarrer(instantaneEssai());
  // The start's push is being prepared and held there; two phones ask meanwhile.
  ASSERT_EQ(observateur.attendre(1), std::vector<std::uint64_t>{1});
  const std::string jeton = ouvrirSession(banc, "c1", "jean");
  auto simple = std::async(std::launch::async, [&] { return instantane(jeton, false); });
  auto compresse = std::async(std::launch::async, [&] { return instantane(jeton, true); });
  for (int i = 0; i < 2000 && banc.etat().connexionsEnCours() < 2; ++i) {
    std::this_thread::sleep_for(5ms);
  }
  observateur.liberer();
  const ReponseBrute brut = simple.get();
  const ReponseBrute gzip = compresse.get();

  // One serialisation and one compression for both, the same bytes as a body built from what is
  // held, and nothing built again for a later request.
  EXPECT_EQ(CorpsInstantane::serialisations() - serialisees, 1u);
  EXPECT_EQ(CorpsInstantane::compressions() - compressees, 1u);
  ASSERT_EQ(brut.statut(), 200);
  EXPECT_EQ(gzip.entete("Content-Encoding"), "gzip");
  EXPECT_EQ(decompresserGzip(gzip.corps()), brut.corps());
  EXPECT_EQ(instantane(jeton, false).corps(), brut.corps());
  EXPECT_EQ(CorpsInstantane::serialisations() - serialisees, 1u);
  const std::string attendu = corpsAttendu();
  ASSERT_GE(brut.corps().size(), attendu.size());
  EXPECT_EQ(brut.corps().substr(brut.corps().size() - attendu.size()), attendu);
  // Pure ASCII, accents escaped, the same texts once parsed.
  const std::string corps = brut.corps();  // a copy: both iterators must come from one string
  EXPECT_TRUE(std::all_of(corps.begin(), corps.end(),
                          [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
  const json reponse = json::parse(brut.corps());
  EXPECT_EQ(reponse["tables"]["chantiers_peinture"][0]["nom_client"], "Ouédraogo");
  EXPECT_EQ(reponse["structure"]["nomOrganisme"], "Peintures Kaboré");
}

TEST_F(PreparationInstantaneEssai, ChangementsAcceptesRemisSurLEnvoiComplet) {
  observateur.liberer();
  banc.demarrer(instantaneEssai());
  ASSERT_EQ(observateur.attendre(1), std::vector<std::uint64_t>{1});
  const std::string jeton = ouvrirSession(banc, "c1", "jean");
  const json mutation = {{"op_uuid", "op-1"},
                         {"type", "upsert"},
                         {"table", "chantiers_peinture"},
                         {"record", {{"id", "r2"}, {"nom_client", "Sawadogo"}}}};
  ASSERT_EQ(banc.post("/api/wifi/mutate", mutation, jeton).statut, 200);
  // Pushed before the owner pulled that change: the prepared answer still carries it.
  pousser(avecClient("Zongo"));
  ASSERT_EQ(observateur.attendre(2), (std::vector<std::uint64_t>{1, 3}));
  const json reponse = json::parse(instantane(jeton, false).corps());
  EXPECT_EQ(reponse["revision"], 3);
  const json& chantiers = reponse["tables"]["chantiers_peinture"];
  ASSERT_EQ(chantiers.size(), 2u);
  EXPECT_EQ(chantiers[0]["nom_client"], "Zongo");
  EXPECT_EQ(chantiers[1]["nom_client"], "Sawadogo");
  EXPECT_EQ(decompresserGzip(instantane(jeton, true).corps()), instantane(jeton, false).corps());
  EXPECT_NE(instantane(jeton, false).corps().find(corpsAttendu()), std::string::npos);
}

TEST_F(PreparationInstantaneEssai, LaRevisionLaPlusRecenteRemplaceCelleQuiAttend) {
  banc.demarrer(instantaneEssai());
  ASSERT_EQ(observateur.attendre(1), std::vector<std::uint64_t>{1});
  const std::uint64_t compressees = CorpsInstantane::compressions();
  // Two pushes while revision 1 is being serialised: 2 is never built, 1 is not compressed.
  pousser(avecClient("Kaboré"));
  pousser(avecClient("Traoré"));
  observateur.liberer();
  EXPECT_EQ(observateur.attendre(2), (std::vector<std::uint64_t>{1, 3}));
  const std::string jeton = ouvrirSession(banc, "c1", "jean");
  const json reponse = json::parse(decompresserGzip(instantane(jeton, true).corps()));
  EXPECT_EQ(reponse["revision"], 3);
  EXPECT_EQ(reponse["tables"]["chantiers_peinture"][0]["nom_client"], "Traoré");
  EXPECT_EQ(CorpsInstantane::compressions() - compressees, 1u);
}

}  // namespace
}  // namespace zobrix::test
