// Finds the desktop host's command entry point, whatever carries it:
// - in the window, the host injects `window.__ZOBRIX_HOTE__` before any page script;
// - in browser mode (`zobrix --navigateur`), the page was opened at "…/#jeton=<token>" and calls
//   the commands over HTTP on the same origin: POST /ipc/<command> with the token in a header.
// Either way a call resolves with the command's text (or null) and rejects with its French
// error text as a plain string.

/** One host command call: name and named arguments → text result or null. */
export interface InvoquerHote {
  (commande: string, args: Record<string, unknown>): Promise<string | null>;
  /**
   * Browser mode only: the same call with `octets` sent as the raw request body, in place of
   * the command's base64 argument (large file pieces: no base64 text nor JSON of megabytes).
   */
  octets?: (
    commande: string,
    args: Record<string, unknown>,
    octets: Uint8Array,
  ) => Promise<string | null>;
}

/** Session storage key of browser mode's token, so that a reload keeps the access. */
export const CLE_JETON_IPC = "zobrix-jeton-ipc";

const FORME_JETON = /^[0-9a-f]{64}$/;

interface EnveloppeIpc {
  ok?: unknown;
  resultat?: unknown;
  erreur?: unknown;
}

/** What the detection reads from the page; tests pass fakes. */
export interface EnvironnementHote {
  global: { __ZOBRIX_HOTE__?: unknown };
  location: { hash: string; pathname: string; search: string };
  sessionStorage: Pick<Storage, "getItem" | "setItem"> | null;
  history: Pick<History, "replaceState"> | null;
  fetch: (url: string, init: RequestInit) => Promise<Response>;
}

function environnementPage(): EnvironnementHote {
  let stockage: Storage | null = null;
  try {
    stockage = window.sessionStorage;
  } catch {
    // Storage may be refused (privacy settings); the token then lives only in the address.
  }
  return {
    global: window as unknown as { __ZOBRIX_HOTE__?: unknown },
    location: window.location,
    sessionStorage: stockage,
    history: window.history ?? null,
    fetch: (url, init) => window.fetch(url, init),
  };
}

function invoquerFenetre(global: EnvironnementHote["global"]): InvoquerHote | null {
  const hote = global.__ZOBRIX_HOTE__ as { invoquer?: unknown } | undefined;
  if (!hote || typeof hote.invoquer !== "function") return null;
  const invoquer = hote.invoquer as InvoquerHote;
  return (commande, args) => invoquer.call(hote, commande, args);
}

/** Takes the token out of the address (kept in session storage), or finds the kept one. */
function jetonNavigateur(env: EnvironnementHote): string | null {
  const trouve = /(?:^#|&)jeton=([^&]*)/.exec(env.location.hash);
  if (trouve && FORME_JETON.test(trouve[1])) {
    try {
      env.sessionStorage?.setItem(CLE_JETON_IPC, trouve[1]);
      // The token has no business in bookmarks or screenshots once it is kept.
      env.history?.replaceState(null, "", env.location.pathname + env.location.search);
    } catch {
      // Without storage the token stays in the address, which still works for this page.
    }
    return trouve[1];
  }
  let garde: string | null = null;
  try {
    garde = env.sessionStorage?.getItem(CLE_JETON_IPC) ?? null;
  } catch {
    garde = null;
  }
  return garde && FORME_JETON.test(garde) ? garde : null;
}

function texte(valeur: unknown): string {
  return typeof valeur === "string" ? valeur : String(valeur);
}

function invoquerParHttp(env: EnvironnementHote, jeton: string): InvoquerHote {
  const appeler = async (commande: string, init: RequestInit) => {
    let reponse: Response;
    try {
      reponse = await env.fetch(`/ipc/${encodeURIComponent(commande)}`, init);
    } catch (erreur) {
      throw `Hôte ZOBRIX injoignable : ${erreur instanceof Error ? erreur.message : texte(erreur)}`;
    }
    let enveloppe: EnveloppeIpc | null = null;
    try {
      enveloppe = (await reponse.json()) as EnveloppeIpc;
    } catch {
      enveloppe = null;
    }
    if (reponse.status === 403) {
      throw "Accès refusé par l'hôte ZOBRIX : relancez l'application depuis l'adresse affichée.";
    }
    if (!reponse.ok || !enveloppe || typeof enveloppe !== "object") {
      throw `Réponse inattendue de l'hôte ZOBRIX (HTTP ${reponse.status})`;
    }
    if (enveloppe.ok === true) return enveloppe.resultat == null ? null : texte(enveloppe.resultat);
    throw texte(enveloppe.erreur ?? "Erreur inconnue de l'hôte ZOBRIX");
  };
  const invoquer: InvoquerHote = (commande, args) =>
    appeler(commande, {
      method: "POST",
      headers: { "Content-Type": "application/json", "X-Zobrix-Jeton": jeton },
      body: JSON.stringify(args ?? {}),
    });
  // The other arguments travel percent-encoded in a header (a header holds no accented letter).
  invoquer.octets = (commande, args, octets) =>
    appeler(commande, {
      method: "POST",
      headers: {
        "Content-Type": "application/octet-stream",
        "X-Zobrix-Jeton": jeton,
        "X-Zobrix-Arguments": encodeURIComponent(JSON.stringify(args ?? {})),
      },
      // As a Blob: Chromium uploads an array's bytes through its renderer in small steps, each
      // a hop between processes (8 MiB took several times longer than the same bytes as a Blob
      // on a loaded machine).
      body: new Blob([octets as BlobPart]),
    });
  return invoquer;
}

/**
 * The desktop host's entry point: the window's injected global first, then browser mode's HTTP
 * route when the page holds a launch token; null when the page runs without the desktop host
 * (a team member's browser, the mobile shell, tests).
 */
export function trouverInvoquerHote(
  env: EnvironnementHote = environnementPage(),
): InvoquerHote | null {
  const fenetre = invoquerFenetre(env.global);
  if (fenetre) return fenetre;
  const jeton = jetonNavigateur(env);
  return jeton ? invoquerParHttp(env, jeton) : null;
}
