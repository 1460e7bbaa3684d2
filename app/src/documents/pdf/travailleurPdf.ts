// Background worker that builds and renders the PDF documents, so that a long
// list does not freeze the interface while its PDF is produced. It receives the
// plain request (definitions hold functions and cannot be posted) and answers
// with the file's base64 text as ASCII bytes, handed over without a copy, or the
// generator's error text.

// The worker is started on the first document only, so importing the generator
// and its fonts directly still keeps them out of the start-up script.
import * as modulePdfMake from "pdfmake/build/pdfmake";
import * as moduleVfs from "pdfmake/build/vfs_fonts";
import { base64EnOctetsAscii } from "../hote/encodage";
import { creerGenerateur, rendreOctetsPdf } from "./generateur";
import { definitionDuTravail, type TravailPdf } from "./travauxPdf";

export interface MessageVersTravailleur {
  numero: number;
  travail: TravailPdf;
}

export type ReponseTravailleur =
  | { numero: number; ok: true; base64Ascii: ArrayBuffer }
  | { numero: number; ok: false; erreur: string }
  /** Sent once, when the worker and its generator are loaded. */
  | { pret: true };

const portee = self as unknown as {
  onmessage: ((evenement: MessageEvent<MessageVersTravailleur>) => void) | null;
  postMessage(message: ReponseTravailleur, transfert?: Transferable[]): void;
};

const generateur = creerGenerateur(modulePdfMake, moduleVfs);

portee.onmessage = async (evenement) => {
  const { numero, travail } = evenement.data;
  try {
    const octets = await rendreOctetsPdf(generateur, definitionDuTravail(travail));
    const base64Ascii = base64EnOctetsAscii(octets).buffer as ArrayBuffer;
    portee.postMessage({ numero, ok: true, base64Ascii }, [base64Ascii]);
  } catch (erreur) {
    portee.postMessage({
      numero,
      ok: false,
      erreur: erreur instanceof Error ? erreur.message : String(erreur),
    });
  }
};

portee.postMessage({ pret: true });
