// The owner's LAN sharing held above the shell: the exchange keeps running while the
// session is locked (the shell is then gone), and stops only with the page.
import { useEffect, useRef, useState } from "preact/hooks";
import { hoteNatifPresent } from "../../documents/hote/pontHote";
import type { InvitationEquipe } from "../invitations/invitation";
import type { BilanApplication } from "./boiteReception";
import { EchangeWifi, type EtatPartageWifi } from "./echangeWifi";
import type { SourcesInstantane } from "./instantane";
import { creerPontServeurWifi, type PontServeurWifi } from "./pontServeurWifi";
import { statutParDefaut, type StatutServeurWifi } from "./statutServeur";

export const NOM_WIFI_DEFAUT = "Wi-Fi Équipe";

export interface OptionsPartageWifi {
  /** Principal mode, start sequence done: only then does anything run. */
  actif: boolean;
  /** The status read by the start sequence. */
  statutInitial?: StatutServeurWifi;
  structure: object;
  /** Lays a stored organisation record over the defaults. */
  lireStructure: (stockee: unknown) => object;
  invitations: readonly InvitationEquipe[];
  /** After pulled changes were stored: recount, re-read accounts, adopt invitations. */
  surApplication: (bilan: BilanApplication) => void;
}

export interface PartageWifi {
  etat: EtatPartageWifi;
  echange: EchangeWifi;
  pont: PontServeurWifi;
  sources: SourcesInstantane;
  /** "Nom Wi-Fi" of the collaborator form, used in the invitation text. */
  nomWifi: string;
  changerNomWifi: (nom: string) => void;
}

export function useServeurWifi(options: OptionsPartageWifi): PartageWifi {
  const courantes = useRef(options);
  courantes.current = options;
  const [nomWifi, changerNomWifi] = useState(NOM_WIFI_DEFAUT);
  const [partage] = useState(() => {
    const pont = creerPontServeurWifi();
    const sources: SourcesInstantane = {
      lireStructure: (s) => courantes.current.lireStructure(s),
      structureEnMemoire: () => courantes.current.structure,
      invitationsEnMemoire: () => courantes.current.invitations,
    };
    return { pont, sources };
  });
  const [etat, setEtat] = useState<EtatPartageWifi>(() => ({
    statut: options.statutInitial ?? statutParDefaut(),
    alerte: "",
  }));
  const [echange] = useState(
    () =>
      new EchangeWifi({
        pont: partage.pont,
        sources: partage.sources,
        hoteNatif: hoteNatifPresent,
        surEtat: setEtat,
        surApplication: (bilan) => courantes.current.surApplication(bilan),
      }),
  );

  const { actif, statutInitial } = options;
  useEffect(() => {
    if (!actif) return;
    echange.demarrer(statutInitial);
    return () => echange.fermer();
  }, [actif, statutInitial, echange]);

  return { etat, echange, ...partage, nomWifi, changerNomWifi };
}
