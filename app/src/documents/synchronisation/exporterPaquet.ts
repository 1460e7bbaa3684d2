// Export of a sync package: every real record of the five modules and the
// deletion list, read in one read-only transaction, written as "sync-pnt-<ms>.json".
import Dexie from "dexie";
import { octetsAleatoires } from "../../commun/aleatoire";
import { maintenantIso, maintenantMs } from "../../commun/horloge";
import { CatalogueModules, type ValeursFiche } from "../../records/catalogue";
import {
  baseCourante,
  lireFichesNatives,
  lireListeTombstones,
  messageEchecBase,
  type Resultat,
} from "../../records/store";
import { enregistrerFichierParMorceaux } from "../hote/enregistrementMorceaux";
import {
  ecrireTable,
  morceauxPaquet,
  nomFichierPaquet,
  TYPE_MIME_PAQUET,
  type ContenuPaquet,
} from "./paquet";

/** Key in `meta` of this device's short name written in its packages. */
export const CLE_IDENTIFIANT_APPAREIL = "identifiant_appareil";

async function identifiantAppareil(): Promise<string> {
  const base = baseCourante();
  return base.transaction("rw", base.meta, async () => {
    const valeur = (await base.meta.get(CLE_IDENTIFIANT_APPAREIL))?.valeur;
    if (typeof valeur === "string" && valeur !== "") return valeur;
    const hex = Array.from(octetsAleatoires(4), (o) => o.toString(16).padStart(2, "0")).join("");
    const nouveau = `pnt-${hex}`;
    await base.meta.put({ cle: CLE_IDENTIFIANT_APPAREIL, valeur: nouveau });
    return nouveau;
  });
}

/**
 * What a package carries, read as one consistent snapshot. `ecrireTables`: each
 * table is written as package text as soon as it is read, while the next one is
 * read (what an export does), instead of being kept as records.
 */
export async function lireContenuPaquet(
  ecrireTables = false,
): Promise<Resultat<{ contenu: ContenuPaquet }>> {
  const base = baseCourante();
  try {
    const appareil = await identifiantAppareil();
    const noms = CatalogueModules.map((m) => m.table);
    const { tables, tombstones } = await base.transaction(
      "r",
      [...noms.map((nom) => base.tableModule(nom)), base.meta],
      (transaction) =>
        Dexie.Promise.all([
          lireFichesNatives<ContenuPaquet["tables"][number][1]>(
            transaction,
            noms,
            (f) => f.est_formation !== true,
            (fiches) => (ecrireTables ? ecrireTable(fiches as ValeursFiche[]) : fiches),
          ),
          lireListeTombstones(base),
        ]).then(([fiches, tombstones]) => ({
          tables: noms.map((nom, i) => [nom, fiches[i]] as const),
          tombstones,
        })),
    );
    return { ok: true, contenu: { appareil, genereLe: maintenantIso(), tables, tombstones } };
  } catch (erreur) {
    return { ok: false, message: messageEchecBase("Lecture des fiches du paquet", erreur) };
  }
}

export async function exporterPaquet(): Promise<Resultat<{ message: string }>> {
  const lecture = await lireContenuPaquet(true);
  if (!lecture.ok) return lecture;
  const { contenu } = lecture;
  // Handed over piece by piece: a large package is never one string nor one message.
  const sauvegarde = await enregistrerFichierParMorceaux(
    nomFichierPaquet(maintenantMs()),
    TYPE_MIME_PAQUET,
    morceauxPaquet(contenu),
  );
  if (!sauvegarde.ok) return { ok: false, message: sauvegarde.message };
  return {
    ok: true,
    message: `Paquet de synchronisation exporté (incluant ${contenu.tombstones.length} suppression(s)). ${sauvegarde.message}`,
  };
}
