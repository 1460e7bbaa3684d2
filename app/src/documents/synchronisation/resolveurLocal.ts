// The owner's resolver: writes the chosen version straight into the local store,
// above every version seen, with its audit entry, after re-reading the record.
import { nouvelUuid } from "../../commun/aleatoire";
import { maintenantIso } from "../../commun/horloge";
import { estTableModule, type ValeursFiche } from "../../records/catalogue";
import { ACTIONS_JOURNAL, ecrireEntreeJournal } from "../../records/journal";
import {
  baseCourante,
  ecrireListeTombstones,
  lireListeTombstones,
  messageEchecBase,
  signalerDonneesModifiees,
  type FicheModule,
} from "../../records/store";
import { fichesEquivalentes, versionAffichee } from "./comparaison";
import {
  annoncerConflits,
  ecrireListeConflits,
  fusionnerConflits,
  lireListeConflits,
} from "./conflitsEnAttente";
import type {
  ChoixConflit,
  ConflitSynchronisation,
  ResolveurConflits,
  ResultatResolution,
} from "./types";

/** True when `stockee` is still the state the comparison was made on. */
export function memeEtatStocke(stockee: ValeursFiche, comparee: ValeursFiche): boolean {
  if (versionAffichee(stockee) !== versionAffichee(comparee)) return false;
  return stockee.op_uuid === comparee.op_uuid || fichesEquivalentes(stockee, comparee);
}

/**
 * True for the side that stands for a deletion (a change pulled from the LAN that deleted
 * the record): nothing but its id and version.
 */
export function estCoteSuppression(fiche: ValeursFiche): boolean {
  return Object.keys(fiche).every((cle) => cle === "id" || cle === "version_enregistrement");
}

/** The version a resolution writes: one above the two sides and the stored record. */
export function versionResolue(conflit: ConflitSynchronisation, stockee: ValeursFiche): number {
  return (
    Math.max(
      versionAffichee(conflit.local),
      versionAffichee(conflit.distant),
      versionAffichee(stockee),
    ) + 1
  );
}

export const messageConflitResolu = (id: string, choix: ChoixConflit): string =>
  `Conflit résolu sur ${id.slice(0, 10)} (${
    choix === "local" ? "version locale conservée" : "version distante appliquée"
  }).`;

export const MESSAGE_CONFLIT_ACTUALISE =
  "Cette fiche a changé depuis la comparaison : vérifiez les deux versions avant de choisir.";

type Issue =
  | { type: "ecrit"; restants: ConflitSynchronisation[] }
  | { type: "actualise"; conflit: ConflitSynchronisation; restants: ConflitSynchronisation[] }
  | { type: "supprimee"; restants: ConflitSynchronisation[] };

/** Resolver for the owner's device; `utilisateur` is written in the journal. */
export function creerResolveurLocal(utilisateur: string): ResolveurConflits {
  return {
    async resoudre(conflit, choix): Promise<ResultatResolution> {
      const { table, id } = conflit;
      if (!estTableModule(table)) {
        return {
          ok: false,
          message: `Module inconnu : « ${table} ». Aucune donnée n'a été modifiée.`,
        };
      }
      const base = baseCourante();
      const tableFiches = base.tableModule(table);
      const coteStocke = conflit.cote_stocke ?? "local";
      const sansCeConflit = (liste: ConflitSynchronisation[]) =>
        liste.filter((c) => c.table !== table || c.id !== id);
      const auditer = (details: string) =>
        ecrireEntreeJournal(
          base,
          utilisateur,
          choix === "local"
            ? ACTIONS_JOURNAL.CONFLIT_RESOLU_LOCAL
            : ACTIONS_JOURNAL.CONFLIT_RESOLU_DISTANT,
          `${table}:${id}`,
          details,
        );
      /** The chosen side at `version`, fresh `op_uuid`, now; with its audit entry. */
      const ecrireChoix = async (choisie: ValeursFiche, version: number) => {
        await tableFiches.put({
          ...choisie,
          id,
          version_enregistrement: version,
          op_uuid: nouvelUuid(),
          modifie_le: maintenantIso(),
        } as FicheModule);
        await auditer(`version=${version}`);
      };
      let issue: Issue;
      try {
        // Re-read, write, audit entry and pending-list change commit together.
        issue = await base.transaction("rw", [tableFiches, base.journal, base.meta], async () => {
          const stockee = await tableFiches.get(id);
          const liste = await lireListeConflits(base);
          if (!stockee) {
            const restants = sansCeConflit(liste);
            await ecrireListeConflits(base, restants);
            if (!estCoteSuppression(conflit[coteStocke])) return { type: "supprimee", restants };
            // Compared with the deletion itself: keeping the owner's version brings the record
            // back (and its tombstone goes, as for a record received after its deletion);
            // taking the distant side keeps it deleted.
            if (choix === "local") {
              await ecrireChoix(conflit.local, versionResolue(conflit, conflit[coteStocke]));
              const tombstones = await lireListeTombstones(base);
              const sansLaFiche = tombstones.filter((t) => t.table !== table || t.id !== id);
              if (sansLaFiche.length !== tombstones.length) {
                await ecrireListeTombstones(base, sansLaFiche);
              }
            } else {
              await auditer("suppression conservée");
            }
            return { type: "ecrit", restants };
          }
          if (!memeEtatStocke(stockee, conflit[coteStocke])) {
            const actualise: ConflitSynchronisation = { ...conflit, [coteStocke]: stockee };
            const restants = fusionnerConflits(liste, [actualise]);
            await ecrireListeConflits(base, restants);
            return { type: "actualise", conflit: actualise, restants } as Issue;
          }
          await ecrireChoix(
            choix === "local" ? conflit.local : conflit.distant,
            versionResolue(conflit, stockee),
          );
          const restants = sansCeConflit(liste);
          await ecrireListeConflits(base, restants);
          return { type: "ecrit", restants } as Issue;
        });
      } catch (erreur) {
        return { ok: false, message: messageEchecBase("Résolution du conflit", erreur) };
      }
      annoncerConflits(issue.restants);
      if (issue.type === "actualise") {
        return { ok: false, message: MESSAGE_CONFLIT_ACTUALISE, conflitActualise: issue.conflit };
      }
      if (issue.type === "supprimee") {
        return {
          ok: true,
          message: `Conflit retiré : la fiche ${id.slice(0, 10)} a été supprimée entre-temps sur cet appareil.`,
        };
      }
      signalerDonneesModifiees();
      return { ok: true, message: messageConflitResolu(id, choix) };
    },
  };
}
