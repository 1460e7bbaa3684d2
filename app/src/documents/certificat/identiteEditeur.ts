// Identity of the publisher, fixed in the build: printed on certificates and
// diplomas, shown on the about screen, and the default WhatsApp support line.

import cachetSvg from "./images/cachet-editeur.svg?raw";
import logoSvg from "./images/logo-editeur.svg?raw";
import signatureSvg from "./images/signature-editeur.svg?raw";

export interface IdentiteEditeur {
  marque: string;
  slogan: string;
  numeroSupport: string;
  signataireTitre: string;
  signataireNom: string;
  /** The publisher's portal, shown as text (the window never opens outside pages). */
  portail: string;
  /** Drawings as SVG text (logo 292 × 147, signature 460 × 356, stamp 440 × 442). */
  logoSvg: string;
  signatureSvg: string;
  cachetSvg: string;
}

/** Support line in international digits, also the number WhatsApp opens when none is given. */
export const NUMERO_SUPPORT_WHATSAPP = "242065550123";

export const IDENTITE_EDITEUR: IdentiteEditeur = {
  marque: "ZOBRIX",
  slogan: "Le chantier bien tenu, hors ligne.",
  numeroSupport: "+242 06 555 01 23",
  signataireTitre: "Directeur de la formation",
  signataireNom: "Armand Mavoungou-Kibelo",
  portail: "www.zobrix-editions.example",
  logoSvg,
  signatureSvg,
  cachetSvg,
};

/** An SVG drawing as a data URL, for <img> elements. */
export function svgEnDataUrl(svg: string): string {
  return `data:image/svg+xml;charset=utf-8,${encodeURIComponent(svg)}`;
}
