// Page of the documents benchmark: builds list requests of module 1 from
// synthetic records and renders them with the real (lazily loaded) generator,
// or shows them in the A4 viewer for screenshots.
import { render } from "preact";
import { trouverModule } from "../../app/src/records/catalogue";
import type { DefinitionModule, ValeursFiche } from "../../app/src/records/catalogue/types";
import { genererPdfA4Base64 } from "../../app/src/documents/pdf/exportPdf";
import { profilAlignementVide } from "../../app/src/documents/preferences/alignement";
import { construireDemandeListe } from "../../app/src/modules/documents/demandesModule";
import type { Orientation } from "../../app/src/documents/types";
import { construireDocumentImpressionHtml } from "../../app/src/documents/impression/documentImpressionHtml";
import { VisualiseurA4 } from "../../app/src/documents/visualiseur/VisualiseurA4";

const module1 = trouverModule("module1") as DefinitionModule;
const CLIENTS = [
  "Mme Nkounkou",
  "Hôtel du Fleuve",
  "M. Mabiala",
  "Résidence Les Manguiers",
  "SCI Bacongo",
];

function fiches(nombre: number): ValeursFiche[] {
  return Array.from({ length: nombre }, (_, i) => ({
    id: `id-${i}`,
    numero_chantier: `CHA-2026-${String(i).padStart(4, "0")}`,
    date_devis: "02/11/2026",
    date_fin_prevue: "30/11/2026",
    nom_client: CLIENTS[i % CLIENTS.length],
    type_travaux: "Peinture intérieure villa / appartement",
    finition_peinture: "Satinée lessivable",
    quantite: 120 + (i % 40),
    prix_unitaire: 2500,
    montant_total: (120 + (i % 40)) * 2500,
    montant_verse: 100000,
    reste_a_payer: (120 + (i % 40)) * 2500 - 100000,
    statut: "Devis envoyé",
  }));
}

function demande(lignes: number | ValeursFiche[], orientation: Orientation) {
  return construireDemandeListe({
    module: module1,
    fiches: typeof lignes === "number" ? fiches(lignes) : lignes,
    titre: `État — ${module1.nom}`,
    orientation,
    structure: {
      nomOrganisme: "Peintures du Fleuve",
      villeSignature: "Brazzaville",
      mentionsDroite: "République du Congo\nDevise : FCFA (XAF)",
    },
    devise: "FCFA",
    profil: profilAlignementVide(),
    dateDocument: "14/12/2026",
  });
}

declare global {
  interface Window {
    banc: {
      generer(
        nombre: number,
        orientation: Orientation,
      ): Promise<{ ms: number; msDemande: number; octets: number; tasPic: number }>;
      visualiser(nombre: number, orientation: Orientation): void;
      htmlImpression(nombre: number, orientation: Orientation): string;
    };
  }
}

window.banc = {
  async generer(nombre, orientation) {
    const lignes = fiches(nombre);
    const memoire = (performance as unknown as { memory?: { usedJSHeapSize: number } }).memory;
    let tasPic = memoire?.usedJSHeapSize ?? 0;
    const debut = performance.now();
    const d = demande(lignes, orientation);
    const msDemande = performance.now() - debut;
    const rendu = await genererPdfA4Base64(d);
    const ms = performance.now() - debut;
    tasPic = Math.max(tasPic, memoire?.usedJSHeapSize ?? 0);
    if (!rendu.ok) throw new Error(rendu.message);
    return { ms, msDemande, octets: Math.round((rendu.base64.length * 3) / 4), tasPic };
  },
  htmlImpression(nombre, orientation) {
    return construireDocumentImpressionHtml(demande(nombre, orientation));
  },
  visualiser(nombre, orientation) {
    const d = demande(nombre, orientation);
    render(
      <VisualiseurA4
        {...d}
        orientation={orientation}
        typeDocument="liste"
        onChangerOrientation={() => {}}
        onImprimer={() => {}}
        onTelechargerPdf={() => {}}
        onFermer={() => {}}
      />,
      document.getElementById("root") as HTMLElement,
    );
  },
};
