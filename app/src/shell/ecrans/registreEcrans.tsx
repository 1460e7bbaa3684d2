// The screens present in this build. A screen key without an entry here is left out
// of every menu, so a screen appears only once it exists.
import { CarteOrientationParametres } from "../../documents/composants/CarteOrientationParametres";
import { ActionsSauvegarde } from "../../documents/sauvegarde";
import { EcranModule } from "../../modules/ecran/EcranModule";
import type { CleEcran } from "../navigation/catalogueEcrans";
import { EcranEquipe } from "../equipe/EcranEquipe";
import { EcranParametres } from "../parametres/EcranParametres";
import { lireStructure } from "../parametres/structure";
import type { RenduEcran } from "./contexteEcran";
import { EcranAide } from "../../training/EcranAide";
import { EcranAPropos } from "../../training/EcranAPropos";
import { EcranFormation } from "../../training/EcranFormation";
import { EcranAccueil } from "./EcranAccueil";
import { EcranJournal } from "./EcranJournal";

export const EcransHotes: Partial<Record<CleEcran, RenduEcran>> = {
  accueil: (c) => (
    <EcranAccueil
      structure={c.structure}
      compte={c.compte}
      droits={c.droits}
      modules={c.modules}
      comptesFiches={c.comptesFiches}
      modeSecondaire={c.modeSecondaire}
      enLigneWifi={c.secondaire?.enLigne}
      telephone={c.telephone}
      aideDisponible={c.ecransPresents.has("aide")}
      ouvrirModule={c.ouvrirModule}
      ouvrirAide={() => c.ouvrirEcran("aide")}
      recompterFiches={c.recompterFiches}
    />
  ),
  module: (c) => (
    <EcranModule
      key={`${c.moduleCourant.id}-${c.modeFormation ? "formation" : "reel"}`}
      config={c.moduleCourant}
      utilisateur={c.compte.identifiant}
      role={c.compte.role}
      devise={c.structure.devise}
      structure={c.structure}
      modeFormation={c.modeFormation}
      onDirtyChange={c.signalerFormulaireModifie}
      onVueChange={c.signalerVueModule}
      onEntrainerFormulaire={c.entrainerFormulaire}
      onDonneesModifiees={c.donneesModifiees}
      tablesExternes={c.secondaire?.tables}
      onMutationExterne={c.secondaire?.envoyerMutation}
    />
  ),
  parametres: (c) => (
    <EcranParametres
      structure={c.structure}
      adopterStructure={c.adopterStructure}
      utilisateur={c.compte.identifiant}
      compteId={c.compte.id}
      telephone={c.telephone}
      recompterFiches={c.recompterFiches}
      carteOrientation={(afficherMessage) => (
        <CarteOrientationParametres onMessage={afficherMessage} />
      )}
      // Backups hold the principal's data: never offered on a secondary device.
      actionsSauvegarde={
        c.modeSecondaire
          ? undefined
          : (afficherMessage) => (
              <ActionsSauvegarde
                afficherMessage={afficherMessage}
                structure={c.structure as unknown as Record<string, unknown>}
                utilisateur={c.compte.identifiant}
                apresRestauration={async (resultat) => {
                  if (resultat.structure) c.adopterStructure(lireStructure(resultat.structure));
                  await c.recompterFiches();
                }}
              />
            )
      }
    />
  ),
  equipe: (c) => (
    <EcranEquipe
      compte={c.compte}
      comptes={c.comptes}
      structure={c.structure}
      relireComptes={c.relireComptes}
      invitations={c.invitations}
      adopterInvitations={c.adopterInvitations}
      {...c.lanEquipe}
    />
  ),
  journal: () => <EcranJournal />,
  formation: (c) => (
    <EcranFormation
      modules={c.modules}
      apprenant={{ id: c.compte.id, nom: c.compte.nom_complet || c.compte.identifiant }}
      entrainer={c.entrainerFormulaire}
    />
  ),
  aide: (c) => (
    <EcranAide
      modules={c.modules}
      ouvrirModule={c.ouvrirModule}
      ouvrirFormation={() => c.ouvrirEcran("formation")}
    />
  ),
  apropos: () => <EcranAPropos />,
};

export const ecransPresents: ReadonlySet<CleEcran> = new Set(
  Object.keys(EcransHotes) as CleEcran[],
);
