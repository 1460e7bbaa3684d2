// Worker checking one part of the audit journal: it opens the store by its name,
// reads and hashes its part, answers with the part's report and is ended. The
// page's thread only joins the reports, so the interface keeps answering.
import { verifierPlage } from "./verificationParPlages";
import type { PlageJournal } from "./lectureParLots";

export interface DemandeVerification {
  nomBase: string;
  plage: PlageJournal;
  depuisGenese: boolean;
}

function ouvrir(nom: string): Promise<IDBDatabase> {
  return new Promise((resoudre, rejeter) => {
    const requete = indexedDB.open(nom);
    requete.onsuccess = () => resoudre(requete.result);
    requete.onerror = () => rejeter(requete.error);
    // Only an existing store may be checked: never create one under that name.
    requete.onupgradeneeded = () => requete.transaction?.abort();
  });
}

self.onmessage = async (evenement: MessageEvent<DemandeVerification>) => {
  const { nomBase, plage, depuisGenese } = evenement.data;
  try {
    const idb = await ouvrir(nomBase);
    try {
      self.postMessage({ bilan: await verifierPlage(idb, plage, depuisGenese) });
    } finally {
      idb.close();
    }
  } catch (erreur) {
    self.postMessage({ erreur: erreur instanceof Error ? erreur.message : String(erreur) });
  }
};
