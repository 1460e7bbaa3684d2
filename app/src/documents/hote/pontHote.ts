// The host bridge: every file, share and link leaves the interface here. Each
// operation finds the host again, tries only that host's path and reports
// through a result record; nothing is thrown to the caller.

import { estWindows } from "../../commun/plateforme";
import { texteErreur, type ResultatOperationFichier } from "../types";
import {
  appelerCommandeBureau,
  detecterHote,
  type PagePdfNative,
  type PluginZobrixNative,
} from "./detectionHote";
import { base64VersOctets, nomDossierApplication } from "./encodage";

const DELAI_LIBERATION_TELECHARGEMENT_MS = 1500;

/** True when the desktop host or the mobile host is present. */
export function hoteNatifPresent(): boolean {
  return detecterHote().type !== "aucun";
}

/** Hands a file to the browser as a download; the temporary object is released 1.5 s later. */
function telechargerDansNavigateur(nomFichier: string, contenu: Blob): void {
  const url = URL.createObjectURL(contenu);
  const lien = document.createElement("a");
  lien.href = url;
  lien.download = nomFichier;
  lien.rel = "noopener";
  lien.style.display = "none";
  document.body.appendChild(lien);
  try {
    lien.click();
  } finally {
    lien.remove();
    setTimeout(() => URL.revokeObjectURL(url), DELAI_LIBERATION_TELECHARGEMENT_MS);
  }
}

// The three ways a file is saved, each with its result record; shared by the
// plain save and the save in pieces.

/** Desktop host: `ecrire` resolves with the written file's path or rejects with the host's text. */
export async function enregistrerParBureau(
  ecrire: () => Promise<string>,
): Promise<ResultatOperationFichier> {
  try {
    const chemin = await ecrire();
    return { ok: true, chemin, message: `Fichier enregistré dans : ${chemin}` };
  } catch (erreur) {
    const systeme = estWindows() ? " Windows" : "";
    return { ok: false, message: `Échec d'enregistrement${systeme} : ${texteErreur(erreur)}` };
  }
}

export async function enregistrerParMobile(
  plugin: PluginZobrixNative,
  nomFichier: string,
  typeMime: string,
  contenuBase64: string,
  ouvrirApres: boolean,
): Promise<ResultatOperationFichier> {
  try {
    const reponse = await plugin.saveFile({
      filename: nomFichier,
      mimeType: typeMime,
      base64: contenuBase64,
      folder: nomDossierApplication(),
      openAfter: ouvrirApres,
    });
    const chemin = String(reponse?.path ?? "");
    return { ok: true, chemin, message: `Fichier enregistré dans : ${chemin}` };
  } catch (erreur) {
    return { ok: false, message: `Échec d'enregistrement Android : ${texteErreur(erreur)}` };
  }
}

/** No host: a download of the bytes `contenu` gives (read inside, so a failure is reported too). */
export function enregistrerParTelechargement(
  nomFichier: string,
  contenu: () => Blob,
): ResultatOperationFichier {
  try {
    telechargerDansNavigateur(nomFichier, contenu());
    return { ok: true, chemin: nomFichier, message: `Fichier « ${nomFichier} » téléchargé.` };
  } catch (erreur) {
    return { ok: false, message: `Échec du téléchargement : ${texteErreur(erreur)}` };
  }
}

/**
 * Saves a file: desktop host under Documents/<application folder>, mobile host
 * through its plug-in, otherwise as a browser download. A host failure is
 * reported as such and never falls back to another path.
 */
export async function enregistrerFichier(
  nomFichier: string,
  typeMime: string,
  contenuBase64: string,
  ouvrirApres = false,
): Promise<ResultatOperationFichier> {
  const hote = detecterHote();
  if (hote.type === "bureau") {
    return enregistrerParBureau(() =>
      appelerCommandeBureau(hote.invoquer, "enregistrer_fichier_local", {
        dossierApp: nomDossierApplication(),
        nomFichier,
        contenuBase64,
        ouvrirApres,
      }),
    );
  }
  if (hote.type === "mobile") {
    return enregistrerParMobile(hote.plugin, nomFichier, typeMime, contenuBase64, ouvrirApres);
  }
  return enregistrerParTelechargement(
    nomFichier,
    () => new Blob([base64VersOctets(contenuBase64) as BlobPart], { type: typeMime }),
  );
}

/** Opens the mobile share sheet when the plug-in has one, otherwise saves the file for the user to share. */
export async function partagerFichier(
  nomFichier: string,
  typeMime: string,
  contenuBase64: string,
  titre = "",
): Promise<ResultatOperationFichier> {
  const hote = detecterHote();
  if (hote.type === "mobile" && typeof hote.plugin.shareFile === "function") {
    try {
      await hote.plugin.shareFile({
        filename: nomFichier,
        mimeType: typeMime,
        base64: contenuBase64,
        title: titre || nomFichier,
        folder: nomDossierApplication(),
      });
      return { ok: true, message: "Fenêtre de partage Android ouverte." };
    } catch (erreur) {
      return { ok: false, message: `Partage Android impossible : ${texteErreur(erreur)}` };
    }
  }
  const sauvegarde = await enregistrerFichier(nomFichier, typeMime, contenuBase64, false);
  if (!sauvegarde.ok) return { ok: false, message: sauvegarde.message };
  return { ok: true, message: `Fichier prêt à partager : ${sauvegarde.chemin || nomFichier}` };
}

/**
 * Click-to-chat link with the text percent-encoded, to a number (digits only) or, without
 * one, to no one: WhatsApp then lets the user pick the recipient. A client's details never
 * go to a default number (the publisher's support line is only ever given explicitly).
 */
export function lienWhatsApp(texte: string, numero = ""): string {
  const chiffres = String(numero ?? "").replace(/\D/g, "");
  return `https://wa.me/${chiffres}?text=${encodeURIComponent(texte)}`;
}

function ouvrirDansNouvelOnglet(url: string): void {
  try {
    window.open(url, "_blank", "noopener,noreferrer");
  } catch {
    // The link is still returned to the caller.
  }
}

/** Opens WhatsApp on a ready message; falls back from the host to a browser tab and always reports success. */
export async function ouvrirWhatsApp(
  texte: string,
  numero = "",
): Promise<ResultatOperationFichier & { url: string }> {
  const url = lienWhatsApp(texte, numero);
  const hote = detecterHote();
  let ouvert = false;
  try {
    if (hote.type === "bureau") {
      await appelerCommandeBureau(hote.invoquer, "ouvrir_url_externe", { url });
      ouvert = true;
    } else if (hote.type === "mobile") {
      await hote.plugin.openWhatsApp({ url });
      ouvert = true;
    }
  } catch {
    ouvert = false;
  }
  if (!ouvert) ouvrirDansNouvelOnglet(url);
  return {
    ok: true,
    url,
    message: "WhatsApp s'est ouvert avec votre message : appuyez sur Envoyer dans WhatsApp.",
  };
}

/** True when the mobile host can turn PDF pages into images. */
export function rendrePagesPdfDisponible(): boolean {
  const hote = detecterHote();
  return hote.type === "mobile" && typeof hote.plugin.renderPdfPages === "function";
}

function estPageNative(page: unknown): page is PagePdfNative {
  return !!page && typeof page === "object" && typeof (page as PagePdfNative).dataUrl === "string";
}

/** Pages of a PDF as images, drawn by the mobile host; unavailable elsewhere. */
export async function rendrePagesPdf(
  pdfBase64: string,
  largeurMax = 1200,
): Promise<{ ok: boolean; pages: PagePdfNative[]; message: string }> {
  const hote = detecterHote();
  if (hote.type !== "mobile" || typeof hote.plugin.renderPdfPages !== "function") {
    return { ok: false, pages: [], message: "Rendu PDF natif indisponible hors Android." };
  }
  try {
    const reponse = await hote.plugin.renderPdfPages({ base64: pdfBase64, maxWidth: largeurMax });
    const pages = Array.isArray(reponse?.pages) ? reponse.pages.filter(estPageNative) : [];
    return { ok: pages.length > 0, pages, message: "" };
  } catch (erreur) {
    return { ok: false, pages: [], message: `Échec rendu PDF natif : ${texteErreur(erreur)}` };
  }
}
