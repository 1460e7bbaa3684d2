// Root of a collaborator's device (the page served by the owner's LAN server): the join
// page until a LAN session is open, then the working shell over the owner's data, with
// the status banner, the 4-second refresh or replay, the 5-minute idle close and the
// conflict dialog settled through the LAN.
import { useEffect, useMemo, useState } from "preact/hooks";
import {
  ajouterConflitsEnAttente,
  ModaleConflitsSync,
  useConflitsEnAttente,
  type ConflitSynchronisation,
  type ResolveurConflits,
} from "../../documents/synchronisation";
import { BanniereSecondaire } from "../../lan/secondaire/BanniereSecondaire";
import { ClientWifiSecondaire, type ConflitWifi } from "../../lan/secondaire/clientSecondaire";
import {
  MESSAGE_MAITRE_INJOIGNABLE,
  type DetectionSecondaire,
} from "../../lan/secondaire/detection";
import { EcranRejoindreEquipe } from "../../lan/secondaire/EcranRejoindreEquipe";
import type { DeriverEmpreintes } from "../../lan/secondaire/hachage/deriverEmpreintes";
import { demanderPersistance, stockageFileIndexedDb } from "../../lan/secondaire/stockageFile";
import { lireJetonWifi } from "../../lan/secondaire/stockageJeton";
import {
  MESSAGE_ARRIERE_PLAN,
  MESSAGE_DECONNEXION,
  MESSAGE_INACTIVITE,
} from "../../lan/secondaire/textes";
import type { CompteWifi } from "../../lan/secondaire/types";
import { CatalogueModules } from "../../records/catalogue";
import type { ValeursFiche } from "../../records/catalogue/types";
import { nomModuleConflit } from "../../documents/synchronisation/comparaison";
import { dispositionPour } from "../../ui/disposition/disposition";
import { useMesuresFenetre } from "../../ui/disposition/useDisposition";
import { CadreApplication } from "../CadreApplication";
import { EnTeteSimple } from "../cadre/EnTete";
import { compterFichesTables } from "../demarrage/compterFiches";
import { lireStructure } from "../parametres/structure";
import {
  appliquerAffichageDuCompte,
  appliquerTheme,
  themeInverse,
  type Theme,
} from "../preferences";
import type { CompteUtilisateur } from "../securite/compte";
import {
  armerVerrouAutomatique,
  LIMITE_INACTIVITE_SECONDAIRE_MS,
} from "../securite/verrouAutomatique";

export const PERIODE_SECONDAIRE_MS = 4000;
const TEXTE_CHARGEMENT_SECONDAIRE = "Connexion à l'appareil maître...";

/** The account of the LAN session in the shape the shell's screens read. */
function compteDeSession(compte: CompteWifi): CompteUtilisateur {
  return {
    ...compte,
    id: compte.id,
    identifiant: compte.identifiant,
    nom_affiche: typeof compte.nom_affiche === "string" ? compte.nom_affiche : compte.nom_complet,
    nom_complet: compte.nom_complet || compte.identifiant,
    role: compte.role || "operateur",
    sel_hex: "",
    pin_hash_hex: "",
    actif: true,
    cree_le: typeof compte.cree_le === "string" ? compte.cree_le : "",
  };
}

const conflitWifi = (c: ConflitSynchronisation): ConflitWifi => ({
  ...c,
  source: "wifi",
});

export interface ProprietesRacineSecondaire {
  detection: DetectionSecondaire;
  /** Fingerprint derivation of the join page; tests pass a fast one. */
  deriver?: DeriverEmpreintes;
}

export function RacineSecondaire({ detection, deriver }: ProprietesRacineSecondaire) {
  const client = useMemo(
    () =>
      new ClientWifiSecondaire({
        recuperer: (url, init) => fetch(url, init),
        stockage: stockageFileIndexedDb(),
        conflits: { ajouter: async (liste) => (await ajouterConflitsEnAttente(liste)).ok },
      }),
    [],
  );
  const [etat, setEtat] = useState(client.etat());
  const [pret, setPret] = useState(false);
  const [injoignable, setInjoignable] = useState(false);
  const [message, setMessage] = useState("");
  const [theme, setTheme] = useState<Theme>("clair");
  const disposition = dispositionPour(useMesuresFenetre());
  const telephone = disposition === "telephone";
  const conflits = useConflitsEnAttente(pret);
  const connecte = etat.compte !== null;

  useEffect(() => client.ecouter(() => setEtat(client.etat())), [client]);

  // Start: resume a stored session; a server that does not answer keeps the token and
  // is asked again every 4 seconds.
  useEffect(() => {
    void demanderPersistance();
    let actif = true;
    const essayer = async () => {
      const issue = await client.reprendre();
      if (!actif) return;
      setInjoignable(issue === "injoignable");
      setPret(true);
    };
    void essayer();
    const minuterie = setInterval(() => {
      if (!client.etat().compte && lireJetonWifi()) void essayer();
    }, PERIODE_SECONDAIRE_MS);
    return () => {
      actif = false;
      clearInterval(minuterie);
    };
  }, [client]);

  useEffect(() => {
    if (!connecte) return;
    const minuterie = setInterval(() => void client.cycle(), PERIODE_SECONDAIRE_MS);
    return () => clearInterval(minuterie);
  }, [client, connecte]);

  useEffect(() => {
    if (!connecte) return;
    return armerVerrouAutomatique({
      limiteMs: LIMITE_INACTIVITE_SECONDAIRE_MS,
      surVerrou: (cause) =>
        void client.deconnecter(cause === "inactivite" ? MESSAGE_INACTIVITE : MESSAGE_ARRIERE_PLAN),
    });
  }, [client, connecte]);

  const compteId = etat.compte?.id ?? null;
  useEffect(() => {
    setTheme(appliquerAffichageDuCompte(compteId, telephone).theme);
  }, [compteId, telephone]);

  const resolveur = useMemo<ResolveurConflits>(
    () => ({
      resoudre: async (conflit, choix) => {
        const r = await client.resoudreConflit(conflitWifi(conflit), choix);
        if (!r.ok) return { ok: false, message: r.message };
        const cote = choix === "local" ? "version locale conservée" : "version distante appliquée";
        return { ok: true, message: `Conflit résolu sur ${conflit.id.slice(0, 10)} (${cote}).` };
      },
      reporter: async (liste) => {
        const r = await client.reporterConflits(liste.map(conflitWifi));
        return r.ok ? { ok: true, message: "" } : { ok: false, message: r.message };
      },
    }),
    [client],
  );

  const donnees = useMemo(
    () => ({
      tables: etat.tables as Readonly<Record<string, readonly ValeursFiche[]>>,
      envoyerMutation: (m: Parameters<ClientWifiSecondaire["envoyerMutation"]>[0]) =>
        client.envoyerMutation(m),
      enLigne: etat.enLigne,
    }),
    [client, etat.tables, etat.enLigne],
  );
  const comptesFiches = useMemo(() => compterFichesTables(etat.tables), [etat.tables]);
  const structure = useMemo(() => lireStructure(etat.structure), [etat.structure]);

  if (!pret) return <p class="chargement">{TEXTE_CHARGEMENT_SECONDAIRE}</p>;
  if (!etat.compte) {
    const messageInitial =
      etat.messageRejoindre ||
      (injoignable ? MESSAGE_MAITRE_INJOIGNABLE : "") ||
      detection.messageInitial ||
      "";
    return (
      <>
        <EnTeteSimple />
        <EcranRejoindreEquipe
          key={messageInitial}
          structureNom={detection.structure_nom ?? ""}
          inviteParam={detection.inviteParam}
          messageInitial={messageInitial}
          deriver={deriver}
          onConnecteWifi={async (reponse) => {
            setInjoignable(false);
            await client.adopterConnexion(reponse);
          }}
        />
      </>
    );
  }

  return (
    <>
      <CadreApplication
        key={etat.compte.id}
        compte={compteDeSession(etat.compte)}
        comptes={[]}
        structure={structure}
        modules={CatalogueModules}
        comptesFiches={comptesFiches}
        disposition={disposition}
        theme={theme}
        modeSecondaire={true}
        secondaire={donnees}
        banniere={
          <>
            <BanniereSecondaire
              etat={etat}
              onSynchroniser={() => void client.cycle(true)}
              onDeconnexion={() => void client.deconnecter(MESSAGE_DECONNEXION)}
              onOublierRefus={(seq) => void client.oublierRefus(seq)}
              nomTable={nomModuleConflit}
            />
            {message && (
              <p class="ligne-info bandeau-message" role="status">
                {message}
              </p>
            )}
          </>
        }
        basculerTheme={() => {
          const suivant = themeInverse(theme);
          appliquerTheme(suivant, compteId);
          setTheme(suivant);
        }}
        verrouillerSession={() => void client.deconnecter(MESSAGE_DECONNEXION)}
        recompterFiches={async () => undefined}
        relireComptes={async () => undefined}
        adopterStructure={() => undefined}
        invitations={[]}
        adopterInvitations={() => undefined}
      />
      {conflits.length > 0 && (
        <ModaleConflitsSync conflits={conflits} resolveur={resolveur} onMessage={setMessage} />
      )}
    </>
  );
}
