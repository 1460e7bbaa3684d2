// Desktop window on Windows: a Win32 window hosting Microsoft Edge WebView2.
//
// The runtime is located from its installation (registry, then the usual folders) and started
// through its own entry point, so the program needs no loader DLL beside it. The interface is
// served from the asset table for the virtual address https://zobrix.localhost/ (answered by
// WebResourceRequested, never by the network): a secure context with a fixed origin, so its
// store persists in the user data folder under LOCALAPPDATA. The command bridge is a script
// injected before any page script; each call runs on its own thread and the answer is posted
// back to the window's thread. When the runtime is missing or fails to start, `moteur_absent`
// tells the caller, which serves the browser instead.

// windows.h first: the other Windows headers rely on its types.
#include <windows.h>

#include <shlwapi.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "commandes/pont_commandes.hpp"
#include "fenetre/fenetre.hpp"
#include "fenetre/webview2_com.hpp"
#include "systeme/dossiers.hpp"
#include "systeme/texte_windows.hpp"

namespace zobrix {
namespace {

using namespace webview2;

constexpr wchar_t kOrigine[] = L"https://zobrix.localhost";
// The address has to start with the prefixes tested in servirRessource and navigationAutorisee, or
// the first page would be neither served nor allowed.
constexpr wchar_t kPageEntree[] = L"https://zobrix.localhost/index.html";
constexpr wchar_t kClasseFenetre[] = L"ZobrixFenetre";
constexpr UINT kMessageReponse = WM_APP + 1;  // lParam: std::wstring* (JSON), owned by the receiver
// Posted by moteurEnEchec, without parameters, to have the window closed from its own message
// loop.
constexpr UINT kMessageEchecMoteur = WM_APP + 2;

// Injected before any page script: the one entry point the interface looks for.
constexpr wchar_t kScriptPont[] =
    LR"JS((() => {
  const canal = window.chrome && window.chrome.webview;
  if (!canal) return;
  let suivant = 1;
  const attentes = new Map();
  canal.addEventListener("message", (evenement) => {
    const reponse = evenement.data;
    const attente = attentes.get(reponse && reponse.id);
    if (!attente) return;
    attentes.delete(reponse.id);
    if (reponse.ok) attente.resoudre(reponse.resultat ?? null);
    else attente.rejeter(reponse.erreur);
  });
  const invoquer = (commande, args) =>
    new Promise((resoudre, rejeter) => {
      const id = suivant++;
      attentes.set(id, { resoudre, rejeter });
      canal.postMessage(JSON.stringify({ id, commande, arguments: args ?? {} }));
    });
  Object.defineProperty(window, "__ZOBRIX_HOTE__", {
    value: Object.freeze({ transport: "fenetre", invoquer }),
    writable: false,
    configurable: false,
  });
})();)JS";

// --- A COM handler around a function: reference counted, answers its own interface id. ---

template <typename Interface, typename... Arguments>
class Rappel final : public Interface {
 public:
  // The interface id is passed in because one template serves several handler interfaces, and
  // QueryInterface has to answer for the right one.
  Rappel(const GUID& iid, std::function<HRESULT(Arguments...)> fonction)
      : iid_(iid), fonction_(std::move(fonction)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** sortie) override {
    if (sortie == nullptr) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, iid_)) {
      *sortie = static_cast<Interface*>(this);
      // COM requires a reference to be counted for each pointer handed out; the receiver gives it
      // back with Release.
      AddRef();
      return S_OK;
    }
    *sortie = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    // The count is kept in a local variable because the object, with its counter, may be gone
    // after the delete.
    const ULONG reste = --references_;
    if (reste == 0) delete this;
    return reste;
  }
  HRESULT STDMETHODCALLTYPE Invoke(Arguments... arguments) override {
    return fonction_(arguments...);
  }

 private:
  // Private, so that a handler can only be destroyed by its last Release, never by a direct delete
  // or by leaving a scope.
  ~Rappel() = default;
  GUID iid_;
  std::function<HRESULT(Arguments...)> fonction_;
  // Starts at 1 for the creator. In rappel that reference belongs to the returned guard, which
  // drops it at the end of its own life.
  std::atomic<ULONG> references_{1};
};

// Releases a COM pointer at the end of a scope.
template <typename T>
struct Liberer {
  // Public so that its address can serve as the output parameter of COM getters, which store a
  // reference there for the guard to release. It stays null if the getter fails, and the
  // destructor then does nothing.
  T* pointeur = nullptr;
  Liberer() = default;
  explicit Liberer(T* p) : pointeur(p) {}
  // A copy would hold the same pointer without a reference of its own, and the object would be
  // released twice.
  Liberer(const Liberer&) = delete;
  Liberer& operator=(const Liberer&) = delete;
  ~Liberer() {
    if (pointeur != nullptr) pointeur->Release();
  }
};

// A new handler, held by the returned guard: whoever it is handed to takes its own reference.
template <typename Interface, typename... Arguments>
Liberer<Interface> rappel(const GUID& iid,
                          std::type_identity_t<std::function<HRESULT(Arguments...)>> fonction) {
  // The guard can be neither copied nor moved, so it has to be built directly in the return
  // statement, where C++17 creates it in the caller's place.
  return Liberer<Interface>(new Rappel<Interface, Arguments...>(iid, std::move(fonction)));
}

// Text the runtime allocated (CoTaskMemAlloc), as UTF-8, freed.
std::string prendreTexte(LPWSTR texte) {
  // Callers may pass the pointer unchecked after a getter that failed: null gives an empty string,
  // which then fails their prefix tests.
  if (texte == nullptr) return {};
  std::string utf8 = utf8DepuisLarge(texte);
  CoTaskMemFree(texte);
  return utf8;
}

// --- Finding the installed runtime. ---

std::wstring lireRegistre(HKEY racine, const wchar_t* cle, const wchar_t* valeur) {
  wchar_t tampon[512] = {};
  // The size is counted in bytes, not characters. A missing value, another type or a text too long
  // for the buffer makes the call fail, and the result is then empty.
  DWORD taille = sizeof tampon;
  if (RegGetValueW(racine, cle, valeur, RRF_RT_REG_SZ, nullptr, tampon, &taille) != ERROR_SUCCESS) {
    return {};
  }
  return tampon;
}

std::wstring variableLarge(const wchar_t* nom) {
  wchar_t tampon[MAX_PATH] = {};
  const DWORD lus = GetEnvironmentVariableW(nom, tampon, MAX_PATH);
  // On success the function returns the length without the final null; it returns 0 for an unset
  // variable and the size needed when the buffer is too small. Only a length below MAX_PATH
  // therefore means that the buffer holds the value.
  return lus > 0 && lus < MAX_PATH ? std::wstring(tampon, lus) : std::wstring();
}

// The runtime's EmbeddedBrowserWebView.dll: its version from the Evergreen runtime's registry
// entries (per machine, then per user), looked for in the folders the installer uses.
std::wstring bibliothequeMoteur() {
  const wchar_t* kClients =
      L"SOFTWARE\\WOW6432Node\\Microsoft\\EdgeUpdate\\Clients\\"
      L"{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";
  const wchar_t* kClientsUtilisateur =
      L"Software\\Microsoft\\EdgeUpdate\\Clients\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";
  std::vector<std::wstring> versions;
  for (const auto& [racine, cle] : {std::pair{HKEY_LOCAL_MACHINE, kClients},
                                    std::pair{HKEY_CURRENT_USER, kClientsUtilisateur}}) {
    std::wstring version = lireRegistre(racine, cle, L"pv");
    // An empty or all-zero version is taken as "not installed" and is not searched for.
    if (!version.empty() && version != L"0.0.0.0") versions.push_back(std::move(version));
  }
  const std::wstring bases[] = {variableLarge(L"ProgramFiles(x86)"), variableLarge(L"ProgramFiles"),
                                variableLarge(L"LOCALAPPDATA")};
  // The machine-wide version is tried in all the folders before the user's version, so at most 2 ×
  // 3 = 6 paths are tested and the first existing one wins.
  for (const std::wstring& version : versions) {
    for (const std::wstring& base : bases) {
      // Without this, an unset variable would produce a path starting at the root of the current
      // drive.
      if (base.empty()) continue;
      const std::wstring dll = base + L"\\Microsoft\\EdgeWebView\\Application\\" + version +
                               L"\\EBWebView\\x64\\EmbeddedBrowserWebView.dll";
      if (GetFileAttributesW(dll.c_str()) != INVALID_FILE_ATTRIBUTES) return dll;
    }
  }
  return {};
}

// --- The window. ---

struct EtatFenetre {
  // The state lives on the stack of executerFenetre and is reached through the window's user data
  // and the handlers' captures. Worker threads must not keep a reference to it, as they may
  // outlast that call.
  const ConfigurationFenetre* configuration = nullptr;
  HWND fenetre = nullptr;
  // These three stay null until the runtime's asynchronous callbacks fill them in. Each then holds
  // a reference that executerFenetre releases after the message loop.
  ICoreWebView2Environment* environnement = nullptr;
  ICoreWebView2Controller* controleur = nullptr;
  ICoreWebView2* vue = nullptr;
  HRESULT echec_moteur = S_OK;  // set when the runtime failed after the window opened
};

bool navigationAutorisee(const std::string& cible) {
  // The slash after the host in the first two prefixes fixes where the name ends, so a longer host
  // that merely begins the same way is refused.
  for (const char* prefixe :
       {"https://zobrix.localhost/", "blob:https://zobrix.localhost/", "data:", "about:"}) {
    if (cible.rfind(prefixe, 0) == 0) return true;
  }
  return false;
}

void ajusterVue(EtatFenetre& etat) {
  // Size messages arrive before the controller exists. Skipping them loses nothing, because
  // controleurCree calls this function again once it has the controller.
  if (etat.controleur == nullptr) return;
  RECT limites{};
  GetClientRect(etat.fenetre, &limites);
  etat.controleur->put_Bounds(limites);
}

LRESULT CALLBACK procedureFenetre(HWND fenetre, UINT message, WPARAM w, LPARAM l) {
  // Null until WM_NCCREATE has stored the pointer. Windows sends some messages earlier,
  // WM_GETMINMAXINFO among them, which is why the cases below test it.
  auto* etat = reinterpret_cast<EtatFenetre*>(GetWindowLongPtrW(fenetre, GWLP_USERDATA));
  switch (message) {
    case WM_NCCREATE: {
      const auto* creation = reinterpret_cast<CREATESTRUCTW*>(l);
      // Stores the state address given as the last argument of CreateWindowExW. The case then goes
      // on to DefWindowProcW, which has to accept the message for the creation to continue.
      SetWindowLongPtrW(fenetre, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
      break;
    }
    case WM_SIZE:
      if (etat != nullptr) ajusterVue(*etat);
      return 0;
    case WM_GETMINMAXINFO:
      if (etat != nullptr) {
        auto* bornes = reinterpret_cast<MINMAXINFO*>(l);
        const UINT dpi = GetDpiForWindow(fenetre);
        // The configured minimum is for 96 dpi and is scaled to the window's screen: at 144 dpi,
        // 360 × 144 / 96 = 540 pixels wide and 560 × 144 / 96 = 840 high.
        bornes->ptMinTrackSize.x =
            MulDiv(etat->configuration->largeur_min, static_cast<int>(dpi), 96);
        bornes->ptMinTrackSize.y =
            MulDiv(etat->configuration->hauteur_min, static_cast<int>(dpi), 96);
      }
      return 0;
    case kMessageReponse: {
      auto* reponse = reinterpret_cast<std::wstring*>(l);
      // The page receives the JSON as an object already parsed, so kScriptPont reads its id
      // directly. If there is no view, the answer is dropped, but the string is still freed below.
      if (etat != nullptr && etat->vue != nullptr)
        etat->vue->PostWebMessageAsJson(reponse->c_str());
      delete reponse;
      return 0;
    }
    case kMessageEchecMoteur:
      // Destroying the window leads to WM_DESTROY, whose quit message ends the loop in
      // executerFenetre.
      DestroyWindow(fenetre);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(fenetre, message, w, l);
}

// A command call from the page: {"id", "commande", "arguments"}. It runs on its own thread; the
// answer {"id", "ok", "resultat" | "erreur"} goes back through the window's message queue.
void recevoirAppel(const EtatFenetre& etat, const std::string& texte) {
  // Without exceptions, malformed text gives a discarded value that is not an object, so the next
  // test covers it. A call without an id is dropped in silence, since the page could not match an
  // answer to any promise.
  nlohmann::json appel = nlohmann::json::parse(texte, nullptr, /*allow_exceptions=*/false);
  if (!appel.is_object() || !appel.contains("id")) return;
  // The thread takes the shared table, the window handle and the call by value and nothing from
  // the state itself, so it can go on running after the window has closed.
  std::thread([table = etat.configuration->commandes, fenetre = etat.fenetre,
               appel = std::move(appel)] {
    // This failure is the answer that stays in place if the call names no command, so the waiting
    // promise is rejected instead of hanging.
    Resultat resultat = Resultat::echec("Message du pont invalide : commande absente");
    // The captured call is constant here, and reading an absent key of a constant JSON object is
    // undefined, so the presence test must come first.
    if (appel.contains("commande") && appel["commande"].is_string()) {
      const auto arguments = appel.find("arguments");
      resultat = table->appeler(appel["commande"].get<std::string>(),
                                arguments == appel.end() ? nlohmann::json() : *arguments);
    }
    nlohmann::json reponse = nlohmann::json::parse(enveloppeReponse(resultat));
    // The id is copied back unchanged, as the page's Map is keyed by it: call 7 gets
    // {"id":7,"ok":...} and settles the seventh promise, whatever the order in which commands
    // finish.
    reponse["id"] = appel["id"];
    auto* message = new std::wstring(largeDepuisUtf8(reponse.dump()));
    // The view may only be used from the window's thread, so the answer travels as a message. Once
    // it is posted, the string belongs to procedureFenetre, which deletes it.
    if (PostMessageW(fenetre, kMessageReponse, 0, reinterpret_cast<LPARAM>(message)) == 0) {
      delete message;  // the window is gone
    }
  }).detach();
}

// Answers a request from the asset table. The early exits return S_OK without setting a response,
// so the request is simply not answered here and the runtime sees no handler error.
HRESULT servirRessource(const EtatFenetre& etat, ICoreWebView2WebResourceRequestedEventArgs* args) {
  Liberer<ICoreWebView2WebResourceRequest> requete;
  if (FAILED(args->get_Request(&requete.pointeur))) return S_OK;
  LPWSTR uri = nullptr;
  requete.pointeur->get_Uri(&uri);
  std::string chemin = prendreTexte(uri);
  if (chemin.rfind("https://zobrix.localhost", 0) != 0) return S_OK;
  chemin = chemin.substr(std::string("https://zobrix.localhost").size());
  // Only the path is looked up: "/index.html?v=2#top" is cut at position 11 to "/index.html". With
  // neither character present, npos keeps the whole path, and an empty one becomes "/" below.
  chemin = chemin.substr(0, chemin.find_first_of("?#"));
  const auto trouvee = etat.configuration->ressources->chercher(chemin.empty() ? "/" : chemin);
  if (!trouvee) return S_OK;

  // The stream holds its own copy of the bytes, so it does not depend on the table entry while the
  // runtime reads it.
  IStream* flux = SHCreateMemStream(reinterpret_cast<const BYTE*>(trouvee->contenu.data()),
                                    static_cast<UINT>(trouvee->contenu.size()));
  if (flux == nullptr) return S_OK;
  // This interface takes all the headers as one text, with a line break between them and none at
  // the end.
  const std::wstring entetes =
      largeDepuisUtf8("Content-Type: " + trouvee->type_contenu + "\r\nContent-Security-Policy: " +
                      etat.configuration->politique_securite + "\r\nCache-Control: no-store");
  Liberer<ICoreWebView2WebResourceResponse> reponse;
  if (SUCCEEDED(etat.environnement->CreateWebResourceResponse(flux, 200, L"OK", entetes.c_str(),
                                                              &reponse.pointeur))) {
    args->put_Response(reponse.pointeur);
  }
  // Gives up this function's reference on both outcomes; a response that was created keeps its own
  // on the stream.
  flux->Release();
  return S_OK;
}

void configurerVue(EtatFenetre& etat) {
  ICoreWebView2* vue = etat.vue;
  Liberer<ICoreWebView2Settings> reglages;
  if (SUCCEEDED(vue->get_Settings(&reglages.pointeur))) {
    // The bridge needs web messages in both directions, while host objects stay off because
    // kScriptPont uses nothing but messages.
    reglages.pointeur->put_IsWebMessageEnabled(TRUE);
    reglages.pointeur->put_AreDevToolsEnabled(FALSE);
    reglages.pointeur->put_AreHostObjectsAllowed(FALSE);
  }
  // One token is reused for all the registrations and overwritten each time, as the handlers are
  // never removed one by one.
  JetonEvenement jeton{};
  vue->AddScriptToExecuteOnDocumentCreated(
      kScriptPont,
      rappel<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler, HRESULT, LPCWSTR>(
          kIidAddScriptToExecuteOnDocumentCreatedCompletedHandler,
          [](HRESULT, LPCWSTR) { return S_OK; })
          .pointeur);

  // The event is raised only for addresses that match a filter, so the handler below would never
  // run without this line.
  vue->AddWebResourceRequestedFilter(L"https://zobrix.localhost/*", kToutesRessources);
  vue->add_WebResourceRequested(
      rappel<ICoreWebView2WebResourceRequestedEventHandler, ICoreWebView2*,
             ICoreWebView2WebResourceRequestedEventArgs*>(
          kIidWebResourceRequestedEventHandler,
          [&etat](ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* args) {
            return servirRessource(etat, args);
          })
          .pointeur,
      &jeton);

  // Only what the interface builds itself is shown; any other address is dropped, so no outside
  // page can reach the command bridge.
  const auto garde = rappel<ICoreWebView2NavigationStartingEventHandler, ICoreWebView2*,
                            ICoreWebView2NavigationStartingEventArgs*>(
      kIidNavigationStartingEventHandler,
      [](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) {
        LPWSTR uri = nullptr;
        args->get_Uri(&uri);
        // An address that could not be read comes out empty, matches no prefix and is cancelled
        // too.
        if (!navigationAutorisee(prendreTexte(uri))) args->put_Cancel(TRUE);
        return S_OK;
      });
  // The same handler guards the main page and its frames, because both events pass the same kind
  // of arguments.
  vue->add_NavigationStarting(garde.pointeur, &jeton);
  vue->add_FrameNavigationStarting(garde.pointeur, &jeton);
  vue->add_NewWindowRequested(
      rappel<ICoreWebView2NewWindowRequestedEventHandler, ICoreWebView2*,
             ICoreWebView2NewWindowRequestedEventArgs*>(
          kIidNewWindowRequestedEventHandler,
          [](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* args) {
            // Marking the request as handled without supplying a window means that no new window
            // opens.
            args->put_Handled(TRUE);
            return S_OK;
          })
          .pointeur,
      &jeton);

  vue->add_WebMessageReceived(
      rappel<ICoreWebView2WebMessageReceivedEventHandler, ICoreWebView2*,
             ICoreWebView2WebMessageReceivedEventArgs*>(
          kIidWebMessageReceivedEventHandler,
          [&etat](ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs* args) {
            LPWSTR source = nullptr;
            args->get_Source(&source);
            // The sender's address is checked for each message, so a document of another origin,
            // including a data: or about: one that navigation allows, cannot run commands.
            if (prendreTexte(source).rfind("https://zobrix.localhost/", 0) != 0) return S_OK;
            LPWSTR message = nullptr;
            // This succeeds only for messages posted as strings, which is how kScriptPont sends
            // its calls; other kinds are ignored.
            if (SUCCEEDED(args->TryGetWebMessageAsString(&message))) {
              recevoirAppel(etat, prendreTexte(message));
            }
            return S_OK;
          })
          .pointeur,
      &jeton);
  // Navigation is requested last, so that the filter, the guards and the bridge are already
  // registered when the first page is asked for.
  vue->Navigate(kPageEntree);
}

// The runtime failed after the window opened: close it; the caller falls back to the browser.
bool moteurEnEchec(EtatFenetre& etat, HRESULT resultat, const void* objet) {
  if (SUCCEEDED(resultat) && objet != nullptr) return false;
  // A success code with no object still counts as a failure and is recorded as E_FAIL, since
  // executerFenetre recognises a late failure by this field alone.
  etat.echec_moteur = FAILED(resultat) ? resultat : E_FAIL;
  // Posted rather than destroyed on the spot, so the window goes away from the message loop and
  // not inside the runtime's own callback.
  PostMessageW(etat.fenetre, kMessageEchecMoteur, 0, 0);
  return true;
}

// The controller is ready: keep it, fit it to the window, open the interface.
HRESULT controleurCree(EtatFenetre& etat, HRESULT resultat, ICoreWebView2Controller* controleur) {
  if (moteurEnEchec(etat, resultat, controleur)) return S_OK;
  etat.controleur = controleur;
  // The parameter is only lent for the duration of the callback, so keeping it takes a reference.
  // The view fetched on the next line already comes with its own.
  controleur->AddRef();
  controleur->get_CoreWebView2(&etat.vue);
  ajusterVue(etat);
  controleur->put_IsVisible(TRUE);
  configurerVue(etat);
  return S_OK;
}

// Second link of the start chain: executerFenetre asks for the environment, this callback asks for
// the controller, and controleurCree opens the page. Each step runs only if the one before
// succeeded.
HRESULT environnementCree(EtatFenetre& etat, HRESULT resultat, ICoreWebView2Environment* env) {
  if (moteurEnEchec(etat, resultat, env)) return S_OK;
  etat.environnement = env;
  env->AddRef();
  return env->CreateCoreWebView2Controller(
      etat.fenetre,
      rappel<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler, HRESULT,
             ICoreWebView2Controller*>(
          kIidCreateCoreWebView2ControllerCompletedHandler,
          [&etat](HRESULT r, ICoreWebView2Controller* c) { return controleurCree(etat, r, c); })
          .pointeur);
}

std::string texteHresult(HRESULT code) {
  return texteErreurWindows(static_cast<unsigned long>(code));
}

}  // namespace

// Finds and loads the runtime, creates the window, starts the asynchronous chain, then runs the
// message loop until the window closes. Failures to find or start the runtime set moteur_absent;
// missing assets, COM, folder and window errors do not. After COM has started, each way out calls
// CoUninitialize.
Resultat executerFenetre(const ConfigurationFenetre& configuration, int& code_sortie,
                         bool& moteur_absent) {
  moteur_absent = false;
  code_sortie = 0;
  if (configuration.ressources == nullptr ||
      configuration.ressources->entreeExacte("/index.html") == nullptr) {
    return Resultat::echec("l'interface n'est pas embarquée dans l'exécutable");
  }
  // Has to come before any window exists, since it decides whether sizes are given in real pixels.
  SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  // WebView2 needs a single-threaded apartment whose thread pumps messages, which the loop below
  // does.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  if (FAILED(com)) return Resultat::echec("COM indisponible : " + texteHresult(com));

  const std::wstring dll = bibliothequeMoteur();
  HMODULE moteur = dll.empty() ? nullptr : LoadLibraryW(dll.c_str());
  const auto creer =
      moteur == nullptr
          ? nullptr
          : reinterpret_cast<CreerEnvironnementInterne>(reinterpret_cast<void*>(
                GetProcAddress(moteur, "CreateWebViewEnvironmentWithOptionsInternal")));
  // An absent library, a failed load and a missing entry point all end here and are treated alike,
  // before any window has appeared.
  if (creer == nullptr) {
    moteur_absent = true;
    CoUninitialize();
    return Resultat::echec("le composant Microsoft Edge WebView2 est introuvable");
  }

  std::error_code erreur_dossier;
  std::filesystem::create_directories(configuration.dossier_donnees_web, erreur_dossier);
  if (erreur_dossier) {
    CoUninitialize();
    return Resultat::echec("dossier des données " +
                           texteDepuisChemin(configuration.dossier_donnees_web) + " : " +
                           erreur_dossier.message());
  }

  EtatFenetre etat;
  etat.configuration = &configuration;
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW classe{};
  classe.cbSize = sizeof classe;
  classe.lpfnWndProc = procedureFenetre;
  classe.hInstance = instance;
  classe.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  classe.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  classe.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  classe.lpszClassName = kClasseFenetre;
  RegisterClassExW(&classe);

  const UINT dpi = GetDpiForSystem();
  // The configured size is for the page area at 96 dpi: at 144 dpi, 1200 × 800 becomes 1800 ×
  // 1200. The adjustment then adds the frame around it, which makes left and top negative, hence
  // the differences passed to CreateWindowExW.
  RECT cadre{0, 0, MulDiv(configuration.largeur, static_cast<int>(dpi), 96),
             MulDiv(configuration.hauteur, static_cast<int>(dpi), 96)};
  AdjustWindowRectExForDpi(&cadre, WS_OVERLAPPEDWINDOW, FALSE, 0, dpi);
  const std::wstring titre = largeDepuisUtf8(configuration.titre);
  etat.fenetre = CreateWindowExW(0, kClasseFenetre, titre.c_str(), WS_OVERLAPPEDWINDOW,
                                 CW_USEDEFAULT, CW_USEDEFAULT, cadre.right - cadre.left,
                                 cadre.bottom - cadre.top, nullptr, nullptr, instance, &etat);
  if (etat.fenetre == nullptr) {
    CoUninitialize();
    return Resultat::echec("fenêtre impossible : " + texteErreurWindows(GetLastError()));
  }

  const std::wstring donnees = configuration.dossier_donnees_web.wstring();
  // Success here only means that the start was accepted. The environment arrives through
  // environnementCree, and later failures go through moteurEnEchec.
  const HRESULT lancement = creer(
      true, 0, donnees.c_str(), nullptr,
      rappel<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, HRESULT,
             ICoreWebView2Environment*>(
          kIidCreateCoreWebView2EnvironmentCompletedHandler,
          [&etat](HRESULT r, ICoreWebView2Environment* e) { return environnementCree(etat, r, e); })
          .pointeur);
  if (FAILED(lancement)) {
    DestroyWindow(etat.fenetre);
    moteur_absent = true;
    CoUninitialize();
    return Resultat::echec("le composant Microsoft Edge WebView2 n'a pas démarré : " +
                           texteHresult(lancement));
  }
  ShowWindow(etat.fenetre, SW_SHOWNORMAL);
  UpdateWindow(etat.fenetre);

  MSG message;
  // Stops on the quit message, which gives 0, and also on an error, which gives -1; a plain truth
  // test would keep looping on -1.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }

  // The objects are released from the innermost outwards, with the controller closed first, and
  // all before CoUninitialize, after which COM objects must not be used.
  if (etat.vue != nullptr) etat.vue->Release();
  if (etat.controleur != nullptr) {
    etat.controleur->Close();
    etat.controleur->Release();
  }
  if (etat.environnement != nullptr) etat.environnement->Release();
  CoUninitialize();
  // A runtime that failed after the window opened is reported like one that never started, so the
  // caller can fall back in both cases.
  if (FAILED(etat.echec_moteur)) {
    moteur_absent = true;
    return Resultat::echec("le composant Microsoft Edge WebView2 n'a pas démarré : " +
                           texteHresult(etat.echec_moteur));
  }
  return Resultat::succes();
}

bool afficherMessageNatif(const std::string& titre, const std::string& texte) {
  const std::wstring titre_large = largeDepuisUtf8(titre);
  const std::wstring texte_large = largeDepuisUtf8(texte);
  // The box returns 0 only when it could not be shown, so any other value means that the user
  // closed it.
  return MessageBoxW(nullptr, texte_large.c_str(), titre_large.c_str(),
                     MB_OK | MB_ICONWARNING | MB_SETFOREGROUND) != 0;
}

}  // namespace zobrix
