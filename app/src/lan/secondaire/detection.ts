// Decides once, at start, whether this interface runs on a collaborator's device
// served by the owner's LAN server. The server marks every page it serves; such a
// page is always a secondary device, even when the information route does not
// answer (the join page then says so), so a phone never sees the owner's first-run
// screen.
import { hoteNatifPresent } from "../../documents/hote/pontHote";

export const MESSAGE_MAITRE_INJOIGNABLE =
  "L'appareil maître ne répond pas sur le réseau Wi-Fi local. Vérifiez que vous êtes connecté au Wi-Fi de l'équipe, puis réessayez.";

export interface DetectionSecondaire {
  estSecondaire: boolean;
  inviteParam: string;
  app_nom?: string;
  app_version?: string;
  structure_nom?: string;
  revision?: number;
  /** Shown on the join page when the marked page could not reach its server. */
  messageInitial?: string;
}

/** What the detection looks at; the real page by default, fakes in tests. */
export interface EnvironnementDetection {
  chemin: string;
  recherche: string;
  marqueurPresent: boolean;
  hoteNatifPresent: boolean;
  recuperer: (url: string, init: RequestInit) => Promise<Response>;
}

export const CHEMIN_REJOINDRE = "/rejoindre-equipe";

export function parametreInvite(recherche: string): string {
  try {
    return (new URLSearchParams(recherche).get("invite") ?? "").trim();
  } catch {
    return "";
  }
}

export async function detecterModeSecondaire(
  env: EnvironnementDetection,
): Promise<DetectionSecondaire> {
  const cheminRejoindre = env.chemin.includes(CHEMIN_REJOINDRE);
  const inviteParam = parametreInvite(env.recherche);
  const parLien = cheminRejoindre || inviteParam !== "";
  // The owner's own window (desktop or mobile host) is the principal unless opened by a link.
  if (env.hoteNatifPresent && !parLien) return { estSecondaire: false, inviteParam };
  if (!env.marqueurPresent && !parLien) return { estSecondaire: false, inviteParam };
  const secours = (): DetectionSecondaire =>
    env.marqueurPresent
      ? { estSecondaire: true, inviteParam, messageInitial: MESSAGE_MAITRE_INJOIGNABLE }
      : { estSecondaire: parLien, inviteParam };
  let reponse: Response;
  try {
    reponse = await env.recuperer("/api/wifi/info", {
      headers: { Accept: "application/json" },
      cache: "no-store",
    });
  } catch {
    return secours();
  }
  if (!reponse.ok) return secours();
  if (!(reponse.headers.get("content-type") ?? "").includes("application/json")) {
    return env.marqueurPresent ? secours() : { estSecondaire: false, inviteParam };
  }
  let info: Record<string, unknown>;
  try {
    info = (await reponse.json()) as Record<string, unknown>;
  } catch {
    return secours();
  }
  if (!info || info.mode_principal !== true) return secours();
  return {
    estSecondaire: true,
    inviteParam,
    app_nom: texteOuVide(info.app_nom),
    app_version: texteOuVide(info.app_version),
    structure_nom: texteOuVide(info.structure_nom),
    revision: typeof info.revision === "number" ? info.revision : undefined,
  };
}

function texteOuVide(valeur: unknown): string {
  return typeof valeur === "string" ? valeur : "";
}

/** Whether the owner's LAN server served this page (it marks every page it serves). */
export const marqueurWifiPresent = (): boolean =>
  document.querySelector('meta[name="zobrix-wifi-host"]') !== null;

/** The page as the browser loaded it. */
export function environnementPage(hoteNatifPresent: boolean): EnvironnementDetection {
  return {
    chemin: location.pathname,
    recherche: location.search,
    marqueurPresent: marqueurWifiPresent(),
    hoteNatifPresent,
    recuperer: (url, init) => fetch(url, init),
  };
}

export type DetecterModeSecondaire = () => Promise<DetectionSecondaire>;

/** The detection of the page the browser loaded. */
export const detecterModeSecondairePage: DetecterModeSecondaire = () =>
  detecterModeSecondaire(environnementPage(hoteNatifPresent()));
