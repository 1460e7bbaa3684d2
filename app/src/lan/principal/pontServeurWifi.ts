// The owner's interface talking to its LAN server: the desktop host's commands
// first, then the mobile host's plug-in, else a fallback. Each call finds the host
// again. Errors of the host reach the caller, except when reading the status.
import { PORT_WIFI_DEFAUT } from "../../commun/identite";
import {
  appelerCommandeBureau,
  detecterHote,
  type HoteDetecte,
  type PluginZobrixNative,
} from "../../documents/hote/detectionHote";
import {
  lireResultatTirage,
  lireStatut,
  statutParDefaut,
  type ResultatTirage,
  type StatutServeurWifi,
} from "./statutServeur";

/** The LAN calls of the mobile host's plug-in; each may be missing from an older plug-in. */
export interface PluginServeurWifi {
  startWifiServer?(args: { port: number; snapshotJson: string }): Promise<{ json?: string }>;
  stopWifiServer?(): Promise<unknown>;
  wifiServerStatus?(): Promise<{ json?: string }>;
  updateWifiSnapshot?(args: { snapshotJson: string }): Promise<{ json?: string }>;
  updateWifiSnapshotPartial?(args: { changementsJson: string }): Promise<{ json?: string }>;
  pullWifiMutations?(args: { acquitter?: number }): Promise<{ json?: string }>;
  revokeWifiSession?(args: { token: string }): Promise<unknown>;
}

type Plugin = PluginZobrixNative & PluginServeurWifi;

export type LectureStatut =
  | { ok: true; statut: StatutServeurWifi }
  | { ok: false; erreur: string; statut: StatutServeurWifi };

function texteErreur(erreur: unknown): string {
  if (erreur instanceof Error) return erreur.message;
  return typeof erreur === "string" ? erreur : String(erreur);
}

function origineDeLaPage(): string {
  return globalThis.location?.origin ?? "";
}

/** The `json` text of a plug-in answer, parsed; a missing or broken text is an error. */
function jsonDuPlugin(reponse: { json?: string } | undefined, operation: string): unknown {
  if (!reponse || typeof reponse.json !== "string") {
    throw new Error(`Réponse vide du module natif (${operation}).`);
  }
  return JSON.parse(reponse.json);
}

function reponsePoussee(brut: unknown): { ok: boolean; revision: number } {
  const o = (brut ?? {}) as { ok?: unknown; revision?: unknown };
  return { ok: o.ok === true, revision: typeof o.revision === "number" ? o.revision : 0 };
}

function pluginDe(hote: HoteDetecte): Plugin | undefined {
  return hote.type === "mobile" ? (hote.plugin as Plugin) : undefined;
}

export interface PontServeurWifi {
  demarrerServeur(snapshotJson: string, port?: number): Promise<StatutServeurWifi>;
  arreterServeur(): Promise<{ ok: boolean }>;
  /** Never fails: the default status stands for anything that cannot be read. */
  lireEtatServeur(): Promise<StatutServeurWifi>;
  /** The same read, telling a failure apart from a stopped server. */
  lireEtatServeurDetaille(): Promise<LectureStatut>;
  pousserInstantane(snapshotJson: string): Promise<{ ok: boolean; revision: number }>;
  /** The records changed since the last push; undefined when this host only takes full ones. */
  pousserInstantanePartiel(
    changementsJson: string,
  ): Promise<{ ok: boolean; revision: number } | undefined>;
  /** `acquitter`: the `lot` of the previous answer, once the store holds what it carried. */
  tirerMutations(acquitter?: number): Promise<ResultatTirage>;
  revoquerSession(token: string): Promise<{ ok: boolean }>;
}

export function creerPontServeurWifi(
  trouverHote: () => HoteDetecte = detecterHote,
): PontServeurWifi {
  const lireEtatServeurDetaille = async (): Promise<LectureStatut> => {
    const hote = trouverHote();
    try {
      if (hote.type === "bureau") {
        const texte = await appelerCommandeBureau(hote.invoquer, "etat_serveur_wifi", {});
        return { ok: true, statut: lireStatut(JSON.parse(texte)) };
      }
      const plugin = pluginDe(hote);
      if (plugin?.wifiServerStatus) {
        return {
          ok: true,
          statut: lireStatut(jsonDuPlugin(await plugin.wifiServerStatus(), "wifiServerStatus")),
        };
      }
      return { ok: true, statut: statutParDefaut() };
    } catch (erreur) {
      return { ok: false, erreur: texteErreur(erreur), statut: statutParDefaut() };
    }
  };

  return {
    async demarrerServeur(snapshotJson, port = PORT_WIFI_DEFAUT) {
      const hote = trouverHote();
      if (hote.type === "bureau") {
        const texte = await appelerCommandeBureau(hote.invoquer, "demarrer_serveur_wifi", {
          port,
          snapshotJson,
        });
        return lireStatut(JSON.parse(texte));
      }
      const plugin = pluginDe(hote);
      if (plugin?.startWifiServer) {
        const reponse = await plugin.startWifiServer({ port, snapshotJson });
        return lireStatut(jsonDuPlugin(reponse, "startWifiServer"));
      }
      return { ...statutParDefaut(), url_base: origineDeLaPage() };
    },

    async arreterServeur() {
      const hote = trouverHote();
      if (hote.type === "bureau") {
        await appelerCommandeBureau(hote.invoquer, "arreter_serveur_wifi", {});
      } else {
        await pluginDe(hote)?.stopWifiServer?.();
      }
      return { ok: true };
    },

    lireEtatServeurDetaille,

    async lireEtatServeur() {
      return (await lireEtatServeurDetaille()).statut;
    },

    async pousserInstantane(snapshotJson) {
      const hote = trouverHote();
      let brut: unknown;
      if (hote.type === "bureau") {
        brut = JSON.parse(
          await appelerCommandeBureau(hote.invoquer, "maj_snapshot_wifi", { snapshotJson }),
        );
      } else {
        const plugin = pluginDe(hote);
        if (!plugin?.updateWifiSnapshot) return { ok: false, revision: 0 };
        brut = jsonDuPlugin(
          await plugin.updateWifiSnapshot({ snapshotJson }),
          "updateWifiSnapshot",
        );
      }
      return reponsePoussee(brut);
    },

    async pousserInstantanePartiel(changementsJson) {
      const hote = trouverHote();
      if (hote.type === "bureau") {
        return reponsePoussee(
          JSON.parse(
            await appelerCommandeBureau(hote.invoquer, "maj_partielle_snapshot_wifi", {
              changementsJson,
            }),
          ),
        );
      }
      const plugin = pluginDe(hote);
      if (!plugin?.updateWifiSnapshotPartial) return undefined;
      return reponsePoussee(
        jsonDuPlugin(
          await plugin.updateWifiSnapshotPartial({ changementsJson }),
          "updateWifiSnapshotPartial",
        ),
      );
    },

    async tirerMutations(acquitter = 0) {
      const hote = trouverHote();
      const args = acquitter > 0 ? { acquitter } : {};
      if (hote.type === "bureau") {
        const texte = await appelerCommandeBureau(hote.invoquer, "tirer_mutations_wifi", args);
        return lireResultatTirage(JSON.parse(texte));
      }
      const plugin = pluginDe(hote);
      if (plugin?.pullWifiMutations) {
        return lireResultatTirage(
          jsonDuPlugin(await plugin.pullWifiMutations(args), "pullWifiMutations"),
        );
      }
      return lireResultatTirage({ mutations: [], sessions: [], revision: 0 });
    },

    async revoquerSession(token) {
      const hote = trouverHote();
      if (hote.type === "bureau") {
        await appelerCommandeBureau(hote.invoquer, "revoquer_session_wifi", { token });
      } else {
        await pluginDe(hote)?.revokeWifiSession?.({ token });
      }
      return { ok: true };
    },
  };
}
