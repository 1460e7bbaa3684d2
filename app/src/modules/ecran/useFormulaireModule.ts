// Record form of the module screen: the values being typed (a new record's draft kept
// as it is typed), the edited record and its base version, the field errors, the dirty
// flag, the unsaved-changes dialog, and the save.
import { useState } from "preact/hooks";
import type { DefinitionModule, ValeursFiche } from "../../records/catalogue/types";
import type { DroitsRole } from "../../records/roles";
import { ecrireBrouillon, lireBrouillon, supprimerBrouillon } from "./brouillon";
import type { IssueEnregistrement } from "./mutationsExternes";
import { enregistrerDepuisFormulaire, type SourceDonnees } from "./operationsModule";
import { idFiche } from "./proprietesTable";
import type { OperationUnique } from "./useOperationUnique";
import { validerFiche, type ErreursChamps } from "./validation";
import {
  valeursAEnregistrer,
  valeursAffichees,
  valeursFicheExistante,
  valeursNouvelleFiche,
  versionDeBase,
} from "./valeursFormulaire";

interface EtatFormulaire {
  valeurs: ValeursFiche;
  idEdite: string | null;
  versionBase: number | null;
  erreurs: ErreursChamps;
  modifie: boolean;
}

const FORMULAIRE_VIDE: EtatFormulaire = {
  valeurs: {},
  idEdite: null,
  versionBase: null,
  erreurs: {},
  modifie: false,
};

const ECHEC_ENREGISTREMENT: IssueEnregistrement = {
  ok: false,
  conflit: false,
  message: "Enregistrement non appliqué.",
};

export interface ContexteFormulaire {
  module: DefinitionModule;
  droits: DroitsRole;
  cleDuBrouillon: string;
  /** Where the record is written, read at save time. */
  source: () => SourceDonnees;
  operation: OperationUnique;
  onMessage: (message: string) => void;
  /** Shows the form view (the list context is remembered first). */
  afficherFormulaire: () => void;
  /** Back to the list; the form is reset through `reinitialiser`. */
  quitterVersListe: () => void;
  /** After a successful save, once the screen is back on the list. */
  apresEnregistrement: (fiche: ValeursFiche) => Promise<void>;
  /** Numbers the module's records already hold: a new record is proposed another one. */
  numerosPris: () => ReadonlySet<string>;
}

export function useFormulaireModule(c: ContexteFormulaire) {
  const { module, droits, cleDuBrouillon } = c;
  const [formulaire, setFormulaire] = useState<EtatFormulaire>(FORMULAIRE_VIDE);
  const [protection, setProtection] = useState(false);
  // Counts the saves refused by the field checks: each one sends focus to the first error.
  const [refus, setRefus] = useState(0);

  const ouvrir = (etat: Omit<EtatFormulaire, "erreurs" | "modifie">) => {
    // The last outcome ("Enregistrement créé…") belongs to the previous form, not this one.
    c.onMessage("");
    c.afficherFormulaire();
    setFormulaire({ ...etat, erreurs: {}, modifie: false });
  };

  const ouvrirNouveau = () => {
    if (!droits.peutEcrire) {
      c.onMessage("Rôle Lecteur : la création d'enregistrements n'est pas autorisée.");
      return;
    }
    ouvrir({
      valeurs: valeursNouvelleFiche(module, lireBrouillon(cleDuBrouillon), c.numerosPris()),
      idEdite: null,
      versionBase: null,
    });
  };

  const ouvrirEdition = (fiche: ValeursFiche) => {
    if (!droits.peutEcrire) {
      c.onMessage("Rôle Lecteur : la modification n'est pas autorisée.");
      return;
    }
    ouvrir({
      valeurs: valeursFicheExistante(module, fiche),
      idEdite: idFiche(fiche),
      versionBase: versionDeBase(fiche),
    });
  };

  const changerChamp = (cle: string, valeur: unknown) => {
    setFormulaire((etat) => {
      const valeurs = { ...etat.valeurs, [cle]: valeur };
      if (!etat.idEdite) ecrireBrouillon(cleDuBrouillon, valeurs);
      return { ...etat, valeurs, modifie: true };
    });
  };

  /** Leaving the form: a changed form asks first. */
  const quitter = () => {
    if (formulaire.modifie) setProtection(true);
    else c.quitterVersListe();
  };

  const reinitialiser = () => {
    setProtection(false);
    setFormulaire(FORMULAIRE_VIDE);
  };

  const enregistrer = async () => {
    if (c.operation.occupee()) return;
    if (!droits.peutEcrire) {
      c.onMessage("Rôle Lecteur : enregistrement refusé (lecture seule).");
      return;
    }
    const affichees = valeursAffichees(module, formulaire.valeurs);
    const erreurs = validerFiche(module, affichees);
    setFormulaire((etat) => ({ ...etat, erreurs }));
    if (Object.keys(erreurs).length > 0) {
      setProtection(false);
      setRefus((n) => n + 1);
      return;
    }
    const estNouveau = !formulaire.idEdite;
    const issue = await c.operation.executer(
      () =>
        enregistrerDepuisFormulaire(
          module,
          valeursAEnregistrer(module, affichees, formulaire.idEdite),
          formulaire.idEdite ? formulaire.versionBase : null,
          c.source(),
        ),
      ECHEC_ENREGISTREMENT,
    );
    if (!issue) return;
    if (!issue.ok) {
      c.onMessage(issue.message || "Enregistrement non appliqué.");
      setProtection(false);
      if (issue.conflit) c.quitterVersListe();
      return;
    }
    if (estNouveau) supprimerBrouillon(cleDuBrouillon);
    c.onMessage(
      issue.message ||
        (estNouveau ? "Enregistrement créé avec succès." : "Modifications enregistrées."),
    );
    c.quitterVersListe();
    await c.apresEnregistrement(issue.fiche);
  };

  return {
    valeurs: formulaire.valeurs,
    erreurs: formulaire.erreurs,
    refus,
    idEdite: formulaire.idEdite,
    modifie: formulaire.modifie,
    protection,
    fermerProtection: () => setProtection(false),
    ouvrirNouveau,
    ouvrirEdition,
    changerChamp,
    quitter,
    reinitialiser,
    enregistrer,
  };
}

export type FormulaireModule = ReturnType<typeof useFormulaireModule>;
