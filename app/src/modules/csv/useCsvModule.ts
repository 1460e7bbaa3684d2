// CSV state of the module screen: the hidden file input, the running export or
// import (one at a time) and its progress, shown once the work lasts over 1 s.
import { useEffect, useRef, useState } from "preact/hooks";
import type { DefinitionModule, ValeursFiche } from "../../records/catalogue";
import { MESSAGE_ROLE_LECTEUR } from "../../records/csv";
import type { SourceDonnees } from "../ecran/operationsModule";
import { exporterCsv } from "./exportCsv";
import { importerCsv, type EtapeImport } from "./importCsv";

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

export function useCsvModule(c: ContexteCsv) {
  const entreeFichier = useRef<HTMLInputElement>(null);
  const [enCours, setEnCours] = useState(false);
  const [progression, setProgression] = useState<ProgressionCsv | null>(null);
  const [progressionVisible, setProgressionVisible] = useState(false);
  const occupe = useRef(false);
  const contexte = useRef(c);
  contexte.current = c;
  const minuteur = useRef<ReturnType<typeof setTimeout>>();
  useEffect(() => () => clearTimeout(minuteur.current), []);

  const executer = async (travail: (suivre: (p: ProgressionCsv) => void) => Promise<string>) => {
    if (occupe.current) return;
    occupe.current = true;
    setEnCours(true);
    setProgression(null);
    minuteur.current = setTimeout(() => setProgressionVisible(true), DELAI_PROGRESSION_MS);
    try {
      contexte.current.onMessage(await travail(setProgression));
    } finally {
      clearTimeout(minuteur.current);
      setProgressionVisible(false);
      setProgression(null);
      setEnCours(false);
      occupe.current = false;
    }
  };

  const exporter = (fiches: readonly ValeursFiche[]) =>
    executer((suivre) =>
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
    void executer(async (suivre) => {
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
    progression: progressionVisible ? progression : null,
    exporter,
    choisirFichier,
    fichierChoisi,
  };
}

export type CsvModule = ReturnType<typeof useCsvModule>;
