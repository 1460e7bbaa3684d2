// CSV state of the module screen: the hidden file input, the running export or
// import (one at a time) and its progress, shown once the work lasts over 1 s.
import { useEffect, useRef, useState } from "preact/hooks";
import type { DefinitionModule, ValeursFiche } from "../../records/catalogue";
import { MESSAGE_ILLISIBLE, MESSAGE_ROLE_LECTEUR } from "../../records/csv";
import type { SourceDonnees } from "../ecran/operationsModule";
import { exporterCsv } from "./exportCsv";
import { importerCsv, type EtapeImport } from "./importCsv";

/** An export that failed without a message of the host's (a fault of ours). */
export const MESSAGE_ECHEC_EXPORT = "Échec de l'export CSV.";

/** Work shorter than this shows no progress bar. */
export const DELAI_PROGRESSION_MS = 1000;

export type EtapeCsv = EtapeImport | "export";

export interface ProgressionCsv {
  etape: EtapeCsv;
  /** From 0 to 1. */
  part: number;
}

export interface ContexteCsv {
  module: DefinitionModule;
  /** Read at the time of the action (the screen's current data source). */
  source: () => SourceDonnees;
  peutEcrire: boolean;
  devise: string;
  onMessage: (message: string) => void;
  /** After records were written or sent: reload the list, tell the shell. */
  apresImport: () => Promise<void> | void;
}

/**
 * The running work's progress, shown once the work has lasted `DELAI_PROGRESSION_MS`.
 * Only the progress line listens to it: an update re-renders nothing else.
 */
export class SuiviProgression {
  private etat: ProgressionCsv | null = null;
  private visible = false;
  private readonly ecouteurs = new Set<() => void>();

  /** The progress to show, or null while none is shown. */
  lire(): ProgressionCsv | null {
    return this.visible ? this.etat : null;
  }
  ecouter(ecouteur: () => void): () => void {
    this.ecouteurs.add(ecouteur);
    return () => void this.ecouteurs.delete(ecouteur);
  }
  ecrire(etat: ProgressionCsv | null): void {
    this.etat = etat;
    this.annoncer();
  }
  montrer(visible: boolean): void {
    this.visible = visible;
    this.annoncer();
  }
  private annoncer(): void {
    for (const ecouteur of this.ecouteurs) ecouteur();
  }
}

export function useCsvModule(c: ContexteCsv) {
  const entreeFichier = useRef<HTMLInputElement>(null);
  const [enCours, setEnCours] = useState(false);
  const [suivi] = useState(() => new SuiviProgression());
  const occupe = useRef(false);
  const contexte = useRef(c);
  contexte.current = c;
  const minuteur = useRef<ReturnType<typeof setTimeout>>();
  useEffect(() => () => clearTimeout(minuteur.current), []);

  /** `siErreur`: the message when the work throws instead of answering one. */
  const executer = async (
    siErreur: string,
    travail: (suivre: (p: ProgressionCsv) => void) => Promise<string>,
  ) => {
    if (occupe.current) return;
    occupe.current = true;
    setEnCours(true);
    suivi.ecrire(null);
    minuteur.current = setTimeout(() => suivi.montrer(true), DELAI_PROGRESSION_MS);
    try {
      contexte.current.onMessage(await travail((p) => suivi.ecrire(p)));
    } catch {
      contexte.current.onMessage(siErreur);
    } finally {
      clearTimeout(minuteur.current);
      suivi.montrer(false);
      suivi.ecrire(null);
      setEnCours(false);
      occupe.current = false;
    }
  };

  const exporter = (fiches: readonly ValeursFiche[]) =>
    executer(MESSAGE_ECHEC_EXPORT, (suivre) =>
      exporterCsv(contexte.current.module, fiches, {
        surAvancement: (part) => suivre({ etape: "export", part }),
      }),
    );

  const choisirFichier = () => {
    if (!contexte.current.peutEcrire) {
      contexte.current.onMessage(MESSAGE_ROLE_LECTEUR);
      return;
    }
    entreeFichier.current?.click();
  };

  const fichierChoisi = (entree: HTMLInputElement) => {
    const fichier = entree.files?.[0];
    // Cleared at once, so that choosing the same file again fires a change.
    entree.value = "";
    if (!fichier) return;
    void executer(MESSAGE_ILLISIBLE, async (suivre) => {
      const { module, source, peutEcrire, devise } = contexte.current;
      const issue = await importerCsv(module, fichier, {
        source: source(),
        peutEcrire,
        devise,
        surProgression: (etape, part) => suivre({ etape, part }),
      });
      if (issue.importees > 0) await contexte.current.apresImport();
      return issue.message;
    });
  };

  return {
    entreeFichier,
    enCours,
    suivi,
    exporter,
    choisirFichier,
    fichierChoisi,
  };
}

export type CsvModule = ReturnType<typeof useCsvModule>;
