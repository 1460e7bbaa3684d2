// Status banner of a collaborator's device, above the header: online or offline, who
// is connected, how many changes wait, and the changes the owner's server refused.
import "./secondaire.css";
import { useState } from "preact/hooks";
import { libelleRole } from "../../records/roles/roles";
import type { EtatClientWifi } from "./clientSecondaire";

export interface ProprietesBanniereSecondaire {
  etat: EtatClientWifi;
  onSynchroniser: () => void;
  onDeconnexion: () => void;
  onOublierRefus: (seq: number) => void;
  /** Module name of a table, for the refusal list. */
  nomTable: (table: string) => string;
}

export function BanniereSecondaire({ etat, ...p }: ProprietesBanniereSecondaire) {
  const [refusOuverts, setRefusOuverts] = useState(false);
  const compte = etat.compte;
  const attente = etat.file.length;
  return (
    <div
      class={`banniere-wifi ${etat.enLigne ? "en-ligne" : "hors-ligne"}`}
      data-testid="banniere-wifi-secondaire"
    >
      <span data-testid="statut-wifi-secondaire">
        {etat.enLigne ? "Connecté au Wi-Fi équipe" : "Hors ligne (brouillons locaux actifs)"}
        {compte && ` · ${compte.nom_complet} (${libelleRole(compte.role)})`}
        {attente > 0 && (
          <strong data-testid="compteur-brouillons-wifi">
            {" "}
            · {attente} opération(s) en attente
          </strong>
        )}
      </span>
      <span class="banniere-actions">
        {etat.refus.length > 0 && (
          <button
            type="button"
            data-testid="btn-refus-wifi"
            onClick={() => setRefusOuverts((o) => !o)}
          >
            {etat.refus.length} modification(s) refusée(s)
          </button>
        )}
        <button type="button" data-testid="btn-sync-wifi-maintenant" onClick={p.onSynchroniser}>
          Synchroniser
        </button>
        <button type="button" data-testid="btn-deconnexion-wifi" onClick={p.onDeconnexion}>
          Déconnexion
        </button>
      </span>
      {etat.alerte && (
        <p class="banniere-alerte" role="alert">
          {etat.alerte}
        </p>
      )}
      {refusOuverts && etat.refus.length > 0 && (
        <ul class="liste-refus-wifi" data-testid="liste-refus-wifi">
          {etat.refus.map((r) => {
            const op = r.operation;
            const id = op.type === "delete" ? op.id : op.record?.id;
            return (
              <li key={r.seq}>
                <span>
                  {op.type === "delete" ? "Suppression" : "Enregistrement"} · {p.nomTable(op.table)}{" "}
                  · Fiche {String(id ?? "").slice(0, 12)} : {r.erreur}
                </span>
                <button
                  type="button"
                  onClick={() => r.seq !== undefined && p.onOublierRefus(r.seq)}
                >
                  Retirer de la liste
                </button>
              </li>
            );
          })}
        </ul>
      )}
    </div>
  );
}
