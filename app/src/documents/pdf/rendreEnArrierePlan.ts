// Renders PDF documents in a background worker when the platform offers
// one, otherwise (or once the worker has failed to start) on the interface thread.
// The worker is started on the first document and kept, like the generator.

import type { DemandeCertificat } from "../certificat/definitionCertificat";
import type { DemandeDocumentA4 } from "../types";
import { rendrePdfBase64 } from "./generateur";
import type { MessageVersTravailleur, ReponseTravailleur } from "./travailleurPdf";
import { definitionDuTravail, type TravailPdf } from "./travauxPdf";

interface Attente {
  resoudre: (base64: string) => void;
  rejeter: (erreur: Error) => void;
  travail: TravailPdf;
}

/** A worker that has not said it is ready by then (blocked scheme, broken script) is given up. */
const DELAI_DEMARRAGE_TRAVAILLEUR_MS = 20_000;

const decodeurAscii = new TextDecoder();
let travailleur: Worker | null = null;
let travailleurIndisponible = false;
let prochainNumero = 1;
const attentes = new Map<number, Attente>();

/** Renders on the interface thread (tests, platforms without workers, worker failure). */
function rendreIci(travail: TravailPdf): Promise<string> {
  try {
    return rendrePdfBase64(definitionDuTravail(travail));
  } catch (erreur) {
    return Promise.reject(erreur);
  }
}

/** The worker could not start or crashed: pending documents are rendered here instead. */
function abandonnerTravailleur(): void {
  travailleurIndisponible = true;
  travailleur?.terminate();
  travailleur = null;
  const enCours = [...attentes.values()];
  attentes.clear();
  for (const attente of enCours) rendreIci(attente.travail).then(attente.resoudre, attente.rejeter);
}

function obtenirTravailleur(): Worker | null {
  if (travailleurIndisponible || typeof Worker !== "function") return null;
  if (travailleur) return travailleur;
  try {
    travailleur = new Worker(new URL("./travailleurPdf.ts", import.meta.url), { type: "module" });
  } catch {
    travailleurIndisponible = true;
    return null;
  }
  const surveillance = setTimeout(abandonnerTravailleur, DELAI_DEMARRAGE_TRAVAILLEUR_MS);
  travailleur.onmessage = (evenement: MessageEvent<ReponseTravailleur>) => {
    const reponse = evenement.data;
    if ("pret" in reponse) {
      clearTimeout(surveillance);
      return;
    }
    const attente = attentes.get(reponse.numero);
    if (!attente) return;
    attentes.delete(reponse.numero);
    if (reponse.ok) attente.resoudre(decodeurAscii.decode(reponse.base64Ascii));
    else attente.rejeter(new Error(reponse.erreur));
  };
  travailleur.onerror = (evenement) => {
    evenement.preventDefault?.();
    clearTimeout(surveillance);
    abandonnerTravailleur();
  };
  return travailleur;
}

/** Base64 of a document's PDF; rejects with the generator's error text. */
export function rendreTravailBase64(travail: TravailPdf): Promise<string> {
  const actif = obtenirTravailleur();
  if (!actif) return rendreIci(travail);
  return new Promise<string>((resoudre, rejeter) => {
    const numero = prochainNumero++;
    attentes.set(numero, { resoudre, rejeter, travail });
    try {
      actif.postMessage({ numero, travail } satisfies MessageVersTravailleur);
    } catch {
      // A request that cannot be copied to the worker is rendered here.
      attentes.delete(numero);
      rendreIci(travail).then(resoudre, rejeter);
    }
  });
}

/** Base64 of the PDF of an A4 table document. */
export function rendreTableauA4Base64(demande: DemandeDocumentA4): Promise<string> {
  return rendreTravailBase64({ type: "tableau", demande });
}

/** Base64 of the PDF of a certificate or diploma. */
export function rendreCertificatBase64(demande: DemandeCertificat): Promise<string> {
  return rendreTravailBase64({ type: "certificat", demande });
}
