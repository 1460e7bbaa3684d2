// Team screen, LAN half: the server card with its badge and toggle, the connected
// devices with "Révoquer cet appareil", and the check of an invitation code read
// out by a collaborator. What a device sent (its label) is shown as text only.
import { useId, useState } from "preact/hooks";
import type { EtatPartageWifi } from "./echangeWifi";
import type { SessionWifi } from "./statutServeur";

/** "14:07:32": hours, minutes and seconds of an instant in local time. */
export function heureLocaleComplete(ms: number): string {
  const d = new Date(ms);
  return [d.getHours(), d.getMinutes(), d.getSeconds()]
    .map((n) => String(n).padStart(2, "0"))
    .join(":");
}

export interface ProprietesPartieWifi {
  etat: EtatPartageWifi;
  occupe: boolean;
  libelleRole: (role: string) => string;
  onBasculer: () => void;
  onRevoquer: (session: SessionWifi) => void;
  /** Resolves true when the code was accepted (the input is then emptied). */
  onValiderCode: (code: string) => Promise<boolean>;
}

function TableAppareils(props: {
  sessions: readonly SessionWifi[];
  occupe: boolean;
  libelleRole: (role: string) => string;
  onRevoquer: (session: SessionWifi) => void;
}) {
  return (
    <div class="tableau-defilant" tabIndex={0} role="region" aria-label="Appareils Wi-Fi connectés">
      <table class="tableau" data-testid="table-appareils-wifi">
        <thead>
          <tr>
            <th scope="col">Collaborateur</th>
            <th scope="col">Rôle</th>
            <th scope="col">Appareil</th>
            <th scope="col">Dernière activité</th>
            <th scope="col">Action</th>
          </tr>
        </thead>
        <tbody>
          {props.sessions.map((s) => (
            <tr key={s.token} data-token-debut={s.token.slice(0, 10)}>
              <td>
                {s.nom_complet} ({s.identifiant})
              </td>
              <td>{props.libelleRole(s.role)}</td>
              <td class="cellule-cible">{s.device_label}</td>
              <td class="nowrap">{heureLocaleComplete(s.derniere_activite_ms)}</td>
              <td>
                <button
                  type="button"
                  class="bouton-danger"
                  disabled={props.occupe}
                  onClick={() => props.onRevoquer(s)}
                >
                  Révoquer cet appareil
                </button>
              </td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}

function FormulaireCode(props: { occupe: boolean; onValider: (code: string) => Promise<boolean> }) {
  const id = useId();
  const [code, setCode] = useState("");
  const valider = async (evenement: Event) => {
    evenement.preventDefault();
    if (await props.onValider(code)) setCode("");
  };
  return (
    <form class="formulaire-code-invitation" onSubmit={valider}>
      <label for={id} class="titre-section">
        Vérifier un code d'invitation (15 minutes)
      </label>
      <div class="rangee-boutons">
        <input
          id={id}
          type="text"
          inputMode="numeric"
          autocomplete="off"
          maxLength={6}
          placeholder="Code à 6 chiffres"
          data-testid="input-rejoindre-code"
          value={code}
          onInput={(e) => {
            const chiffres = e.currentTarget.value.replace(/\D/g, "").slice(0, 6);
            e.currentTarget.value = chiffres;
            setCode(chiffres);
          }}
        />
        <button type="submit" data-testid="btn-valider-code" disabled={props.occupe}>
          Valider l'invitation
        </button>
      </div>
    </form>
  );
}

export function PartieWifi(props: ProprietesPartieWifi) {
  const { statut, alerte } = props.etat;
  return (
    <div class="carte-ecran partie-wifi">
      <h3 class="titre-section">Partage Wi-Fi local multi-appareils</h3>
      <p>
        Transformez cet appareil maître en serveur Wi-Fi local (zéro cloud). Vos collaborateurs se
        connectent via leur navigateur ou QR Code sur le même réseau Wi-Fi.
      </p>
      <div class="rangee-boutons rangee-serveur-wifi">
        <span
          class={statut.actif ? "badge badge-vert" : "badge badge-gris-wifi"}
          data-testid="badge-serveur-wifi"
        >
          {statut.actif ? `Actif · ${statut.url_base}` : "Serveur Wi-Fi arrêté"}
        </span>
        <button
          type="button"
          class={statut.actif ? "bouton-danger" : "bouton-principal"}
          data-testid="btn-toggle-wifi"
          disabled={props.occupe}
          aria-busy={props.occupe}
          onClick={props.onBasculer}
        >
          {statut.actif ? "Arrêter le partage Wi-Fi" : "Activer le partage Wi-Fi local"}
        </button>
      </div>
      {alerte && (
        <p class="ligne-erreur" role="alert" data-testid="alerte-echange-wifi">
          {alerte}
        </p>
      )}
      {statut.actif && (
        <>
          <h4 class="titre-section">Appareils secondaires connectés ({statut.sessions.length})</h4>
          {statut.sessions.length === 0 ? (
            <p>
              Aucun collaborateur connecté pour le moment. Créez un collaborateur ci-dessous et
              partagez-lui son QR Code ou son lien d'invitation (15 min).
            </p>
          ) : (
            <TableAppareils
              sessions={statut.sessions}
              occupe={props.occupe}
              libelleRole={props.libelleRole}
              onRevoquer={props.onRevoquer}
            />
          )}
        </>
      )}
      <FormulaireCode occupe={props.occupe} onValider={props.onValiderCode} />
    </div>
  );
}
