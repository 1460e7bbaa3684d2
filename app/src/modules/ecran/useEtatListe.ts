// List state of the module screen: the loaded records, search, status filter and
// sort (restored from and written to the remembered module context), the shown
// records, and the list's scroll position kept across the form and record view.
import { useCallback, useEffect, useMemo, useRef, useState } from "preact/hooks";
import { MemoireContexteModule } from "./memoireContexteModule";
import type { DefinitionModule, ValeursFiche } from "../../records/catalogue/types";
import { ecouterDonneesModifiees } from "../../records/store";
import { chargerFiches, type SourceDonnees } from "./operationsModule";
import {
  FILTRE_TOUS,
  filtrerAvecMemoire,
  indexerFiches,
  type FicheIndexee,
  type MemoireFiltre,
} from "./recherche";
import { trierFiches, type EtatTri } from "./tri";

function lireDefilement(): number {
  return window.scrollY || document.scrollingElement?.scrollTop || 0;
}

export function defilerVers(y: number): void {
  requestAnimationFrame(() => window.scrollTo(0, y));
}

export function useEtatListe(
  module: DefinitionModule,
  source: SourceDonnees,
  /** True while the list (not the form or record view) is shown. */
  listeVisible: boolean,
  /** Called with every successful load, e.g. to refresh an open record view. */
  apresChargement: (fiches: ValeursFiche[]) => void,
) {
  const memoire = useRef(MemoireContexteModule.lire(module.id)).current;
  const [fiches, setFiches] = useState<FicheIndexee[]>([]);
  const [chargement, setChargement] = useState(true);
  const [echecLecture, setEchecLecture] = useState(false);
  const [recherche, setRecherche] = useState(memoire?.recherche ?? "");
  const [filtreStatut, setFiltreStatut] = useState(memoire?.filtreStatut ?? FILTRE_TOUS);
  const [tri, setTri] = useState<EtatTri | null>(() =>
    memoire
      ? memoire.triColonne
        ? { colonne: memoire.triColonne, sens: memoire.triSens }
        : null
      : { colonne: module.triDefaut.colonne, sens: module.triDefaut.sens ?? "desc" },
  );

  const courant = useRef({ source, listeVisible, apresChargement });
  courant.current = { source, listeVisible, apresChargement };

  // Scroll position of the list when a form or record view was opened, and the
  // latest one while the list shows (kept by a passive listener: reading it after
  // a render would force a layout of the whole table on every keystroke).
  const defilementListe = useRef(memoire?.scrollY ?? 0);
  const defilementCourant = useRef(defilementListe.current);
  useEffect(() => {
    const suivre = () => {
      if (courant.current.listeVisible) defilementCourant.current = lireDefilement();
    };
    window.addEventListener("scroll", suivre, { passive: true });
    return () => window.removeEventListener("scroll", suivre);
  }, []);

  // Only the latest load is applied: an older, slower read never overwrites a newer one.
  const numeroChargement = useRef(0);
  const premierChargement = useRef(true);
  const charger = useCallback(async () => {
    const numero = ++numeroChargement.current;
    const resultat = await chargerFiches(module, courant.current.source);
    if (numero !== numeroChargement.current) return;
    setChargement(false);
    if (!resultat.ok) {
      setEchecLecture(true);
      return;
    }
    setEchecLecture(false);
    setFiches(indexerFiches(resultat.fiches));
    courant.current.apresChargement(resultat.fiches);
    if (premierChargement.current) {
      premierChargement.current = false;
      if (defilementListe.current > 0) defilerVers(defilementListe.current);
    }
  }, [module]);

  // Loads at opening, and again whenever a secondary device receives a snapshot.
  useEffect(() => {
    void charger();
  }, [charger, source.tablesExternes]);
  // And again when records were written elsewhere (package import, conflict resolution).
  useEffect(() => ecouterDonneesModifiees(() => void charger()), [charger]);

  const triees = useMemo(() => trierFiches(module, fiches, tri), [module, fiches, tri]);
  const memoireFiltre = useRef<MemoireFiltre | null>(null);
  const affichees = useMemo(() => {
    memoireFiltre.current = filtrerAvecMemoire(
      memoireFiltre.current,
      triees,
      recherche,
      filtreStatut,
    );
    return memoireFiltre.current.resultat;
  }, [triees, recherche, filtreStatut]);

  const memoriserContexte = useCallback(
    (scrollY: number) =>
      MemoireContexteModule.ecrire(module.id, {
        recherche,
        filtreStatut,
        triColonne: tri?.colonne ?? "",
        triSens: tri?.sens ?? "desc",
        scrollY,
      }),
    [module.id, recherche, filtreStatut, tri],
  );
  useEffect(() => {
    memoriserContexte(
      courant.current.listeVisible ? defilementCourant.current : defilementListe.current,
    );
    // Written when the search, filter or sort changes, not on every view change.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [recherche, filtreStatut, tri]);

  // Leaving the module for another screen: the list comes back where the user left it.
  const memoriserEnDernier = useRef(memoriserContexte);
  memoriserEnDernier.current = memoriserContexte;
  useEffect(
    () => () =>
      memoriserEnDernier.current(
        courant.current.listeVisible ? defilementCourant.current : defilementListe.current,
      ),
    [],
  );

  /** Before a form or record view opens: remember the list context with its scroll position. */
  const quitterLaListe = () => {
    if (courant.current.listeVisible) defilementListe.current = defilementCourant.current;
    memoriserContexte(defilementListe.current);
    // A form or record view starts at its top, whatever the list's position was.
    defilerVers(0);
  };

  /** Back to the list at its remembered position. */
  const revenirALaListe = () => defilerVers(defilementListe.current);

  return {
    fiches,
    chargement,
    echecLecture,
    recherche,
    setRecherche,
    filtreStatut,
    setFiltreStatut,
    tri,
    setTri,
    affichees,
    charger,
    quitterLaListe,
    revenirALaListe,
  };
}
