// Desktop window on Linux: GTK 3 and WebKitGTK 4.1.
//
// The interface is served from the asset table through the "zobrix" URI scheme, registered as
// secure so that the page is a secure context (Web Cryptography) with its own persistent origin
// (IndexedDB, local storage). Commands arrive through a script message handler with reply; each
// runs on its own thread and its answer is posted back to the GUI thread.

#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <system_error>
#include <thread>

#include "commandes/pont_commandes.hpp"
#include "fenetre/fenetre.hpp"

namespace zobrix {
namespace {

// This scheme name is spelled out again in kPageEntree, in kPrefixeAutorise and in the blob:
// prefix of navigationAutorisee. A change in one place only would leave the entry page unserved or
// refused.
constexpr char kSchema[] = "zobrix";
constexpr char kPageEntree[] = "zobrix://app/index.html";
constexpr char kPrefixeAutorise[] = "zobrix://app/";
// The same name appears as messageHandlers.zobrix in kScriptPont and as the detail of the signal
// connected in executerFenetre. All three must match, or calls from the page reach no handler.
constexpr char kCanal[] = "zobrix";

// Injected before any page script: the one entry point the interface looks for.
constexpr char kScriptPont[] = R"JS((() => {
  const canal = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.zobrix;
  if (!canal) return;
  const invoquer = (commande, args) =>
    canal.postMessage(JSON.stringify({ commande, arguments: args ?? {} })).then((texte) => {
      const reponse = JSON.parse(texte);
      if (reponse.ok) return reponse.resultat ?? null;
      throw reponse.erreur;
    });
  Object.defineProperty(window, "__ZOBRIX_HOTE__", {
    value: Object.freeze({ transport: "fenetre", invoquer }),
    writable: false,
    configurable: false,
  });
})();)JS";

// Waits until the interface has put something into #root.
constexpr char kAttenteMontage[] = R"JS(
for (let i = 0; i < 300; i++) {
  if (document.querySelector("#root > *")) return true;
  await new Promise((fin) => setTimeout(fin, 50));
}
throw new Error("l'interface ne s'est pas montée");)JS";

// Shared by the GTK and WebKit callbacks as their user data. It lives on the stack of
// executerFenetre, which stays in gtk_main while the window is open, so the raw pointers handed to
// the callbacks stay valid for that time.
struct EtatFenetre {
  const ConfigurationFenetre* configuration = nullptr;
  GtkWidget* fenetre = nullptr;
  WebKitWebView* vue = nullptr;
  // Counts page crashes over the whole run; it is not reset after a successful reload.
  int relances_apres_panne = 0;
  int code_sortie = 0;
#ifdef ZOBRIX_CROCHETS_ESSAI
  bool essai_demarre = false;
  // Keeps the script's JSON between the end of the script and the end of the snapshot, which are
  // two separate asynchronous callbacks.
  std::string resultat_essai;
#endif
};

// One pending command call. recevoirMessage creates it with its own references on the context and
// the reply, the worker thread fills in the envelope, and livrerRetour releases the references and
// deletes it.
struct RetourCommande {
  JSCContext* contexte;
  WebKitScriptMessageReply* reponse;
  std::string enveloppe;
};

void servirRessource(WebKitURISchemeRequest* requete, gpointer donnees) {
  const auto* etat = static_cast<EtatFenetre*>(donnees);
  const char* chemin = webkit_uri_scheme_request_get_path(requete);
  const auto trouvee = etat->configuration->ressources->chercher(chemin ? chemin : "/");
  if (!trouvee) {
    GError* erreur = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "Ressource introuvable");
    webkit_uri_scheme_request_finish_error(requete, erreur);
    g_error_free(erreur);
    return;
  }
  const gsize taille = trouvee->contenu.size();
  // The stream gets its own copy of the content and frees it with g_free, so it does not depend on
  // how long the table entry lives while WebKit reads.
  GInputStream* flux = g_memory_input_stream_new_from_data(
      g_memdup2(trouvee->contenu.data(), taille), static_cast<gssize>(taille), g_free);
  WebKitURISchemeResponse* reponse =
      webkit_uri_scheme_response_new(flux, static_cast<gint64>(taille));
  // The response wants the bare media type: "text/html; charset=utf-8" is cut at the semicolon to
  // "text/html". Without a semicolon, find gives npos and the whole text is kept. The full value
  // still goes out in the Content-Type header below.
  const std::string type = trouvee->type_contenu.substr(0, trouvee->type_contenu.find(';'));
  webkit_uri_scheme_response_set_content_type(reponse, type.c_str());
  webkit_uri_scheme_response_set_status(reponse, 200, nullptr);
  SoupMessageHeaders* entetes = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(entetes, "Content-Type", trouvee->type_contenu.c_str());
  soup_message_headers_append(entetes, "Content-Security-Policy",
                              etat->configuration->politique_securite.c_str());
  soup_message_headers_append(entetes, "Cache-Control", "no-store");
  // The response takes ownership of the headers here, which is why they are not freed with the
  // other objects below.
  webkit_uri_scheme_response_set_http_headers(reponse, entetes);
  webkit_uri_scheme_request_finish_with_response(requete, reponse);
  g_object_unref(reponse);
  g_object_unref(flux);
}

// Runs on the GUI thread as an idle callback, because the JavaScript value and the reply belong to
// that thread. The envelope is sent as a string, which kScriptPont parses to resolve or reject the
// promise. G_SOURCE_REMOVE makes it run once, which matters since it deletes its own data.
gboolean livrerRetour(gpointer donnees) {
  auto* retour = static_cast<RetourCommande*>(donnees);
  JSCValue* valeur = jsc_value_new_string(retour->contexte, retour->enveloppe.c_str());
  webkit_script_message_reply_return_value(retour->reponse, valeur);
  g_object_unref(valeur);
  webkit_script_message_reply_unref(retour->reponse);
  g_object_unref(retour->contexte);
  delete retour;
  return G_SOURCE_REMOVE;
}

// Turns the page's text into a table call. Malformed input becomes a failed Resultat instead of an
// exception, because this runs on a worker thread, where an exception that escapes would end the
// process.
Resultat executerMessage(const TableCommandes& table, const std::string& message) {
  nlohmann::json appel;
  try {
    appel = nlohmann::json::parse(message);
  } catch (const nlohmann::json::parse_error& erreur) {
    return Resultat::echec("Message du pont invalide : " + std::string(erreur.what()));
  }
  // The object test comes first, since indexing another kind of JSON value, such as an array, by
  // key would throw.
  if (!appel.is_object() || !appel.contains("commande") || !appel["commande"].is_string()) {
    return Resultat::echec("Message du pont invalide : commande absente");
  }
  // Arguments may be absent: {"commande":"x"} calls the table with a null JSON value, and the
  // table's own checks then decide.
  const auto arguments = appel.find("arguments");
  return table.appeler(appel["commande"].get<std::string>(),
                       arguments == appel.end() ? nlohmann::json() : *arguments);
}

// Receives a call from kScriptPont on the GUI thread and returns before the command has run. TRUE
// tells WebKit that the reply is handled here, either at once with an error or later through
// livrerRetour.
gboolean recevoirMessage(WebKitUserContentManager*, JSCValue* valeur,
                         WebKitScriptMessageReply* reponse, gpointer donnees) {
  const auto* etat = static_cast<EtatFenetre*>(donnees);
  if (!jsc_value_is_string(valeur)) {
    webkit_script_message_reply_return_error_message(reponse, "Message du pont invalide");
    return TRUE;
  }
  gchar* texte = jsc_value_to_string(valeur);
  // The text is copied so that the worker owns it; the buffer from jsc_value_to_string has to be
  // freed with g_free.
  std::string message(texte);
  g_free(texte);

  // The handler returns long before the answer is ready, so both objects need a reference of their
  // own until livrerRetour has used them.
  auto* retour =
      new RetourCommande{static_cast<JSCContext*>(g_object_ref(jsc_value_get_context(valeur))),
                         webkit_script_message_reply_ref(reponse),
                         {}};
  // The command may touch the disk or the network: keep it off the GUI thread. The table is
  // shared so that a command still running when the window closes never outlives it.
  std::thread([table = etat->configuration->commandes, message = std::move(message), retour] {
    retour->enveloppe = enveloppeReponse(executerMessage(*table, message));
    // g_idle_add may be called from any thread. The envelope is complete before this call, and
    // from here on the GUI thread owns retour, so the worker must not touch it again.
    g_idle_add(livrerRetour, retour);
  }).detach();
  return TRUE;
}

// Only what the interface builds itself is ever shown: its own pages, and the blob:, data: and
// about: documents of its frames (print documents, previews). Any other address is dropped, so
// no outside page can reach the command bridge.
bool navigationAutorisee(const std::string& cible) {
  for (const char* prefixe : {kPrefixeAutorise, "blob:zobrix://app/", "data:", "about:"}) {
    // Searching backwards from position 0 can only match at the very start, so this is a "starts
    // with" test and a prefix found later in the address does not count.
    if (cible.rfind(prefixe, 0) == 0) return true;
  }
  return false;
}

gboolean deciderNavigation(WebKitWebView*, WebKitPolicyDecision* decision,
                           WebKitPolicyDecisionType type, gpointer) {
  // FALSE leaves response decisions to WebKit's default handling. They must leave here, because
  // the cast below is only valid for navigation decisions.
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  auto* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // A missing address becomes an empty string, which matches no prefix and is therefore refused.
  const std::string cible = uri ? uri : "";
  // Requests for a new window have another decision type, so they are dropped whatever their
  // address, even one of the interface's own pages.
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && navigationAutorisee(cible)) {
    webkit_policy_decision_use(decision);
  } else {
    webkit_policy_decision_ignore(decision);
  }
  return TRUE;
}

void definirIcones(GtkWindow* fenetre, const TableRessources& ressources) {
  const auto icone = ressources.chercher("/icon-256.png");
  // The entry is used only if its own path is the one asked for, so content found under another
  // path is not decoded as the icon.
  if (!icone || icone->chemin != "/icon-256.png") return;
  GdkPixbufLoader* chargeur = gdk_pixbuf_loader_new();
  // Closing the loader completes the decoding and reports truncated data, so the image counts as
  // read only if both the write and the close succeed.
  const bool lu =
      gdk_pixbuf_loader_write(chargeur, reinterpret_cast<const guchar*>(icone->contenu.data()),
                              icone->contenu.size(), nullptr) &&
      gdk_pixbuf_loader_close(chargeur, nullptr);
  GdkPixbuf* grande = lu ? gdk_pixbuf_loader_get_pixbuf(chargeur) : nullptr;
  if (grande != nullptr) {
    GdkPixbuf* petite = gdk_pixbuf_scale_simple(grande, 128, 128, GDK_INTERP_BILINEAR);
    // The list holds plain pointers, and GTK takes its own references. The large image belongs to
    // the loader and is released with it, while the scaled one belongs to this function and is
    // released separately.
    GList* liste = g_list_append(g_list_append(nullptr, petite), grande);
    gtk_window_set_icon_list(fenetre, liste);
    gtk_window_set_default_icon_list(liste);
    g_list_free(liste);
    g_object_unref(petite);
  }
  g_object_unref(chargeur);
}

// A crashed page would leave an empty window: reload it, a few times at most. The data is safe
// in the store; the interface starts again from its start sequence.
void relancerApresPanne(WebKitWebView* vue, WebKitWebProcessTerminationReason raison,
                        gpointer donnees) {
  auto* etat = static_cast<EtatFenetre*>(donnees);
  // The program itself asked for this end, so it is not a crash and needs no reload.
  if (raison == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
  std::cerr << "ZOBRIX : le moteur de la page s'est arrêté ("
            << (raison == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "mémoire" : "panne") << ")"
            << std::endl;
  // The test uses the value before the increment: crashes one to three see 0, 1 and 2 and reload
  // the page, while the fourth sees 3 and leaves it stopped. This avoids an endless loop when the
  // page crashes at each start.
  if (etat->relances_apres_panne++ < 3) webkit_web_view_load_uri(vue, kPageEntree);
}

#ifdef ZOBRIX_CROCHETS_ESSAI
// --- Test runs (test build only): mount, script, capture, answer, close. ---

void terminerEssai(EtatFenetre* etat, int code) {
  // The code must be stored before the window is destroyed: its "destroy" signal ends gtk_main,
  // after which executerFenetre copies the code for its caller. Callers return straight after this
  // call, since the window is gone.
  etat->code_sortie = code;
  std::cout.flush();
  gtk_widget_destroy(etat->fenetre);
}

void ecrireCapture(GObject* source, GAsyncResult* resultat, gpointer donnees);

// The value of a finished script call, or null once the failure is printed and the run ended.
JSCValue* valeurScriptEssai(EtatFenetre* etat, GObject* source, GAsyncResult* resultat) {
  // On success the caller owns the returned value and must unref it. On null the run has already
  // ended with code 3, so the caller only has to return.
  GError* erreur = nullptr;
  JSCValue* valeur = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source),
                                                                           resultat, &erreur);
  if (valeur == nullptr) {
    std::cout << "ZOBRIX_ESSAI_ERREUR=" << erreur->message << std::endl;
    g_error_free(erreur);
    terminerEssai(etat, 3);
  }
  return valeur;
}

void afficherResultatEtFermer(EtatFenetre* etat) {
  std::cout << "ZOBRIX_ESSAI=" << etat->resultat_essai << std::endl;
  terminerEssai(etat, 0);
}

void ecrireResultatEssai(GObject* source, GAsyncResult* resultat, gpointer donnees) {
  auto* etat = static_cast<EtatFenetre*>(donnees);
  JSCValue* valeur = valeurScriptEssai(etat, source, resultat);
  if (valeur == nullptr) return;
  gchar* json = jsc_value_to_json(valeur, 0);
  // A script that returns undefined has no JSON form, so the result is reported as null.
  etat->resultat_essai = json ? json : "null";
  g_free(json);
  g_object_unref(valeur);
  // The capture comes after the script, which may wait for the screen it wants to show.
  if (etat->configuration->capture_essai) {
    webkit_web_view_get_snapshot(etat->vue, WEBKIT_SNAPSHOT_REGION_VISIBLE,
                                 WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr, ecrireCapture, etat);
  } else {
    afficherResultatEtFermer(etat);
  }
}

void ecrireCapture(GObject* source, GAsyncResult* resultat, gpointer donnees) {
  auto* etat = static_cast<EtatFenetre*>(donnees);
  GError* erreur = nullptr;
  cairo_surface_t* image =
      webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), resultat, &erreur);
  if (image == nullptr) {
    std::cout << "ZOBRIX_ESSAI_ERREUR=capture impossible : " << erreur->message << std::endl;
    g_error_free(erreur);
    terminerEssai(etat, 3);
    return;
  }
  const cairo_status_t ecriture =
      cairo_surface_write_to_png(image, etat->configuration->capture_essai->c_str());
  // The surface is released before the status is tested, so the failure path does not need to free
  // it. The result line is printed only once the PNG is written, so that line also means the
  // capture succeeded.
  cairo_surface_destroy(image);
  if (ecriture != CAIRO_STATUS_SUCCESS) {
    std::cout << "ZOBRIX_ESSAI_ERREUR=capture non écrite : " << cairo_status_to_string(ecriture)
              << std::endl;
    terminerEssai(etat, 3);
    return;
  }
  afficherResultatEtFermer(etat);
}

void apresMontage(GObject* source, GAsyncResult* resultat, gpointer donnees) {
  auto* etat = static_cast<EtatFenetre*>(donnees);
  JSCValue* valeur = valeurScriptEssai(etat, source, resultat);
  if (valeur == nullptr) return;
  // Only the success of the wait matters; its value is dropped and the test's own script starts.
  g_object_unref(valeur);
  const std::string& corps = *etat->configuration->script_essai;
  webkit_web_view_call_async_javascript_function(
      etat->vue, corps.c_str(), static_cast<gssize>(corps.size()), nullptr, nullptr, nullptr,
      nullptr, ecrireResultatEssai, etat);
}

void chargementChange(WebKitWebView* vue, WebKitLoadEvent evenement, gpointer donnees) {
  auto* etat = static_cast<EtatFenetre*>(donnees);
  if (evenement != WEBKIT_LOAD_FINISHED || etat->essai_demarre ||
      !etat->configuration->script_essai) {
    return;
  }
  // Set before the first asynchronous call, so that a later load, such as a reload after a crash,
  // does not start the test a second time.
  etat->essai_demarre = true;
  // The wait polls 300 times at 50 ms, about 15 seconds, then throws, which valeurScriptEssai
  // turns into exit code 3. The length -1 means the text ends at its null character.
  webkit_web_view_call_async_javascript_function(vue, kAttenteMontage, -1, nullptr, nullptr,
                                                 nullptr, nullptr, apresMontage, etat);
}
#endif  // ZOBRIX_CROCHETS_ESSAI

}  // namespace

// Checks what can fail early, builds the web context, the command channel and the view, then
// blocks in gtk_main until the window is destroyed. The configuration must outlive the call, since
// callbacks read it through a pointer. The exit code is written only when the window did run.
Resultat executerFenetre(const ConfigurationFenetre& configuration, int& code_sortie,
                         bool& moteur_absent) {
  moteur_absent = false;  // WebKitGTK is linked in: it cannot be missing
  if (configuration.ressources == nullptr ||
      configuration.ressources->entreeExacte("/index.html") == nullptr) {
    return Resultat::echec("l'interface n'est pas embarquée dans l'exécutable");
  }
  // The program name is set before GTK starts because GDK derives the window's class from it,
  // which desktops use to match a window with its application.
  g_set_prgname(configuration.identifiant_application.c_str());
  g_set_application_name(configuration.titre.c_str());
  // Unlike gtk_init, this returns false without a display instead of ending the process, so the
  // caller gets an error it can show.
  if (!gtk_init_check(nullptr, nullptr)) {
    return Resultat::echec("aucun affichage graphique disponible (DISPLAY)");
  }

  std::error_code erreur_dossier;
  const auto donnees = configuration.dossier_donnees_web / "donnees";
  const auto cache = configuration.dossier_donnees_web / "cache";
  std::filesystem::create_directories(donnees, erreur_dossier);
  // The second folder is tried only if the first succeeded; otherwise its success would clear the
  // error code and hide the first failure. Folders that already exist are not an error.
  if (!erreur_dossier) std::filesystem::create_directories(cache, erreur_dossier);
  if (erreur_dossier) {
    return Resultat::echec("dossier des données " + configuration.dossier_donnees_web.string() +
                           " : " + erreur_dossier.message());
  }

  EtatFenetre etat{};
  etat.configuration = &configuration;

  WebKitWebsiteDataManager* gestionnaire_donnees = webkit_website_data_manager_new(
      "base-data-directory", donnees.c_str(), "base-cache-directory", cache.c_str(), nullptr);
  WebKitWebContext* contexte =
      webkit_web_context_new_with_website_data_manager(gestionnaire_donnees);
  g_object_unref(gestionnaire_donnees);
  WebKitSecurityManager* securite = webkit_web_context_get_security_manager(contexte);
  webkit_security_manager_register_uri_scheme_as_secure(securite, kSchema);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(securite, kSchema);
  // The scheme must be registered on this context before the first load, as the entry page itself
  // goes through servirRessource.
  webkit_web_context_register_uri_scheme(contexte, kSchema, servirRessource, &etat, nullptr);

  WebKitUserContentManager* contenus = webkit_user_content_manager_new();
  WebKitUserScript* script =
      webkit_user_script_new(kScriptPont, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(contenus, script);
  webkit_user_script_unref(script);
  // Connected before the channel is registered, so no message can arrive without a handler.
  g_signal_connect(contenus, "script-message-with-reply-received::zobrix",
                   G_CALLBACK(recevoirMessage), &etat);
  if (!webkit_user_content_manager_register_script_message_handler_with_reply(contenus, kCanal,
                                                                              nullptr)) {
    return Resultat::echec("pont de commandes indisponible");
  }

  // The context and the content manager can only be given when the view is constructed, hence
  // g_object_new with both properties.
  etat.vue = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", contexte,
                                          "user-content-manager", contenus, nullptr));
  g_object_unref(contenus);
  WebKitSettings* reglages = webkit_web_view_get_settings(etat.vue);
  webkit_settings_set_enable_developer_extras(reglages, FALSE);
  webkit_settings_set_javascript_can_open_windows_automatically(reglages, FALSE);
  g_signal_connect(etat.vue, "decide-policy", G_CALLBACK(deciderNavigation), &etat);
#ifdef ZOBRIX_CROCHETS_ESSAI
  g_signal_connect(etat.vue, "load-changed", G_CALLBACK(chargementChange), &etat);
#endif
  g_signal_connect(etat.vue, "web-process-terminated", G_CALLBACK(relancerApresPanne), &etat);

  etat.fenetre = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWindow* fenetre = GTK_WINDOW(etat.fenetre);
  gtk_window_set_title(fenetre, configuration.titre.c_str());
  gtk_window_set_default_size(fenetre, configuration.largeur, configuration.hauteur);
  GdkGeometry minimum{};
  minimum.min_width = configuration.largeur_min;
  minimum.min_height = configuration.hauteur_min;
  gtk_window_set_geometry_hints(fenetre, nullptr, &minimum, GDK_HINT_MIN_SIZE);
  gtk_window_set_role(fenetre, "main");
  definirIcones(fenetre, *configuration.ressources);
  gtk_container_add(GTK_CONTAINER(etat.fenetre), GTK_WIDGET(etat.vue));
  // Closing the window by hand and terminerEssai both end here, so the main loop has a single way
  // out.
  g_signal_connect(etat.fenetre, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

  // The load comes after the signals are connected, so the first page is already subject to
  // deciderNavigation and to crash handling.
  webkit_web_view_load_uri(etat.vue, kPageEntree);
  gtk_widget_show_all(etat.fenetre);
  gtk_main();

  g_object_unref(contexte);
  code_sortie = etat.code_sortie;
  return Resultat::succes();
}

bool afficherMessageNatif(const std::string& titre, const std::string& texte) {
  if (!gtk_init_check(nullptr, nullptr)) return false;
  // The text goes through "%s" because this function expects a format: a percent sign in the
  // message must not be read as a conversion.
  GtkWidget* boite = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_WARNING,
                                            GTK_BUTTONS_OK, "%s", texte.c_str());
  gtk_window_set_title(GTK_WINDOW(boite), titre.c_str());
  gtk_dialog_run(GTK_DIALOG(boite));
  gtk_widget_destroy(boite);
  return true;
}

}  // namespace zobrix
