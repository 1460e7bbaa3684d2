// The desktop host's commands as the interface calls them: name, arguments and what the
// answer holds. A command or an argument is added with one line here, beside its
// registration in host/src; commandesHote.test.ts compares the two, so a renamed command or
// argument fails a test instead of failing at run time. Every answer arrives as text.

/** Argument types as the host's bridge checks them; a trailing "?" marks an optional one. */
type TypeArgument = "texte" | "booleen" | "entier";
type DeclarationArgument = TypeArgument | `${TypeArgument}?`;

/** What the answer's text holds: a value, a JSON document, or nothing (""). */
type Reponse = "texte" | "json" | "vide";

export const COMMANDES_HOTE = {
  // Saves under Documents/<dossierApp>; answers the full path of the file.
  enregistrer_fichier_local: {
    arguments: {
      dossierApp: "texte",
      nomFichier: "texte",
      contenuBase64: "texte",
      ouvrirApres: "booleen",
    },
    reponse: "texte",
  },
  // A large file in numbered pieces under one transfer: nothing until the last piece, which
  // answers the full path (enregistrementMorceaux.ts).
  enregistrer_morceau_fichier_local: {
    arguments: {
      dossierApp: "texte",
      nomFichier: "texte",
      transfert: "texte",
      index: "entier",
      contenuBase64: "texte",
      dernier: "booleen",
      ouvrirApres: "booleen",
    },
    reponse: "texte",
  },
  abandonner_fichier_local: { arguments: { transfert: "texte" }, reponse: "vide" },
  ouvrir_url_externe: { arguments: { url: "texte" }, reponse: "vide" },
  demarrer_serveur_wifi: { arguments: { port: "entier", snapshotJson: "texte" }, reponse: "json" },
  arreter_serveur_wifi: { arguments: {}, reponse: "vide" },
  etat_serveur_wifi: { arguments: {}, reponse: "json" },
  maj_snapshot_wifi: { arguments: { snapshotJson: "texte" }, reponse: "json" },
  // The records, removals and deletion records changed since the last push.
  maj_partielle_snapshot_wifi: { arguments: { changementsJson: "texte" }, reponse: "json" },
  // `acquitter`: the `lot` of the previous answer, once the store holds what it carried.
  tirer_mutations_wifi: { arguments: { acquitter: "entier?" }, reponse: "json" },
  revoquer_session_wifi: { arguments: { token: "texte" }, reponse: "vide" },
} as const satisfies Record<
  string,
  { arguments: Record<string, DeclarationArgument>; reponse: Reponse }
>;

export type NomCommandeHote = keyof typeof COMMANDES_HOTE;

type ValeurArgument<D> = D extends "texte" | "texte?"
  ? string
  : D extends "booleen" | "booleen?"
    ? boolean
    : number;
type Declarations<N extends NomCommandeHote> = (typeof COMMANDES_HOTE)[N]["arguments"];

/** The arguments object of a command, checked by the compiler. */
export type ArgumentsCommande<N extends NomCommandeHote> = {
  [
    K in keyof Declarations<N> as Declarations<N>[K] extends `${string}?` ? never : K
  ]: ValeurArgument<Declarations<N>[K]>;
} & {
  [
    K in keyof Declarations<N> as Declarations<N>[K] extends `${string}?` ? K : never
  ]?: ValeurArgument<Declarations<N>[K]>;
};
