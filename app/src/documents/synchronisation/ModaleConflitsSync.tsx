// The conflict dialog: the first pending conflict side by side, settled by a
// choice (through the given resolver) or put off with every other one ("Reporter").
// Shown by the root over any screen while the pending list is not empty.
import "./synchronisation.css";
import { useState } from "preact/hooks";
import { Dialogue } from "../../ui/dialogue/Dialogue";
import { lignesComparaison, nomModuleConflit, versionAffichee } from "./comparaison";
import {
  ajouterConflitsEnAttente,
  retirerConflitEnAttente,
  viderConflitsEnAttente,
} from "./conflitsEnAttente";
import type { ChoixConflit, ConflitSynchronisation, ResolveurConflits } from "./types";

export interface ProprietesModaleConflitsSync {
  /** The pending list; the dialog works on the first entry. */
  conflits: readonly ConflitSynchronisation[];
  resolveur: ResolveurConflits;
  /** Outcome of a resolution, for the message line of the screen underneath. */
  onMessage?: (message: string) => void;
}

export const TEXTE_EXPLICATION_CONFLIT =
  "Cette fiche a été modifiée en parallèle sur deux appareils. Comparez les champs ci-dessous et choisissez la version à conserver : aucune donnée n'est écrasée silencieusement.";

export function titreConflits(restants: number): string {
  return `Conflit de synchronisation (${restants} ${restants > 1 ? "restants" : "restant"})`;
}

export function ModaleConflitsSync({
  conflits,
  resolveur,
  onMessage,
}: ProprietesModaleConflitsSync) {
  const [occupe, setOccupe] = useState(false);
  const [message, setMessage] = useState("");
  const conflit = conflits[0];
  if (!conflit) return null;

  const choisir = async (choix: ChoixConflit) => {
    if (occupe) return;
    setOccupe(true);
    try {
      const resultat = await resolveur.resoudre(conflit, choix);
      if (resultat.ok) {
        setMessage("");
        const retrait = await retirerConflitEnAttente(conflit.table, conflit.id);
        onMessage?.(retrait.ok ? resultat.message : `${resultat.message} ${retrait.message}`);
        return;
      }
      if (resultat.conflitActualise) await ajouterConflitsEnAttente([resultat.conflitActualise]);
      setMessage(resultat.message);
    } finally {
      setOccupe(false);
    }
  };

  const reporter = async () => {
    if (occupe) return;
    setOccupe(true);
    try {
      const garde = resolveur.reporter ? await resolveur.reporter(conflits) : undefined;
      if (garde && !garde.ok) return setMessage(garde.message);
      const resultat = await viderConflitsEnAttente();
      if (!resultat.ok) setMessage(resultat.message);
    } finally {
      setOccupe(false);
    }
  };

  const lignes = lignesComparaison(conflit);
  return (
    // A new key per conflict: the next one is focused like a new dialog. No Escape: a
    // conflict is settled or put off ("Reporter").
    <Dialogue
      key={`${conflit.table}:${conflit.id}`}
      titre="Résolution de conflit de synchronisation"
      titreMasque
      largeur="large"
      classe="modale-conflits"
      classeVoile="voile-conflits"
      testId="modal-conflits-sync"
      fermerSurVoile={false}
    >
      <div class="conflits-entete">
        <h2>{titreConflits(conflits.length)}</h2>
        <button type="button" disabled={occupe} onClick={() => void reporter()}>
          Reporter
        </button>
      </div>
      <p class="conflits-ligne-fiche">
        <span>Module : {nomModuleConflit(conflit.table)}</span>
        <span aria-hidden="true"> · </span>
        <span>Fiche {conflit.id.slice(0, 12)}</span>
        <span aria-hidden="true"> · </span>
        <span class="conflits-badge" data-testid="conflit-origine">
          {conflit.origine}
        </span>
      </p>
      <p>{TEXTE_EXPLICATION_CONFLIT}</p>
      {message && (
        <p class="conflits-message" role="status" data-testid="conflit-message">
          {message}
        </p>
      )}
      <div class="conflits-table-defilement">
        <table class="conflits-table">
          <thead>
            <tr>
              <th scope="col">Champ</th>
              <th scope="col">Ma version locale (v{versionAffichee(conflit.local)})</th>
              <th scope="col">Version distante / Maître (v{versionAffichee(conflit.distant)})</th>
            </tr>
          </thead>
          <tbody>
            {lignes.map((ligne) => (
              <tr
                key={ligne.cle}
                class={ligne.differente ? "ligne-differente" : undefined}
                data-cle={ligne.cle}
              >
                <th scope="row">{ligne.libelle}</th>
                <td>{ligne.local}</td>
                <td>{ligne.distant}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      <div class="conflits-boutons">
        <button
          type="button"
          data-testid="conflit-prendre-distant"
          disabled={occupe}
          onClick={() => void choisir("distant")}
        >
          Prendre la version distante
        </button>
        <button
          type="button"
          class="bouton-principal"
          data-testid="conflit-garder-local"
          disabled={occupe}
          onClick={() => void choisir("local")}
        >
          Garder ma version locale
        </button>
      </div>
    </Dialogue>
  );
}
