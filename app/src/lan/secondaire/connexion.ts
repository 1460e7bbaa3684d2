// Log-in of a collaborator: fingerprints of PIN and password with the account's salt
// (and, on a first access, of the new ones with a new salt), then a proof over a fresh
// single-use challenge instead of the fingerprints themselves. The challenge is asked
// for after the slow derivations, so it cannot expire while they run.
import { genererSelHex } from "../../commun/pbkdf2";
import { preuveDefi } from "./preuve";
import type { DeriverEmpreintes, Progression } from "./hachage/deriverEmpreintes";
import { ecrireJetonWifi } from "./stockageJeton";
import { envoyerConnexion, lireSel, type Recuperer, type ReponseAcces } from "./transport";

export interface DemandeConnexion {
  identifiant: string;
  selHex: string;
  pin: string;
  motDePasse: string;
  codeInvite: string;
  nouveauPin: string;
  nouveauMotDePasse: string;
  libelle: string;
}

const texte = (valeur: unknown): string => (typeof valeur === "string" ? valeur : "");

export async function connecterCollaborateur(
  recuperer: Recuperer,
  deriver: DeriverEmpreintes,
  d: DemandeConnexion,
  progression?: Progression,
): Promise<ReponseAcces> {
  const identifiant = d.identifiant.trim().toLowerCase();
  const premierAcces = /^\d{6}$/.test(d.nouveauPin);
  const nouveauSel = premierAcces ? genererSelHex() : "";
  const avecNouveauMdp = premierAcces && d.nouveauMotDePasse.length >= 6;
  const demandes = [{ secret: d.pin, selHex: d.selHex }];
  if (d.motDePasse) demandes.push({ secret: d.motDePasse, selHex: d.selHex });
  if (premierAcces) demandes.push({ secret: d.nouveauPin, selHex: nouveauSel });
  if (avecNouveauMdp) demandes.push({ secret: d.nouveauMotDePasse, selHex: nouveauSel });
  let empreintes = await deriver(demandes, progression);

  const sel = await lireSel(recuperer, identifiant);
  const defi = texte(sel.defi);
  if (!sel.ok || !defi) return sel;
  const selActuel = texte(sel.sel_hex);
  if (selActuel && selActuel !== d.selHex) {
    // The account was personalised meanwhile: prove with the salt it has now.
    const actuelles = demandes
      .slice(0, d.motDePasse ? 2 : 1)
      .map((x) => ({ ...x, selHex: selActuel }));
    empreintes = [
      ...(await deriver(actuelles, progression)),
      ...empreintes.slice(actuelles.length),
    ];
  }
  const [empreintePin, empreinteMdp] = d.motDePasse ? empreintes : [empreintes[0], ""];
  const suite = empreintes.slice(d.motDePasse ? 2 : 1);
  const reponse = await envoyerConnexion(recuperer, {
    identifiant,
    defi,
    preuve_pin_hex: preuveDefi(empreintePin, defi),
    preuve_mdp_hex: preuveDefi(empreinteMdp, defi),
    code_invite: d.codeInvite,
    nouveau_sel_hex: nouveauSel,
    nouveau_pin_hash_hex: premierAcces ? suite[0] : "",
    nouveau_mdp_hash_hex: avecNouveauMdp ? suite[1] : "",
    device_label: d.libelle,
  });
  if (reponse.ok === true && typeof reponse.token === "string" && reponse.token)
    ecrireJetonWifi(reponse.token);
  return reponse;
}
