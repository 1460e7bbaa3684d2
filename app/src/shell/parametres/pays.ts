// Countries offered to the organisation, with their dialing code and currency.
// The currency text (`deviseAffichee`) is what follows every amount.

export interface PaysDevise {
  nom: string;
  code: string;
  indicatif: string;
  /** ISO 4217 code. */
  devise: string;
  /** Text written after amounts. */
  deviseAffichee: string;
}

export const TablePays: ReadonlyArray<Readonly<PaysDevise>> = Object.freeze(
  [
    { nom: "Cameroun", code: "CM", indicatif: "+237", devise: "XAF", deviseAffichee: "FCFA" },
    {
      nom: "République centrafricaine",
      code: "CF",
      indicatif: "+236",
      devise: "XAF",
      deviseAffichee: "FCFA",
    },
    {
      nom: "République du Congo",
      code: "CG",
      indicatif: "+242",
      devise: "XAF",
      deviseAffichee: "FCFA",
    },
    { nom: "Gabon", code: "GA", indicatif: "+241", devise: "XAF", deviseAffichee: "FCFA" },
    { nom: "Tchad", code: "TD", indicatif: "+235", devise: "XAF", deviseAffichee: "FCFA" },
    { nom: "Bénin", code: "BJ", indicatif: "+229", devise: "XOF", deviseAffichee: "FCFA" },
    { nom: "Burkina Faso", code: "BF", indicatif: "+226", devise: "XOF", deviseAffichee: "FCFA" },
    { nom: "Côte d'Ivoire", code: "CI", indicatif: "+225", devise: "XOF", deviseAffichee: "FCFA" },
    { nom: "Mali", code: "ML", indicatif: "+223", devise: "XOF", deviseAffichee: "FCFA" },
    { nom: "Niger", code: "NE", indicatif: "+227", devise: "XOF", deviseAffichee: "FCFA" },
    { nom: "Sénégal", code: "SN", indicatif: "+221", devise: "XOF", deviseAffichee: "FCFA" },
    { nom: "Togo", code: "TG", indicatif: "+228", devise: "XOF", deviseAffichee: "FCFA" },
    {
      nom: "République démocratique du Congo",
      code: "CD",
      indicatif: "+243",
      devise: "CDF",
      deviseAffichee: "CDF",
    },
  ].map((pays) => Object.freeze(pays)),
);

export const CODE_PAYS_DEFAUT = "CG";

/** Row of a country code; an unknown code gives "République du Congo". */
export function paysParCode(code: string | null | undefined): Readonly<PaysDevise> {
  return (
    TablePays.find((pays) => pays.code === code) ??
    (TablePays.find((pays) => pays.code === CODE_PAYS_DEFAUT) as PaysDevise)
  );
}

/** Text of a country in choice lists, e.g. "Cameroun (+237 — FCFA)". */
export function libellePays(pays: PaysDevise): string {
  return `${pays.nom} (${pays.indicatif} — ${pays.deviseAffichee})`;
}

/** Right-hand header block for a country: its name, then "Devise : FCFA (XAF)". */
export function mentionsPourPays(pays: PaysDevise): string {
  return `${pays.nom}\nDevise : ${pays.deviseAffichee} (${pays.devise})`;
}
