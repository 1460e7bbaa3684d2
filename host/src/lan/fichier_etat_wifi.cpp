#include "lan/fichier_etat_wifi.hpp"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include "commandes/nom_fichier.hpp"
#include "lan/instantane_wifi.hpp"

namespace zobrix {

namespace {

std::optional<std::filesystem::path> variable(const char* nom) {
#ifdef _WIN32
  // Wide value: the user's folder may hold letters outside the ANSI code page.
  const std::wstring nomLarge(nom, nom + std::char_traits<char>::length(nom));
  const wchar_t* valeur = ::_wgetenv(nomLarge.c_str());
  if (valeur == nullptr || *valeur == L'\0') return std::nullopt;
#else
  // Read-only use; the host never changes its environment while running.
  const char* valeur = std::getenv(nom);  // NOLINT(concurrency-mt-unsafe)
  if (valeur == nullptr || *valeur == '\0') return std::nullopt;
#endif
  return std::filesystem::path(valeur);
}

}  // namespace

std::optional<std::filesystem::path> dossierDonneesLocales() {
  if (auto local = variable("LOCALAPPDATA")) return local;
#ifndef _WIN32
  if (auto xdg = variable("XDG_DATA_HOME"); xdg && xdg->is_absolute()) return xdg;
  if (auto maison = variable("HOME")) return *maison / ".local" / "share";
#endif
  return std::nullopt;
}

std::filesystem::path cheminFichierEtatWifi(const std::filesystem::path& base,
                                            const std::string& identifiant_paquet) {
  return base / "ZOBRIX" / nettoyerNomFichier(identifiant_paquet, "com.zobrix.app") /
         "wifi_state.json";
}

void enregistrerEtatWifi(const DonneesWifi& donnees, const std::filesystem::path& fichier) {
  json sessions = json::array();
  for (const SessionWifi& session : donnees.sessions) sessions.push_back(versJson(session));
  json operations = json::array();
  for (const std::string& op : donnees.applied_op_uuids) operations.push_back(op);
  const std::string texte = jsonCompact(json{
      {"sessions", std::move(sessions)},
      {"applied_op_uuids", std::move(operations)},
      {"revision", donnees.revision},
      {"mutations", donnees.mutations},
      {"comptes_maj", donnees.comptes_modifies ? donnees.comptes : json(nullptr)},
      {"invitations_maj", donnees.invitations_modifies ? donnees.invitations : json(nullptr)}});
  std::error_code erreur;
  std::filesystem::create_directories(fichier.parent_path(), erreur);
  std::filesystem::path temporaire = fichier;
  temporaire += ".tmp";
#ifdef _WIN32
  // Wide name: the user's folder may hold letters outside the ANSI code page.
  std::FILE* flux = ::_wfopen(temporaire.c_str(), L"wb");
#else
  std::FILE* flux = std::fopen(temporaire.c_str(), "wb");
#endif
  if (flux == nullptr) return;
  bool ecrit = std::fwrite(texte.data(), 1, texte.size(), flux) == texte.size();
  ecrit = std::fflush(flux) == 0 && ecrit;
  // On disk before the rename, so a power cut leaves the old file or the new one.
#ifdef _WIN32
  ecrit = ::_commit(::_fileno(flux)) == 0 && ecrit;
#else
  ecrit = ::fsync(::fileno(flux)) == 0 && ecrit;
#endif
  ecrit = std::fclose(flux) == 0 && ecrit;
  if (!ecrit) {
    std::filesystem::remove(temporaire, erreur);
    return;
  }
  std::filesystem::rename(temporaire, fichier, erreur);
  if (erreur) std::filesystem::remove(temporaire, erreur);
}

void lireEtatWifi(DonneesWifi& donnees, const std::filesystem::path& fichier,
                  std::int64_t maintenant) {
  std::ifstream flux(fichier, std::ios::binary);
  if (!flux) return;
  const std::string texte{std::istreambuf_iterator<char>(flux), std::istreambuf_iterator<char>()};
  const json etat = json::parse(texte, nullptr, /*allow_exceptions=*/false);
  if (!etat.is_object()) return;

  donnees.sessions.clear();
  if (const auto s = etat.find("sessions"); s != etat.end() && s->is_array()) {
    for (const json& valeur : *s) {
      auto session = sessionDepuisJson(valeur);
      if (session && !session->revoquee && session->expire_le_ms > maintenant) {
        donnees.sessions.push_back(std::move(*session));
      }
    }
  }
  donnees.applied_op_uuids.clear();
  if (const auto ops = etat.find("applied_op_uuids"); ops != etat.end() && ops->is_array()) {
    for (const json& op : *ops) {
      if (op.is_string()) donnees.applied_op_uuids.push_back(op.get<std::string>());
    }
  }
  if (const auto revision = entierDe(etat, "revision"); revision && *revision > 0) {
    donnees.revision = std::max(donnees.revision, static_cast<std::uint64_t>(*revision));
  }
  // Changes accepted before the host stopped, never pulled: back in the queue and the tables.
  if (const auto file = etat.find("mutations");
      file != etat.end() && file->is_array() && !file->empty() && donnees.mutations.empty()) {
    donnees.mutations = *file;
    reappliquerMutationsEnAttente(donnees);
  }
  // Accounts and invitations changed on this server (credentials chosen at a first access,
  // consumed codes) that the principal has not pulled: they outrank its snapshot again, unless
  // this process already holds newer changes of its own.
  if (const auto comptes = etat.find("comptes_maj");
      comptes != etat.end() && comptes->is_array() && !donnees.comptes_modifies) {
    donnees.comptes = *comptes;
    donnees.comptes_modifies = true;
  }
  if (const auto invitations = etat.find("invitations_maj");
      invitations != etat.end() && invitations->is_array() && !donnees.invitations_modifies) {
    donnees.invitations = *invitations;
    donnees.invitations_modifies = true;
  }
}

}  // namespace zobrix
