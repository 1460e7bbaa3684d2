// The fingerprints a phone computes to log in (up to four on a first access). With
// crypto.subtle the browser derives off the page's thread by itself; without it (plain
// http) a worker runs a derivation written for speed. Progress is reported per fingerprint.
import { ITERATIONS_EMPREINTE, deriverEmpreinte, pbkdf2Bibliotheque } from "../../../commun/pbkdf2";

export interface DemandeEmpreinte {
  secret: string;
  selHex: string;
}

export type Progression = (faites: number, total: number) => void;

export type DeriverEmpreintes = (
  demandes: readonly DemandeEmpreinte[],
  progression?: Progression,
) => Promise<string[]>;

type DeriverUne = (secret: string, selHex: string) => Promise<string>;

function enSerie(deriverUne: DeriverUne): DeriverEmpreintes {
  return async (demandes, progression) => {
    const empreintes: string[] = [];
    progression?.(0, demandes.length);
    for (const demande of demandes) {
      empreintes.push(await deriverUne(demande.secret, demande.selHex));
      progression?.(empreintes.length, demandes.length);
    }
    return empreintes;
  };
}

/** One worker for the derivations of one log-in; ended when they are done. */
function deriverDansTravailleur(iterations: number): DeriverEmpreintes {
  return async (demandes, progression) => {
    let travailleur: Worker;
    try {
      travailleur = new Worker(new URL("./travailleurEmpreinte.ts", import.meta.url), {
        type: "module",
      });
    } catch {
      // No worker: the pure library, which yields to the page between its rounds.
      return enSerie((s, sel) => deriverEmpreinte(s, sel, iterations, pbkdf2Bibliotheque))(
        demandes,
        progression,
      );
    }
    const bibliotheque: DeriverUne = (s, sel) =>
      deriverEmpreinte(s, sel, iterations, pbkdf2Bibliotheque);
    let enPanne = false;
    const parTravailleur: DeriverUne = (secret, selHex) =>
      new Promise((resoudre, rejeter) => {
        travailleur.onmessage = (e: MessageEvent<{ empreinte?: string; erreur?: string }>) =>
          e.data.empreinte ? resoudre(e.data.empreinte) : rejeter(new Error(e.data.erreur));
        travailleur.onerror = () => rejeter(new Error("travailleur indisponible"));
        travailleur.postMessage({ secret, selHex, iterations });
      });
    // A worker that cannot load (blocked script, old browser) hands over to the library.
    const une: DeriverUne = async (secret, selHex) => {
      if (!enPanne) {
        try {
          return await parTravailleur(secret, selHex);
        } catch {
          enPanne = true;
        }
      }
      return bibliotheque(secret, selHex);
    };
    try {
      return await enSerie(une)(demandes, progression);
    } finally {
      travailleur.terminate();
    }
  };
}

export function deriveurEmpreintes(iterations = ITERATIONS_EMPREINTE): DeriverEmpreintes {
  const subtil = globalThis.crypto?.subtle;
  if (subtil && typeof subtil.deriveBits === "function")
    return enSerie((secret, selHex) => deriverEmpreinte(secret, selHex, iterations));
  return deriverDansTravailleur(iterations);
}
