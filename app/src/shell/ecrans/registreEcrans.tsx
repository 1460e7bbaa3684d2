// The screens present in this build. A screen key without an entry here is left out
// of every menu, so a screen appears only once it exists.
import type { CleEcran } from "../navigation/catalogueEcrans";
import type { RenduEcran } from "./contexteEcran";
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
      telephone={c.telephone}
      aideDisponible={c.ecransPresents.has("aide")}
      ouvrirModule={c.ouvrirModule}
      ouvrirAide={() => c.ouvrirEcran("aide")}
      recompterFiches={c.recompterFiches}
    />
  ),
  journal: () => <EcranJournal />,
};

export const ecransPresents: ReadonlySet<CleEcran> = new Set(
  Object.keys(EcransHotes) as CleEcran[],
);
