// Coloured status badge of lists and record views.
import { texteValeur } from "./recherche";
import { couleurStatut } from "./affichage";

export function BadgeStatut({ statut }: { statut: unknown }) {
  const texte = texteValeur(statut);
  const couleur = couleurStatut(texte) ?? "bleu";
  return <span class={`badge-statut badge-${couleur}`}>{texte}</span>;
}

/**
 * Grey mark in front of an example record's first column; on phones a dot, so that
 * the reference beside it is shown whole.
 */
export function BadgeExemple({ court = false }: { court?: boolean }) {
  if (court)
    return <span class="badge-exemple court" role="img" aria-label="Exemple" title="Exemple" />;
  return <span class="badge-exemple">EXEMPLE</span>;
}
