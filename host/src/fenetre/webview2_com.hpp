#pragma once

// The few Microsoft Edge WebView2 COM interfaces the Windows window uses, declared from the
// published API (interface ids and method order are facts of that API; the SDK header is not
// available on the build machines). Only the methods called here carry their real signature;
// every other slot keeps its place in the table as `reserveNN`, never called.

// windows.h first: the other Windows headers rely on its types.
#include <windows.h>

#include <objidl.h>

#include <cstdint>

namespace zobrix::webview2 {

struct ICoreWebView2;
struct ICoreWebView2Controller;
struct ICoreWebView2Environment;
struct ICoreWebView2Settings;
struct ICoreWebView2WebResourceResponse : IUnknown {};  // handed back as it comes

using JetonEvenement = std::int64_t;  // EventRegistrationToken: one 64-bit value
enum ContexteRessourceWeb : int { kToutesRessources = 0 };

// Interface ids of the handlers this program implements (answered by QueryInterface).
inline constexpr GUID kIidCreateCoreWebView2EnvironmentCompletedHandler = {
    0x4e8a3389, 0xc9d8, 0x4bd2, {0xb6, 0xb5, 0x12, 0x4f, 0xee, 0x6c, 0xc1, 0x4d}};
inline constexpr GUID kIidCreateCoreWebView2ControllerCompletedHandler = {
    0x6c4819f3, 0xc9b7, 0x4260, {0x81, 0x27, 0xc9, 0xf5, 0xbd, 0xe7, 0xf6, 0x8c}};
inline constexpr GUID kIidAddScriptToExecuteOnDocumentCreatedCompletedHandler = {
    0xb99369f3, 0x9b11, 0x47b5, {0xbc, 0x6f, 0x8e, 0x78, 0x95, 0xfc, 0xea, 0x17}};
inline constexpr GUID kIidWebMessageReceivedEventHandler = {
    0x57213f19, 0x00e6, 0x49fa, {0x8e, 0x07, 0x89, 0x8e, 0xa0, 0x1e, 0xcb, 0xd2}};
inline constexpr GUID kIidWebResourceRequestedEventHandler = {
    0xab00b74c, 0x15f1, 0x4646, {0x80, 0xe8, 0xe7, 0x63, 0x41, 0xd2, 0x5d, 0x71}};
inline constexpr GUID kIidNavigationStartingEventHandler = {
    0x9adbe429, 0xf36d, 0x432b, {0x9d, 0xdc, 0xf8, 0x88, 0x1f, 0xbd, 0x76, 0xe3}};
inline constexpr GUID kIidNewWindowRequestedEventHandler = {
    0xd4c185fe, 0xc81c, 0x4989, {0x97, 0xaf, 0x2d, 0x3f, 0xa7, 0xab, 0x56, 0x51}};

#define ZOBRIX_RESERVE(n) virtual HRESULT STDMETHODCALLTYPE reserve##n() = 0

// --- Completion and event handlers (implemented by the window). ---

struct ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT resultat, ICoreWebView2Environment* env) = 0;
};

struct ICoreWebView2CreateCoreWebView2ControllerCompletedHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT resultat, ICoreWebView2Controller* c) = 0;
};

struct ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT resultat, LPCWSTR identifiant) = 0;
};

struct ICoreWebView2WebMessageReceivedEventArgs : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* source) = 0;
  ZOBRIX_RESERVE(04);  // get_WebMessageAsJson
  virtual HRESULT STDMETHODCALLTYPE TryGetWebMessageAsString(LPWSTR* message) = 0;
};

struct ICoreWebView2WebMessageReceivedEventHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* vue,
                                           ICoreWebView2WebMessageReceivedEventArgs* args) = 0;
};

struct ICoreWebView2WebResourceRequest : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) = 0;
  ZOBRIX_RESERVE(04);  // put_Uri
  virtual HRESULT STDMETHODCALLTYPE get_Method(LPWSTR* methode) = 0;
};

struct ICoreWebView2WebResourceRequestedEventArgs : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_Request(ICoreWebView2WebResourceRequest** requete) = 0;
  ZOBRIX_RESERVE(04);  // get_Response
  virtual HRESULT STDMETHODCALLTYPE put_Response(ICoreWebView2WebResourceResponse* reponse) = 0;
};

struct ICoreWebView2WebResourceRequestedEventHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* vue,
                                           ICoreWebView2WebResourceRequestedEventArgs* args) = 0;
};

struct ICoreWebView2NavigationStartingEventArgs : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) = 0;
  ZOBRIX_RESERVE(04);  // get_IsUserInitiated
  ZOBRIX_RESERVE(05);  // get_IsRedirected
  ZOBRIX_RESERVE(06);  // get_RequestHeaders
  ZOBRIX_RESERVE(07);  // get_Cancel
  virtual HRESULT STDMETHODCALLTYPE put_Cancel(BOOL annuler) = 0;
};

struct ICoreWebView2NavigationStartingEventHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* vue,
                                           ICoreWebView2NavigationStartingEventArgs* args) = 0;
};

struct ICoreWebView2NewWindowRequestedEventArgs : IUnknown {
  ZOBRIX_RESERVE(03);  // get_Uri
  ZOBRIX_RESERVE(04);  // put_NewWindow
  ZOBRIX_RESERVE(05);  // get_NewWindow
  virtual HRESULT STDMETHODCALLTYPE put_Handled(BOOL traite) = 0;
};

struct ICoreWebView2NewWindowRequestedEventHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(ICoreWebView2* vue,
                                           ICoreWebView2NewWindowRequestedEventArgs* args) = 0;
};

// --- Objects of the runtime. ---

struct ICoreWebView2Environment : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
      HWND parent, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* rappel) = 0;
  virtual HRESULT STDMETHODCALLTYPE
  CreateWebResourceResponse(IStream* contenu, int statut, LPCWSTR raison, LPCWSTR entetes,
                            ICoreWebView2WebResourceResponse** reponse) = 0;
};

struct ICoreWebView2Controller : IUnknown {
  ZOBRIX_RESERVE(03);  // get_IsVisible
  virtual HRESULT STDMETHODCALLTYPE put_IsVisible(BOOL visible) = 0;
  ZOBRIX_RESERVE(05);  // get_Bounds
  virtual HRESULT STDMETHODCALLTYPE put_Bounds(RECT limites) = 0;
  ZOBRIX_RESERVE(07);  // get_ZoomFactor
  ZOBRIX_RESERVE(08);  // put_ZoomFactor
  ZOBRIX_RESERVE(09);  // add_ZoomFactorChanged
  ZOBRIX_RESERVE(10);  // remove_ZoomFactorChanged
  ZOBRIX_RESERVE(11);  // SetBoundsAndZoomFactor
  ZOBRIX_RESERVE(12);  // MoveFocus
  ZOBRIX_RESERVE(13);  // add_MoveFocusRequested
  ZOBRIX_RESERVE(14);  // remove_MoveFocusRequested
  ZOBRIX_RESERVE(15);  // add_GotFocus
  ZOBRIX_RESERVE(16);  // remove_GotFocus
  ZOBRIX_RESERVE(17);  // add_LostFocus
  ZOBRIX_RESERVE(18);  // remove_LostFocus
  ZOBRIX_RESERVE(19);  // add_AcceleratorKeyPressed
  ZOBRIX_RESERVE(20);  // remove_AcceleratorKeyPressed
  ZOBRIX_RESERVE(21);  // get_ParentWindow
  ZOBRIX_RESERVE(22);  // put_ParentWindow
  ZOBRIX_RESERVE(23);  // NotifyParentWindowPositionChanged
  virtual HRESULT STDMETHODCALLTYPE Close() = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** vue) = 0;
};

struct ICoreWebView2Settings : IUnknown {
  ZOBRIX_RESERVE(03);  // get_IsScriptEnabled
  ZOBRIX_RESERVE(04);  // put_IsScriptEnabled
  ZOBRIX_RESERVE(05);  // get_IsWebMessageEnabled
  virtual HRESULT STDMETHODCALLTYPE put_IsWebMessageEnabled(BOOL actif) = 0;
  ZOBRIX_RESERVE(07);  // get_AreDefaultScriptDialogsEnabled
  ZOBRIX_RESERVE(08);  // put_AreDefaultScriptDialogsEnabled
  ZOBRIX_RESERVE(09);  // get_IsStatusBarEnabled
  ZOBRIX_RESERVE(10);  // put_IsStatusBarEnabled
  ZOBRIX_RESERVE(11);  // get_AreDevToolsEnabled
  virtual HRESULT STDMETHODCALLTYPE put_AreDevToolsEnabled(BOOL actif) = 0;
  ZOBRIX_RESERVE(13);  // get_AreDefaultContextMenusEnabled
  ZOBRIX_RESERVE(14);  // put_AreDefaultContextMenusEnabled
  ZOBRIX_RESERVE(15);  // get_AreHostObjectsAllowed
  virtual HRESULT STDMETHODCALLTYPE put_AreHostObjectsAllowed(BOOL permis) = 0;
};

struct ICoreWebView2 : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_Settings(ICoreWebView2Settings** reglages) = 0;
  ZOBRIX_RESERVE(04);  // get_Source
  virtual HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) = 0;
  ZOBRIX_RESERVE(06);  // NavigateToString
  virtual HRESULT STDMETHODCALLTYPE add_NavigationStarting(
      ICoreWebView2NavigationStartingEventHandler* rappel, JetonEvenement* jeton) = 0;
  ZOBRIX_RESERVE(08);  // remove_NavigationStarting
  ZOBRIX_RESERVE(09);  // add_ContentLoading
  ZOBRIX_RESERVE(10);  // remove_ContentLoading
  ZOBRIX_RESERVE(11);  // add_SourceChanged
  ZOBRIX_RESERVE(12);  // remove_SourceChanged
  ZOBRIX_RESERVE(13);  // add_HistoryChanged
  ZOBRIX_RESERVE(14);  // remove_HistoryChanged
  ZOBRIX_RESERVE(15);  // add_NavigationCompleted
  ZOBRIX_RESERVE(16);  // remove_NavigationCompleted
  virtual HRESULT STDMETHODCALLTYPE add_FrameNavigationStarting(
      ICoreWebView2NavigationStartingEventHandler* rappel, JetonEvenement* jeton) = 0;
  ZOBRIX_RESERVE(18);  // remove_FrameNavigationStarting
  ZOBRIX_RESERVE(19);  // add_FrameNavigationCompleted
  ZOBRIX_RESERVE(20);  // remove_FrameNavigationCompleted
  ZOBRIX_RESERVE(21);  // add_ScriptDialogOpening
  ZOBRIX_RESERVE(22);  // remove_ScriptDialogOpening
  ZOBRIX_RESERVE(23);  // add_PermissionRequested
  ZOBRIX_RESERVE(24);  // remove_PermissionRequested
  ZOBRIX_RESERVE(25);  // add_ProcessFailed
  ZOBRIX_RESERVE(26);  // remove_ProcessFailed
  virtual HRESULT STDMETHODCALLTYPE AddScriptToExecuteOnDocumentCreated(
      LPCWSTR script, ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* rappel) = 0;
  ZOBRIX_RESERVE(28);  // RemoveScriptToExecuteOnDocumentCreated
  ZOBRIX_RESERVE(29);  // ExecuteScript
  ZOBRIX_RESERVE(30);  // CapturePreview
  ZOBRIX_RESERVE(31);  // Reload
  virtual HRESULT STDMETHODCALLTYPE PostWebMessageAsJson(LPCWSTR json) = 0;
  ZOBRIX_RESERVE(33);  // PostWebMessageAsString
  virtual HRESULT STDMETHODCALLTYPE add_WebMessageReceived(
      ICoreWebView2WebMessageReceivedEventHandler* rappel, JetonEvenement* jeton) = 0;
  ZOBRIX_RESERVE(35);  // remove_WebMessageReceived
  ZOBRIX_RESERVE(36);  // CallDevToolsProtocolMethod
  ZOBRIX_RESERVE(37);  // get_BrowserProcessId
  ZOBRIX_RESERVE(38);  // get_CanGoBack
  ZOBRIX_RESERVE(39);  // get_CanGoForward
  ZOBRIX_RESERVE(40);  // GoBack
  ZOBRIX_RESERVE(41);  // GoForward
  ZOBRIX_RESERVE(42);  // GetDevToolsProtocolEventReceiver
  ZOBRIX_RESERVE(43);  // Stop
  virtual HRESULT STDMETHODCALLTYPE add_NewWindowRequested(
      ICoreWebView2NewWindowRequestedEventHandler* rappel, JetonEvenement* jeton) = 0;
  ZOBRIX_RESERVE(45);  // remove_NewWindowRequested
  ZOBRIX_RESERVE(46);  // add_DocumentTitleChanged
  ZOBRIX_RESERVE(47);  // remove_DocumentTitleChanged
  ZOBRIX_RESERVE(48);  // get_DocumentTitle
  ZOBRIX_RESERVE(49);  // AddHostObjectToScript
  ZOBRIX_RESERVE(50);  // RemoveHostObjectFromScript
  ZOBRIX_RESERVE(51);  // OpenDevToolsWindow
  ZOBRIX_RESERVE(52);  // add_ContainsFullScreenElementChanged
  ZOBRIX_RESERVE(53);  // remove_ContainsFullScreenElementChanged
  ZOBRIX_RESERVE(54);  // get_ContainsFullScreenElement
  virtual HRESULT STDMETHODCALLTYPE add_WebResourceRequested(
      ICoreWebView2WebResourceRequestedEventHandler* rappel, JetonEvenement* jeton) = 0;
  ZOBRIX_RESERVE(56);  // remove_WebResourceRequested
  virtual HRESULT STDMETHODCALLTYPE
  AddWebResourceRequestedFilter(LPCWSTR uri, ContexteRessourceWeb contexte) = 0;
};

#undef ZOBRIX_RESERVE

// The runtime's own entry point (EmbeddedBrowserWebView.dll), what Microsoft's loader calls:
// (check for a running instance, runtime kind 0 = installed runtime, user data folder, options,
// completion handler).
using CreerEnvironnementInterne = HRESULT(STDMETHODCALLTYPE*)(
    bool verifier_instance, int type_moteur, PCWSTR dossier_donnees, IUnknown* options,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* rappel);

}  // namespace zobrix::webview2
