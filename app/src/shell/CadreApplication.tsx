// The working shell: header, side bar, menus, bars and the current screen, with the
// back stack and the protection of unsaved module forms. Gone while the session is locked.
import { useCallback, useEffect, useMemo, useReducer, useRef, useState } from "preact/hooks";
import type { InvitationEquipe } from "../lan/invitations/invitation";
import type { ProprietesLanEquipe } from "../lan/principal/EquipeWifi";
import type { DefinitionModule } from "../records/catalogue/types";
import { BandeauFormation } from "./cadre/BandeauFormation";
import { BarreLaterale } from "./cadre/BarreLaterale";
import { BarreContextuelle, BarreInferieure } from "./cadre/BarresTelephone";
import { EnTete } from "./cadre/EnTete";
import { MenuModules, MenuPlus } from "./cadre/MenusNavigation";
import type { ProprietesCadre, Theme } from "./cadre/proprietesCadre";
import type { ComptesFiches } from "./demarrage/compterFiches";
import type { Disposition } from "../ui/disposition/disposition";
import { useClavierVisible } from "../ui/disposition/useClavierVisible";
import type { ComponentChildren } from "preact";
import type { ContexteEcran, DonneesSecondaires } from "./ecrans/contexteEcran";
import { EcransHotes, ecransPresents } from "./ecrans/registreEcrans";
import { ecranAutorise } from "./navigation/accesEcrans";
import { CatalogueEcrans, type CleEcran } from "./navigation/catalogueEcrans";
import {
  etatNavigationInitial,
  reduireNavigation,
  type VueModule,
} from "./navigation/etatNavigation";
import { demanderRetour, proposerRetourAuxCouches, RETOUR } from "../ui/retour/notificationsRetour";
import { DialogueModificationsNonEnregistrees } from "../ui/dialogue/DialogueModificationsNonEnregistrees";
import { focaliserContenu, ID_CONTENU } from "../ui/focus/focus";
import { useFocusEcran } from "./cadre/useFocusEcran";
import type { StructureOrganisation } from "./parametres/structure";
import { droitsDuRole } from "../records/roles/roles";
import type { CompteUtilisateur } from "./securite/compte";

export interface ProprietesCadreApplication {
  compte: CompteUtilisateur;
  comptes: readonly CompteUtilisateur[];
  structure: StructureOrganisation;
  modules: readonly DefinitionModule[];
  comptesFiches: ComptesFiches;
  disposition: Disposition;
  theme: Theme;
  modeSecondaire: boolean;
  /** A collaborator's device: data and write path from the owner, banner above the header. */
  secondaire?: DonneesSecondaires;
  banniere?: ComponentChildren;
  basculerTheme: () => void;
  verrouillerSession: () => void;
  recompterFiches: () => Promise<string | void>;
  relireComptes: () => Promise<string | void>;
  adopterStructure: (structure: StructureOrganisation) => void;
  invitations: readonly InvitationEquipe[];
  adopterInvitations: (liste: InvitationEquipe[]) => void;
  /** A notice from outside the screens (a settled conflict), shown until the next screen. */
  avis?: string;
  effacerAvis?: () => void;
  /** The LAN half of the team screen (principal mode). */
  lanEquipe?: ProprietesLanEquipe;
}

export function CadreApplication(p: ProprietesCadreApplication) {
  const premierModule = p.modules[0]?.id ?? "";
  const [nav, envoyer] = useReducer(reduireNavigation, premierModule, etatNavigationInitial);
  const modeFormation = nav.modeFormation;
  const setModeFormation = useCallback(
    (actif: boolean) => envoyer({ type: "modeFormation", actif }),
    [],
  );
  const [barreLateralePliee, setBarreLateralePliee] = useState(false);
  const droits = useMemo(() => droitsDuRole(p.compte.role), [p.compte.role]);
  const telephone = p.disposition === "telephone";
  const clavierVisible = useClavierVisible(telephone);

  const ouvrirEcran = useCallback(
    (ecran: CleEcran, viderPile = false) => {
      if (!ecranAutorise(ecran, droits, p.modeSecondaire)) return;
      envoyer({ type: "naviguer", action: { type: "ecran", ecran, viderPile } });
    },
    [droits, p.modeSecondaire],
  );
  const ouvrirModule = useCallback(
    (moduleId: string) => envoyer({ type: "naviguer", action: { type: "module", moduleId } }),
    [],
  );

  // Back requests: the first layer that can close does, otherwise the stack is popped.
  const navCourante = useRef(nav);
  navCourante.current = nav;
  useEffect(() => {
    const surRetour = () => {
      const etat = navCourante.current;
      if (etat.actionEnAttente) envoyer({ type: "continuerSaisie" });
      else if (etat.menuModulesOuvert || etat.menuPlusOuvert) envoyer({ type: "fermerMenus" });
      else if (!proposerRetourAuxCouches()) envoyer({ type: "retour" });
    };
    window.addEventListener(RETOUR, surRetour);
    return () => window.removeEventListener(RETOUR, surRetour);
  }, []);

  // Each entry starts at the top; the team screen works on a fresh copy of the accounts.
  const { relireComptes } = p;
  useEffect(() => {
    if (typeof window.scrollTo === "function") window.scrollTo(0, 0);
    if (nav.ecran === "equipe") void relireComptes();
  }, [nav.numeroEntree, nav.ecran, relireComptes]);

  // A notice belongs to the screen it was given on.
  const effacerAvis = useRef(p.effacerAvis);
  effacerAvis.current = p.effacerAvis;
  useEffect(() => effacerAvis.current?.(), [nav.numeroEntree]);

  // The module screen names its view (list, form, record) for the window title.
  const [titreVue, setTitreVue] = useState("");
  const moduleCourant = p.modules.find((m) => m.id === nav.moduleId) ?? p.modules[0];
  useFocusEcran({
    entree: nav.numeroEntree,
    vue: nav.ecran === "module" ? nav.vueModule : "",
    titre:
      nav.ecran === "module"
        ? [titreVue !== moduleCourant?.nom ? titreVue : "", moduleCourant?.nom ?? ""]
            .filter(Boolean)
            .join(" · ")
        : CatalogueEcrans[nav.ecran].titreDefaut,
    // On a phone a field would raise the keyboard over the form: the heading takes focus.
    champ: nav.ecran === "module" && nav.vueModule === "formulaire" && !telephone,
  });

  const { recompterFiches } = p;
  // Stable callbacks: screens may list them in their effects' dependencies.
  const rappels = useMemo(
    () => ({
      signalerFormulaireModifie: (modifie: boolean) =>
        envoyer({ type: "formulaireModifie", modifie }),
      signalerVueModule: (vue: VueModule, titre?: string) => {
        envoyer({ type: "vueModule", vue });
        setTitreVue(titre ?? "");
      },
      // One navigation: behind unsaved changes it waits for the dialog's answer.
      entrainerFormulaire: (moduleId: string) =>
        envoyer({ type: "naviguer", action: { type: "module", moduleId, formation: true } }),
      donneesModifiees: () => void recompterFiches(),
    }),
    [recompterFiches],
  );
  const contexte: ContexteEcran = {
    compte: p.compte,
    comptes: p.comptes,
    droits,
    structure: p.structure,
    modules: p.modules,
    moduleCourant,
    comptesFiches: p.comptesFiches,
    modeFormation,
    modeSecondaire: p.modeSecondaire,
    secondaire: p.secondaire,
    telephone,
    ecransPresents,
    ouvrirEcran,
    ouvrirModule,
    recompterFiches,
    relireComptes: p.relireComptes,
    adopterStructure: p.adopterStructure,
    invitations: p.invitations,
    adopterInvitations: p.adopterInvitations,
    lanEquipe: p.lanEquipe,
    activerModeFormation: setModeFormation,
    ...rappels,
  };

  const cadre: ProprietesCadre = {
    disposition: p.disposition,
    ecran: nav.ecran,
    moduleId: nav.moduleId,
    modules: p.modules,
    droits,
    identifiant: p.compte.identifiant,
    theme: p.theme,
    modeSecondaire: p.modeSecondaire,
    ecransPresents,
    menuModulesOuvert: nav.menuModulesOuvert,
    menuPlusOuvert: nav.menuPlusOuvert,
    barreLateralePliee,
    actions: {
      ouvrirEcran,
      ouvrirModule,
      demanderRetour,
      verrouillerSession: p.verrouillerSession,
      basculerTheme: p.basculerTheme,
      basculerMenuModules: () => envoyer({ type: "basculerMenuModules" }),
      basculerMenuPlus: () => envoyer({ type: "basculerMenuPlus" }),
      fermerMenus: () => envoyer({ type: "fermerMenus" }),
      basculerBarreLaterale: () => setBarreLateralePliee((plie) => !plie),
    },
  };

  const descripteur = CatalogueEcrans[nav.ecran];
  const rendu = ecranAutorise(nav.ecran, droits, p.modeSecondaire)
    ? EcransHotes[nav.ecran]
    : undefined;
  const barreInferieure =
    telephone &&
    descripteur.afficherBarreInferieure &&
    !(nav.ecran === "module" && nav.vueModule !== "liste") &&
    !clavierVisible;
  const barreLaterale =
    p.disposition === "moyenne" || (p.disposition === "large" && !barreLateralePliee);

  return (
    <div class={`shell disposition-${p.disposition}`}>
      {/* The address's fragment carries browser mode's token: focus moves by script. */}
      <a
        class="lien-evitement"
        href={`#${ID_CONTENU}`}
        onClick={(e) => {
          e.preventDefault();
          focaliserContenu();
        }}
      >
        Aller au contenu
      </a>
      {p.banniere}
      <EnTete {...cadre} />
      {modeFormation && <BandeauFormation onQuitter={() => setModeFormation(false)} />}
      <div class="shell-corps">
        {barreLaterale && <BarreLaterale {...cadre} />}
        <main
          id={ID_CONTENU}
          tabIndex={-1}
          class={`shell-contenu ${barreInferieure ? "avec-barre-inferieure" : ""}`}
        >
          {telephone && descripteur.afficherBarreContextuelle && <BarreContextuelle {...cadre} />}
          {p.avis && (
            <p class="ligne-message avis-shell" role="status" data-testid="message-conflits-sync">
              {p.avis}
            </p>
          )}
          {/* A new key on every entry: each screen starts fresh and reloads its data. */}
          {rendu && <div key={nav.numeroEntree}>{rendu(contexte)}</div>}
        </main>
      </div>
      {barreInferieure && <BarreInferieure {...cadre} />}
      {nav.menuModulesOuvert && p.disposition !== "large" && <MenuModules {...cadre} />}
      {nav.menuPlusOuvert && telephone && <MenuPlus {...cadre} />}
      {nav.actionEnAttente && (
        <DialogueModificationsNonEnregistrees
          origine="navigation"
          onContinuer={() => envoyer({ type: "continuerSaisie" })}
          onQuitter={() => envoyer({ type: "quitterSansEnregistrer" })}
        />
      )}
    </div>
  );
}
