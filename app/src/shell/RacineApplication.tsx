// Root of the interface: runs the start sequence, chooses the face of the window
// (loading, first run, login, working shell) and owns the session and its locks.
import { useCallback, useEffect, useMemo, useState } from "preact/hooks";
import { NOM_APPLICATION } from "../commun/identite";
import type { InvitationEquipe } from "../lan/invitations/invitation";
import {
  creerResolveurLocal,
  ModaleConflitsSync,
  useConflitsEnAttente,
} from "../documents/synchronisation";
import { proprietesEquipeWifi } from "../lan/principal/EquipeWifi";
import type { StatutServeurWifi } from "../lan/principal/statutServeur";
import { useServeurWifi } from "../lan/principal/useServeurWifi";
import { libelleRole } from "../records/roles/roles";
import { CatalogueModules } from "../records/catalogue";
import { droitsDuRole } from "../records/roles";
import { ecouterDonneesModifiees } from "../records/store";
import { baseCourante } from "../records/store/base";
import { messageEchecBase } from "../records/store/erreurs";
import { CadreApplication } from "./CadreApplication";
import { EnTeteSimple } from "./cadre/EnTete";
import { EcranConnexion } from "./connexion/EcranConnexion";
import { compterFiches, type ComptesFiches } from "./demarrage/compterFiches";
import {
  detecterModeSecondairePage,
  type DetecterModeSecondaire,
  type DetectionSecondaire,
} from "../lan/secondaire/detection";
import { RacineSecondaire } from "./secondaire/RacineSecondaire";
import { executerDemarrage, faceAffichee } from "./demarrage/sequenceDemarrage";
import { demanderStockagePersistant } from "./demarrage/stockagePersistant";
import { dispositionPour } from "../ui/disposition/disposition";
import { titrePage } from "../ui/focus/focus";
import { useMesuresFenetre } from "../ui/disposition/useDisposition";
import { EcranInitialisation } from "./initialisation/EcranInitialisation";
import {
  lireStructure,
  structureParDefaut,
  type StructureOrganisation,
} from "./parametres/structure";
import {
  appliquerAffichageDuCompte,
  appliquerTheme,
  themeInverse,
  type Theme,
} from "./preferences";
import type { CompteUtilisateur } from "./securite/compte";
import { creerProprietaire } from "./securite/creerProprietaire";
import { ecrireMarqueurSession, effacerMarqueurSession } from "./securite/marqueurSession";
import {
  armerVerrouAutomatique,
  LIMITE_INACTIVITE_PRINCIPAL_MS,
  RAISON_ARRIERE_PLAN,
  RAISON_INACTIVITE,
} from "./securite/verrouAutomatique";

export const TEXTE_CHARGEMENT = `Chargement de ${NOM_APPLICATION}...`;
export const RAISON_VERROU_MANUEL = "Session verrouillée manuellement.";

interface Session {
  comptes: CompteUtilisateur[];
  compteCourant: CompteUtilisateur | null;
  verrouille: boolean;
  raisonVerrouillage: string;
}

export interface ProprietesRacine {
  detecterModeSecondaire?: DetecterModeSecondaire;
  /** Key derivation of PINs; tests pass a fast one. */
  deriver?: (secret: string, selHex: string) => Promise<string>;
}

export function RacineApplication({
  detecterModeSecondaire = detecterModeSecondairePage,
  deriver,
}: ProprietesRacine) {
  const [pret, setPret] = useState(false);
  const [erreurDemarrage, setErreurDemarrage] = useState("");
  const [session, setSession] = useState<Session>({
    comptes: [],
    compteCourant: null,
    verrouille: false,
    raisonVerrouillage: "",
  });
  const [structure, setStructure] = useState<StructureOrganisation>(structureParDefaut);
  const [comptesFiches, setComptesFiches] = useState<ComptesFiches>({});
  const [theme, setTheme] = useState<Theme>("clair");
  const [invitations, setInvitations] = useState<InvitationEquipe[]>([]);
  const [secondaire, setSecondaire] = useState<DetectionSecondaire | null>(null);
  const [statutWifi, setStatutWifi] = useState<StatutServeurWifi>();
  const mesures = useMesuresFenetre();
  const disposition = dispositionPour(mesures);
  const telephone = disposition === "telephone";

  useEffect(() => {
    void demanderStockagePersistant();
    void executerDemarrage(detecterModeSecondaire).then((resultat) => {
      if (!resultat.ok) {
        setErreurDemarrage(resultat.message);
        return;
      }
      if ("secondaire" in resultat) {
        setSecondaire(resultat.secondaire);
        return;
      }
      const { etat } = resultat;
      setSession({
        comptes: etat.comptes,
        compteCourant: etat.compteCourant,
        verrouille: etat.verrouille,
        raisonVerrouillage: etat.raisonVerrouillage,
      });
      setStructure(etat.structure);
      setComptesFiches(etat.comptesFiches);
      setInvitations(etat.invitations);
      setStatutWifi(etat.statutWifi);
      setPret(true);
    });
    // The start sequence runs once per window.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  // Theme and form display of the current account (device choices before any account).
  const compteId = session.compteCourant?.id ?? null;
  useEffect(() => {
    setTheme(appliquerAffichageDuCompte(compteId, telephone).theme);
  }, [compteId, telephone]);

  const verrouiller = useCallback((raisonVerrouillage: string) => {
    effacerMarqueurSession();
    setSession((s) => ({ ...s, verrouille: true, raisonVerrouillage }));
  }, []);

  // Automatic locks, armed only while a session is open; unlocking re-arms them afresh.
  const sessionOuverte = pret && session.compteCourant !== null && !session.verrouille;
  useEffect(() => {
    if (!sessionOuverte) return;
    return armerVerrouAutomatique({
      limiteMs: LIMITE_INACTIVITE_PRINCIPAL_MS,
      surVerrou: (cause) =>
        verrouiller(cause === "inactivite" ? RAISON_INACTIVITE : RAISON_ARRIERE_PLAN),
    });
  }, [sessionOuverte, verrouiller]);

  const recompterFiches = useCallback(async (): Promise<string | void> => {
    const resultat = await compterFiches();
    if (!resultat.ok) return resultat.message;
    setComptesFiches(resultat.comptes);
  }, []);

  // Records written behind the screens (package import, conflict resolution): recount.
  useEffect(() => ecouterDonneesModifiees(() => void recompterFiches()), [recompterFiches]);

  // Pending conflicts are kept in the store, also while locked; they are shown
  // only over the open shell, to a role that may write.
  const conflits = useConflitsEnAttente(pret);
  const [avisConflits, setAvisConflits] = useState("");
  const identifiantCourant = session.compteCourant?.identifiant ?? "";
  const resolveur = useMemo(
    () => creerResolveurLocal(identifiantCourant || "proprietaire"),
    [identifiantCourant],
  );

  const relireComptes = useCallback(async (): Promise<string | void> => {
    try {
      const comptes = (await baseCourante().comptes.toArray()) as unknown as CompteUtilisateur[];
      setSession((s) => ({
        ...s,
        comptes,
        compteCourant: comptes.find((c) => c.id === s.compteCourant?.id) ?? s.compteCourant,
      }));
    } catch (erreur) {
      return messageEchecBase("Lecture des comptes", erreur);
    }
  }, []);

  // LAN sharing lives here, above the shell: it keeps exchanging while the session is
  // locked. Without a native host (a team member's browser) it does nothing.
  const partageWifi = useServeurWifi({
    actif: pret,
    statutInitial: statutWifi,
    structure,
    lireStructure,
    invitations,
    // Pulled records are announced to the screens (and recounted) by the exchange itself.
    surApplication: (bilan) => {
      if (bilan.comptesModifies) void relireComptes();
      if (bilan.invitations) setInvitations(bilan.invitations);
    },
  });

  const onConnecte = useCallback((compte: CompteUtilisateur) => {
    ecrireMarqueurSession(compte.id);
    setSession((s) => ({ ...s, compteCourant: compte, verrouille: false, raisonVerrouillage: "" }));
  }, []);

  const onTerminerInitialisation = async (
    identifiant: string,
    pin: string,
    nouvelle: StructureOrganisation,
  ) => {
    const resultat = await creerProprietaire(identifiant, pin, nouvelle, deriver);
    if (!resultat.ok) return resultat.message;
    ecrireMarqueurSession(resultat.compte.id);
    setStructure(nouvelle);
    setSession({
      comptes: [resultat.compte],
      compteCourant: resultat.compte,
      verrouille: false,
      raisonVerrouillage: "",
    });
    await recompterFiches();
  };

  const basculerTheme = () => {
    const suivant = themeInverse(theme);
    appliquerTheme(suivant, compteId);
    setTheme(suivant);
  };

  const face = faceAffichee({
    pret,
    modeSecondaire: false,
    compteCourant: session.compteCourant,
    verrouille: session.verrouille,
  });

  // The shell names its own screens; the faces before it are named here.
  const titreFace =
    face === "initialisation" ? "Première configuration" : face === "connexion" ? "Connexion" : "";
  useEffect(() => {
    if (titreFace) document.title = titrePage(titreFace);
  }, [titreFace]);

  if (secondaire) return <RacineSecondaire detection={secondaire} />;

  if (face === "chargement" || face === "rejoindre") {
    return (
      <div class="page-chargement">
        <p class="chargement">{TEXTE_CHARGEMENT}</p>
        {erreurDemarrage && (
          <p class="ligne-erreur" role="alert">
            {erreurDemarrage}
          </p>
        )}
      </div>
    );
  }
  if (face === "initialisation") {
    return (
      <>
        <EnTeteSimple />
        <EcranInitialisation onTerminer={onTerminerInitialisation} />
      </>
    );
  }
  if (face === "connexion") {
    return (
      <>
        <EnTeteSimple />
        <EcranConnexion
          comptes={session.comptes}
          raisonVerrouillage={session.raisonVerrouillage}
          onConnecte={onConnecte}
          deriver={deriver}
        />
      </>
    );
  }
  const peutResoudre = droitsDuRole(session.compteCourant?.role).peutEcrire;
  return (
    <>
      {partageWifi.etat.alerte && (
        <p class="bandeau-alerte-wifi" role="alert" data-testid="bandeau-alerte-wifi">
          {partageWifi.etat.alerte}
        </p>
      )}
      <CadreApplication
        avis={avisConflits}
        effacerAvis={() => setAvisConflits("")}
        compte={session.compteCourant!}
        comptes={session.comptes}
        structure={structure}
        modules={CatalogueModules}
        comptesFiches={comptesFiches}
        disposition={disposition}
        theme={theme}
        modeSecondaire={false}
        basculerTheme={basculerTheme}
        verrouillerSession={() => verrouiller(RAISON_VERROU_MANUEL)}
        recompterFiches={recompterFiches}
        relireComptes={relireComptes}
        adopterStructure={setStructure}
        invitations={invitations}
        adopterInvitations={setInvitations}
        lanEquipe={proprietesEquipeWifi({
          partage: partageWifi,
          compte: session.compteCourant!,
          invitations,
          adopterInvitations: setInvitations,
          libelleRole,
        })}
      />
      {peutResoudre && conflits.length > 0 && (
        <ModaleConflitsSync conflits={conflits} resolveur={resolveur} onMessage={setAvisConflits} />
      )}
    </>
  );
}
