// Shrinks a one-line title until it fits its box: first the font size down to
// 11.2 px, then tighter letter spacing, then the font size down to the minimum.
// Callers run it again whenever the window size changes.

const PAS_TAILLE_RAPIDE = 0.4;
const PAS_TAILLE_FIN = 0.3;
const PAS_ESPACEMENT_EM = 0.005;
const PALIER_TAILLE = 11.2;
const LARGEUR_MIN_BOITE = 40;
const TOLERANCE_PX = 0.5;
const ETAPES_MAX = 60;

const arrondir = (valeur: number): number => Math.round(valeur * 1000) / 1000;

export function ajusterTexteUneLigne(
  element: HTMLElement,
  tailleMin = 10,
  tailleMax = 17,
  espacementMinEm = -0.04,
): void {
  let taille = tailleMax;
  let espacement = 0;
  element.style.fontSize = `${taille}px`;
  element.style.letterSpacing = "";
  const largeurBoite = element.clientWidth;
  if (largeurBoite === 0 || largeurBoite < LARGEUR_MIN_BOITE) return;

  const palier = Math.max(tailleMin, PALIER_TAILLE);
  for (let etape = 0; etape < ETAPES_MAX; etape++) {
    if (element.scrollWidth <= element.clientWidth + TOLERANCE_PX) return;
    if (taille > palier) {
      taille = arrondir(Math.max(taille - PAS_TAILLE_RAPIDE, palier));
      element.style.fontSize = `${taille}px`;
    } else if (espacement > espacementMinEm) {
      espacement = arrondir(Math.max(espacement - PAS_ESPACEMENT_EM, espacementMinEm));
      element.style.letterSpacing = `${espacement}em`;
    } else if (taille > tailleMin) {
      taille = arrondir(Math.max(taille - PAS_TAILLE_FIN, tailleMin));
      element.style.fontSize = `${taille}px`;
    } else {
      return;
    }
  }
}
