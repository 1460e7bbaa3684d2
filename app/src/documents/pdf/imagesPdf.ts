// The generator only reads PNG and JPEG images, while the settings accept WebP
// too: any other format is redrawn as PNG by the web view before the document
// is built. An image that cannot be read is left out, so one bad logo never
// blocks every PDF of the organisation.

import type { StructureDocument } from "../types";

const FORMAT_LU_PAR_LE_GENERATEUR = /^data:image\/(png|jpe?g)[;,]/i;
const CLES_IMAGES = ["logoDataUrl", "signatureDataUrl", "cachetDataUrl"] as const;

async function redessinerEnPng(dataUrl: string): Promise<string | undefined> {
  if (typeof document === "undefined" || typeof Image !== "function") return undefined;
  const image = new Image();
  image.src = dataUrl;
  await image.decode();
  const largeur = image.naturalWidth;
  const hauteur = image.naturalHeight;
  if (!largeur || !hauteur) return undefined;
  const toile = document.createElement("canvas");
  toile.width = largeur;
  toile.height = hauteur;
  const contexte = toile.getContext("2d");
  if (!contexte) return undefined;
  contexte.drawImage(image, 0, 0);
  const png = toile.toDataURL("image/png");
  return png.startsWith("data:image/png") ? png : undefined;
}

/** A data URL the generator can read: PNG and JPEG as they are, others redrawn as PNG, else none. */
export async function imagePourPdf(dataUrl: string | undefined): Promise<string | undefined> {
  if (!dataUrl) return undefined;
  if (FORMAT_LU_PAR_LE_GENERATEUR.test(dataUrl)) return dataUrl;
  try {
    return await redessinerEnPng(dataUrl);
  } catch {
    return undefined;
  }
}

/** The organisation record with its images in formats the generator reads. */
export async function structurePourPdf(structure: StructureDocument): Promise<StructureDocument> {
  if (!structure) return structure;
  const aConvertir = CLES_IMAGES.filter((cle) => {
    const valeur = structure[cle];
    return !!valeur && !FORMAT_LU_PAR_LE_GENERATEUR.test(valeur);
  });
  if (aConvertir.length === 0) return structure;
  const copie: StructureDocument = { ...structure };
  for (const cle of aConvertir) copie[cle] = await imagePourPdf(structure[cle]);
  return copie;
}
