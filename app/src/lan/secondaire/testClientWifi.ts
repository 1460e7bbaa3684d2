// Test helpers: a fake owner's server with accounts, a phone client logged in to it,
// and a queue storage whose writes can be made to fail.
import { deriverEmpreinte } from "../../commun/pbkdf2";
import { ClientWifiSecondaire, type ConflitWifi } from "./clientSecondaire";
import { connecterCollaborateur } from "./connexion";
import type { DeriverEmpreintes } from "./hachage/deriverEmpreintes";
import { ServeurFactice, type CompteFactice } from "./testServeurWifi";
import { stockageFileIndexedDb, type StockageFileWifi } from "./stockageFile";
import type { CompteWifi } from "./types";

export const ITERATIONS_ESSAI = 1000;

export const deriverRapide: DeriverEmpreintes = async (demandes, progression) => {
  const sortie: string[] = [];
  for (const d of demandes) {
    sortie.push(await deriverEmpreinte(d.secret, d.selHex, ITERATIONS_ESSAI));
    progression?.(sortie.length, demandes.length);
  }
  return sortie;
};

export async function compteFactice(
  identifiant: string,
  role: string,
  pin = "123456",
  motDePasse = "",
): Promise<CompteFactice> {
  const sel = "0f".repeat(16);
  return {
    id: `id-${identifiant}`,
    identifiant,
    nom_complet: `Nom ${identifiant}`,
    role,
    actif: true,
    sel_hex: sel,
    pin_hash_hex: await deriverEmpreinte(pin, sel, ITERATIONS_ESSAI),
    mot_de_passe_hash_hex: motDePasse
      ? await deriverEmpreinte(motDePasse, sel, ITERATIONS_ESSAI)
      : "",
    premier_acces: false,
  };
}

export type StockageEssai = StockageFileWifi & { echouer: Set<keyof StockageFileWifi> };

let numeroBase = 0;

/** The real IndexedDB storage, each listed operation failing while named in `echouer`. */
export function stockageEssai(): StockageEssai {
  const reel = stockageFileIndexedDb(`file-wifi-essai-${++numeroBase}`);
  const echouer = new Set<keyof StockageFileWifi>();
  const enveloppe = {} as StockageEssai;
  for (const cle of Object.keys(reel) as Array<keyof StockageFileWifi>) {
    const fonction = reel[cle] as (...a: unknown[]) => Promise<unknown>;
    (enveloppe as unknown as Record<string, unknown>)[cle] = (...a: unknown[]) =>
      echouer.has(cle) ? Promise.reject(new Error("QuotaExceededError")) : fonction(...a);
  }
  enveloppe.echouer = echouer;
  return enveloppe;
}

export interface Banc {
  serveur: ServeurFactice;
  stockage: StockageEssai;
  conflits: ConflitWifi[];
  client: ClientWifiSecondaire;
  conflitsRefuses: { valeur: boolean };
}

export function nouveauBanc(serveur = new ServeurFactice(), stockage = stockageEssai()): Banc {
  const conflits: ConflitWifi[] = [];
  const conflitsRefuses = { valeur: false };
  const client = new ClientWifiSecondaire({
    recuperer: serveur.recuperer,
    stockage,
    conflits: {
      ajouter: async (liste) => {
        if (conflitsRefuses.valeur) return false;
        conflits.push(...liste);
        return true;
      },
    },
  });
  return { serveur, stockage, conflits, client, conflitsRefuses };
}

/** Logs `identifiant` in through the challenge and hands the answer to the client. */
export async function connecter(banc: Banc, identifiant: string, pin = "123456", mdp = "") {
  const compte = banc.serveur.comptes.find((c) => c.identifiant === identifiant)!;
  const reponse = await connecterCollaborateur(banc.serveur.recuperer, deriverRapide, {
    identifiant,
    selHex: compte.sel_hex,
    pin,
    motDePasse: mdp,
    codeInvite: "",
    nouveauPin: "",
    nouveauMotDePasse: "",
    libelle: "Téléphone / Tablette Android",
  });
  if (reponse.ok !== true) throw new Error(String(reponse.erreur));
  await banc.client.adopterConnexion(
    reponse as unknown as { token: string; compte: CompteWifi; structure: unknown },
  );
}
