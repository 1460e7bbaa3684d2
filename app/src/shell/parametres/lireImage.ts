// Reads a chosen image file whole as a data URL. Only PNG, JPEG and WebP images
// are kept: anything else would later break every document that draws it.

export const MESSAGE_IMAGE_ILLISIBLE = "Impossible de charger ce fichier image.";
const TYPES_ACCEPTES = /^data:image\/(png|jpeg|webp);base64,./;

export function lireImageEnDataUrl(
  fichier: Blob,
): Promise<{ ok: true; dataUrl: string } | { ok: false; message: string }> {
  return new Promise((resoudre) => {
    const refus = () => resoudre({ ok: false, message: MESSAGE_IMAGE_ILLISIBLE });
    let lecteur: FileReader;
    try {
      lecteur = new FileReader();
    } catch {
      refus();
      return;
    }
    lecteur.onerror = refus;
    lecteur.onabort = refus;
    lecteur.onload = () => {
      const resultat = lecteur.result;
      if (typeof resultat === "string" && TYPES_ACCEPTES.test(resultat)) {
        resoudre({ ok: true, dataUrl: resultat });
      } else {
        refus();
      }
    };
    try {
      lecteur.readAsDataURL(fichier);
    } catch {
      refus();
    }
  });
}
