// Layout widths of the shell and the phone test, as pure rules of the window's size.

export type Disposition = "telephone" | "moyenne" | "large";

export interface MesuresFenetre {
  largeur: number;
  hauteur: number;
  pointeurGrossier: boolean;
}

/** A phone: narrow window, or a touch screen on its side (short and not too wide). */
export function estModeTelephone({ largeur, hauteur, pointeurGrossier }: MesuresFenetre): boolean {
  return largeur <= 639 || (pointeurGrossier && hauteur <= 500 && largeur <= 920);
}

export function dispositionPour(mesures: MesuresFenetre): Disposition {
  if (estModeTelephone(mesures)) return "telephone";
  return mesures.largeur < 1024 ? "moyenne" : "large";
}

/** The on-screen keyboard is taken as up when the visible viewport is under 78 % of the window. */
export function clavierVisibleParHauteur(hauteurVisible: number, hauteurFenetre: number): boolean {
  return hauteurFenetre > 0 && hauteurVisible < hauteurFenetre * 0.78;
}

export function mesurerFenetre(): MesuresFenetre {
  const grossier =
    typeof window.matchMedia === "function" && window.matchMedia("(pointer: coarse)").matches;
  return { largeur: window.innerWidth, hauteur: window.innerHeight, pointeurGrossier: grossier };
}
