// Which host the interface runs in, found again at every call: the desktop host
// first, then the mobile web-view shell with its plug-in `ZobrixNative`, then none.

import type { ArgumentsCommande, NomCommandeHote } from "./commandesHote";
import { trouverInvoquerHote } from "../../commun/transportHote";

/** Command bridge of the desktop host: resolves with the command's text result, rejects with its French error. */
export type InvoquerHote = ((
  commande: string,
  args: Record<string, unknown>,
) => Promise<unknown>) & {
  /** Browser mode only: the command's content as raw bytes (see commun/transportHote). */
  octets?: (
    commande: string,
    args: Record<string, unknown>,
    octets: Uint8Array,
  ) => Promise<unknown>;
};

/** Page rendered by the mobile host from a PDF. */
export interface PagePdfNative {
  dataUrl: string;
  widthPx: number;
  heightPx: number;
}

/** The calls this system makes to the mobile plug-in; `shareFile` and `renderPdfPages` are optional. */
export interface PluginZobrixNative {
  saveFile(args: {
    filename: string;
    mimeType: string;
    base64: string;
    folder: string;
    openAfter: boolean;
  }): Promise<{ path?: string } | undefined>;
  printPdf(args: {
    filename: string;
    base64: string;
    jobName: string;
    orientation: string;
  }): Promise<unknown>;
  openWhatsApp(args: { url: string }): Promise<unknown>;
  shareFile?(args: {
    filename: string;
    mimeType: string;
    base64: string;
    title: string;
    folder: string;
  }): Promise<unknown>;
  renderPdfPages?(args: {
    base64: string;
    maxWidth: number;
  }): Promise<{ pages?: unknown } | undefined>;
}

export type HoteDetecte =
  | { type: "bureau"; invoquer: InvoquerHote }
  | { type: "mobile"; plugin: PluginZobrixNative }
  | { type: "aucun" };

/** Where the two hosts are looked for; replaced by fakes in tests. */
export interface SourcesHote {
  invoquerBureau: () => InvoquerHote | null;
  pluginMobile: () => PluginZobrixNative | null;
}

interface ShellMobile {
  isNativePlatform?: () => boolean;
  Plugins?: Record<string, unknown>;
}

/** The mobile shell announces itself as a native application and registers its plug-ins by name. */
function pluginMobileDuShell(): PluginZobrixNative | null {
  const shell = (globalThis as { Capacitor?: ShellMobile }).Capacitor;
  try {
    if (!shell || typeof shell.isNativePlatform !== "function" || !shell.isNativePlatform())
      return null;
  } catch {
    return null;
  }
  const plugin = shell.Plugins?.ZobrixNative;
  return plugin && typeof plugin === "object" ? (plugin as PluginZobrixNative) : null;
}

const sourcesReelles: SourcesHote = {
  invoquerBureau: () => (typeof window === "undefined" ? null : trouverInvoquerHote()),
  pluginMobile: pluginMobileDuShell,
};

let sources: SourcesHote = sourcesReelles;

/** Looks for the hosts now; nothing is cached between calls. */
export function detecterHote(): HoteDetecte {
  try {
    const invoquer = sources.invoquerBureau();
    if (invoquer) return { type: "bureau", invoquer };
  } catch {
    // A broken desktop entry point counts as absent.
  }
  try {
    const plugin = sources.pluginMobile();
    if (plugin) return { type: "mobile", plugin };
  } catch {
    // Same for the mobile shell.
  }
  return { type: "aucun" };
}

/** Replaces where hosts are looked for (tests); returns the function that restores the previous sources. */
export function remplacerSourcesHote(nouvelles: Partial<SourcesHote>): () => void {
  const precedentes = sources;
  sources = { ...sources, ...nouvelles };
  return () => {
    sources = precedentes;
  };
}

/**
 * Calls a desktop command and reads its outcome as text: a rejected call, or an
 * answer shaped {ok: false, erreur}, becomes a thrown error carrying the host's text.
 */
export async function appelerCommandeBureau<N extends NomCommandeHote>(
  invoquer: InvoquerHote,
  commande: N,
  args: ArgumentsCommande<N>,
): Promise<string> {
  return lireReponseBureau(await invoquer(commande, args));
}

/**
 * The same for a command whose `contenuBase64` is given as raw bytes instead
 * (browser mode's binary body); only where `invoquer.octets` exists.
 */
export async function appelerCommandeBureauOctets<N extends NomCommandeHote>(
  envoyer: NonNullable<InvoquerHote["octets"]>,
  commande: N,
  args: Omit<ArgumentsCommande<N>, "contenuBase64">,
  octets: Uint8Array,
): Promise<string> {
  return lireReponseBureau(await envoyer(commande, args as Record<string, unknown>, octets));
}

function lireReponseBureau(reponse: unknown): string {
  if (reponse && typeof reponse === "object" && "ok" in reponse) {
    const enveloppe = reponse as { ok: unknown; resultat?: unknown; erreur?: unknown };
    if (enveloppe.ok === false) throw new Error(String(enveloppe.erreur ?? "erreur inconnue"));
    return enveloppe.resultat == null ? "" : String(enveloppe.resultat);
  }
  return reponse == null ? "" : String(reponse);
}
