// Background worker that builds and renders the PDF documents, so that a long
// list does not freeze the interface while its PDF is produced. It receives the
// plain request (definitions hold functions and cannot be posted) and answers
// with the base64 bytes or the generator's error text.

// The worker is started on the first document only, so importing the generator
// and its fonts directly still keeps them out of the start-up script.
import * as modulePdfMake from "pdfmake/build/pdfmake";
import * as moduleVfs from "pdfmake/build/vfs_fonts";
import { creerGenerateur, rendreAvecGenerateur } from "./generateur";
import { definitionDuTravail, type TravailPdf } from "./travauxPdf";

export interface MessageVersTravailleur {
  numero: number;
  travail: TravailPdf;
}

export type ReponseTravailleur =
  | { numero: number; ok: true; base64: string }
  | { numero: number; ok: false; erreur: string }
  /** Sent once, when the worker and its generator are loaded. */
  | { pret: true };

const portee = self as unknown as {
  onmessage: ((evenement: MessageEvent<MessageVersTravailleur>) => void) | null;
  postMessage(message: ReponseTravailleur): void;
};

const generateur = creerGenerateur(modulePdfMake, moduleVfs);

portee.onmessage = async (evenement) => {
  const { numero, travail } = evenement.data;
  try {
    const base64 = await rendreAvecGenerateur(generateur, definitionDuTravail(travail));
    portee.postMessage({ numero, ok: true, base64 });
  } catch (erreur) {
    portee.postMessage({
      numero,
      ok: false,
      erreur: erreur instanceof Error ? erreur.message : String(erreur),
    });
  }
};

portee.postMessage({ pret: true });
