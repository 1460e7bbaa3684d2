export * from "./theme";
export * from "./formulaire";
export * from "./affichageCompte";
