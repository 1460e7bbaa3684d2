// The PDF generator (pdfmake and its embedded fonts, several megabytes) is loaded
// on the first document only, as two separate scripts, and kept for the life of
// the application.

import type { TDocumentDefinitions, TFontDictionary } from "pdfmake/interfaces";
import type { TCreatedPdf } from "pdfmake/build/pdfmake";
import { octetsVersBase64 } from "../hote/encodage";
import {
  compresserFluxPdf,
  compressionNativeDisponible,
  joindreOctets,
} from "./compressionFluxPdf";
import { memoriserCouleurs } from "./couleursPdf";
import { accelererEcritureContenu } from "./ecritureContenuPdf";
import { memoriserGlyphes } from "./glyphesPdf";

interface ModulePdfMake {
  createPdf(
    definition: TDocumentDefinitions,
    tableLayouts?: unknown,
    fonts?: TFontDictionary,
    vfs?: Record<string, string>,
  ): TCreatedPdf;
}

export interface GenerateurPdf {
  /** Family used as the default font of every PDF: "Inter" when its files are shipped, else "Roboto". */
  famille: string;
  polices: TFontDictionary;
  vfs: Record<string, string>;
  pdfMake: ModulePdfMake;
}

/** Font families of a font set; a missing variant falls back to the regular file. */
export function choisirPolices(vfs: Record<string, string>): {
  famille: string;
  polices: TFontDictionary;
} {
  const variante = (fichier: string, regulier: string) => (fichier in vfs ? fichier : regulier);
  if ("Inter-Regular.ttf" in vfs) {
    const r = "Inter-Regular.ttf";
    return {
      famille: "Inter",
      polices: {
        Inter: {
          normal: r,
          bold: variante("Inter-Bold.ttf", r),
          italics: variante("Inter-Italic.ttf", r),
          bolditalics: variante("Inter-BoldItalic.ttf", r),
        },
      },
    };
  }
  const r = "Roboto-Regular.ttf";
  return {
    famille: "Roboto",
    polices: {
      Roboto: {
        normal: r,
        bold: variante("Roboto-Medium.ttf", r),
        italics: variante("Roboto-Italic.ttf", r),
        bolditalics: variante("Roboto-MediumItalic.ttf", r),
      },
    },
  };
}

let chargement: Promise<GenerateurPdf> | null = null;

async function charger(): Promise<GenerateurPdf> {
  const [modulePdf, moduleVfs] = await Promise.all([
    import("pdfmake/build/pdfmake"),
    import("pdfmake/build/vfs_fonts"),
  ]);
  return creerGenerateur(modulePdf, moduleVfs);
}

/** The generator, loaded on first call; later calls share the same instance. */
export function chargerGenerateurPdf(): Promise<GenerateurPdf> {
  if (!chargement) {
    chargement = charger().catch((erreur: unknown) => {
      // A failed load (e.g. script missing) may be retried on the next document.
      chargement = null;
      throw erreur;
    });
  }
  return chargement;
}

/** Bytes of a definition, its streams deflated natively when the platform can
 * (see compressionFluxPdf.ts), else by the generator itself. */
async function rendreOctets(
  generateur: GenerateurPdf,
  definition: TDocumentDefinitions,
): Promise<Uint8Array> {
  if (definition.compress === false || !compressionNativeDisponible())
    return rendreOctetsBruts(generateur, definition);
  const brut = await rendreOctetsBruts(generateur, { ...definition, compress: false });
  try {
    return await compresserFluxPdf(brut);
  } catch {
    // The generator changes the definition while it works, so it cannot make the file
    // again: the uncompressed file is a valid one, only larger.
    return brut;
  }
}

/** Bytes of a definition as the generator writes them. Built synchronously so a refused
 * definition throws here (the callback API of the generator loses such errors as
 * unhandled rejections). */
function rendreOctetsBruts(
  generateur: GenerateurPdf,
  definition: TDocumentDefinitions,
): Promise<Uint8Array> {
  const flux = generateur.pdfMake
    .createPdf(definition, undefined, generateur.polices, generateur.vfs)
    .getStream();
  return new Promise<Uint8Array>((resoudre, rejeter) => {
    const morceaux: Uint8Array[] = [];
    flux.on("data", (morceau: Uint8Array) => morceaux.push(morceau));
    flux.on("error", rejeter);
    flux.on("end", () => resoudre(joindreOctets(morceaux)));
    flux.end();
  });
}

/** Generator made from the two modules (the background worker imports them directly). */
export function creerGenerateur(modulePdf: unknown, moduleVfs: unknown): GenerateurPdf {
  const pdfMake = ((modulePdf as { default?: unknown }).default ?? modulePdf) as ModulePdfMake;
  const vfs = ((moduleVfs as { default?: unknown }).default ?? moduleVfs) as Record<string, string>;
  const generateur = { pdfMake, vfs, ...choisirPolices(vfs) };
  accelererEcritureContenu(generateur);
  memoriserCouleurs(generateur);
  memoriserGlyphes(generateur);
  return generateur;
}

/** Base64 of the PDF bytes of a definition; rejects when the generator refuses the definition. */
export async function rendrePdfBase64(definition: TDocumentDefinitions): Promise<string> {
  return rendreAvecGenerateur(await chargerGenerateurPdf(), definition);
}

/** Base64 of the PDF bytes of a definition with a given generator. */
export async function rendreAvecGenerateur(
  generateur: GenerateurPdf,
  definition: TDocumentDefinitions,
): Promise<string> {
  return octetsVersBase64(await rendreOctetsPdf(generateur, definition));
}

/** PDF bytes of a definition with a given generator, in the generator's default font. */
export function rendreOctetsPdf(
  generateur: GenerateurPdf,
  definition: TDocumentDefinitions,
): Promise<Uint8Array> {
  const avecPolice: TDocumentDefinitions = {
    ...definition,
    defaultStyle: { font: generateur.famille, ...definition.defaultStyle },
  };
  return rendreOctets(generateur, avecPolice);
}
