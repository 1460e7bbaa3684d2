// What the team screen receives for its LAN half: the server card, the invitation
// block, the base of invitation links and what runs after account changes.
import "./principal.css";
import { useState } from "preact/hooks";
import { PORT_WIFI_DEFAUT } from "../../commun/identite";
import { hoteNatifPresent } from "../../documents/hote/pontHote";
import { baseInvitation, type InvitationEquipe } from "../invitations/invitation";
import {
  basculerServeurWifi,
  revoquerAppareil,
  validerCodeInvitation,
  type ContexteActions,
} from "./actionsServeur";
import { BlocInvitationWifi } from "./BlocInvitationWifi";
import { PartieWifi } from "./PartieWifi";
import type { SessionWifi } from "./statutServeur";
import type { PartageWifi } from "./useServeurWifi";

/** Local storage key of the port asked of the host, when 47820 is taken on this machine. */
export const CLE_PORT_WIFI = "zobrix-port-wifi";

export function portDemande(): number {
  try {
    const valeur = Number(globalThis.localStorage?.getItem(CLE_PORT_WIFI));
    return Number.isInteger(valeur) && valeur > 0 && valeur < 65536 ? valeur : PORT_WIFI_DEFAUT;
  } catch {
    return PORT_WIFI_DEFAUT;
  }
}

export interface ContexteEquipeWifi {
  partage: PartageWifi;
  /** Current account: `identifiant` for the audit, `nom_complet` for the invitation text. */
  compte: { identifiant: string; nom_complet?: string };
  invitations: readonly InvitationEquipe[];
  adopterInvitations: (liste: InvitationEquipe[]) => void;
  libelleRole: (role: string) => string;
}

function PartieWifiEquipe(props: ContexteEquipeWifi & { afficherMessage: (m: string) => void }) {
  const [occupe, setOccupe] = useState(false);
  const { partage } = props;
  const contexte = (): ContexteActions => ({
    echange: partage.echange,
    pont: partage.pont,
    sources: partage.sources,
    hoteNatif: hoteNatifPresent(),
    utilisateur: props.compte.identifiant || "proprietaire",
    port: portDemande(),
  });
  const agir = async (action: () => Promise<string>) => {
    setOccupe(true);
    try {
      props.afficherMessage(await action());
    } finally {
      setOccupe(false);
    }
  };
  return (
    <PartieWifi
      etat={partage.etat}
      occupe={occupe}
      libelleRole={props.libelleRole}
      onBasculer={() => void agir(() => basculerServeurWifi(contexte()))}
      onRevoquer={(session: SessionWifi) => void agir(() => revoquerAppareil(contexte(), session))}
      onValiderCode={async (code) => {
        const resultat = await validerCodeInvitation(code, props.invitations);
        props.afficherMessage(resultat.message);
        if (resultat.invitations) props.adopterInvitations(resultat.invitations);
        return resultat.invitations !== undefined;
      }}
    />
  );
}

export type ProprietesLanEquipe = ReturnType<typeof proprietesEquipeWifi>;

/** The LAN props of `EcranEquipe`. */
export function proprietesEquipeWifi(c: ContexteEquipeWifi) {
  const { partage } = c;
  return {
    baseInvitations: baseInvitation(partage.etat.statut),
    partieWifi: (afficherMessage: (m: string) => void) => (
      <PartieWifiEquipe {...c} afficherMessage={afficherMessage} />
    ),
    blocInvitation: (invitation: InvitationEquipe, afficherMessage: (m: string) => void) => (
      <BlocInvitationWifi
        invitation={invitation}
        statut={partage.etat.statut}
        nomWifi={partage.nomWifi}
        nomProprietaire={c.compte.nom_complet ?? ""}
        afficherMessage={afficherMessage}
      />
    ),
    // A new account, invitation or (de)activation: push now; the store's notice does
    // the same, this makes it immediate and runs the exchange that drops revoked sessions.
    apresChangementComptes: () => partage.echange.signalerChangement(),
    onNomWifi: partage.changerNomWifi,
  };
}
