// The owner's side of the LAN played through the host's own commands (browser mode), for the
// tests and benches of the phone: start the LAN server with a snapshot, pull, revoke. Every
// request goes to 127.0.0.1, never to the address the server advertises.
import { createHmac, pbkdf2Sync, randomBytes } from "node:crypto";
import { createServer } from "node:net";
import type { HoteNavigateur } from "./lancerZobrix";

export function portLibre(): Promise<number> {
  return new Promise((resoudre, rejeter) => {
    const serveur = createServer();
    serveur.once("error", rejeter);
    serveur.listen(0, "127.0.0.1", () => {
      const adresse = serveur.address();
      const port = typeof adresse === "object" && adresse ? adresse.port : 0;
      serveur.close(() => resoudre(port));
    });
  });
}

/** Calls one host command over browser mode's bridge; its JSON text result parsed. */
export async function commandeHote(
  hote: HoteNavigateur,
  commande: string,
  args: Record<string, unknown> = {},
): Promise<Record<string, unknown> | null> {
  const reponse = await fetch(`${hote.origine}/ipc/${commande}`, {
    method: "POST",
    headers: { "X-Zobrix-Jeton": hote.jeton, "Content-Type": "application/json" },
    body: JSON.stringify(args),
  });
  const corps = (await reponse.json()) as { ok: boolean; resultat?: string; erreur?: string };
  if (!corps.ok) throw new Error(`${commande} : ${corps.erreur}`);
  return corps.resultat ? (JSON.parse(corps.resultat) as Record<string, unknown>) : null;
}

export interface CollaborateurSimule {
  compte: Record<string, unknown>;
  empreintePin: string;
}

/** A collaborator account whose PIN fingerprint is known, as the owner's store holds it. */
export function collaborateur(identifiant: string, role: string, pin: string): CollaborateurSimule {
  const sel = randomBytes(16).toString("hex");
  const empreintePin = pbkdf2Sync(pin, Buffer.from(sel, "hex"), 600000, 32, "sha256").toString(
    "hex",
  );
  return {
    empreintePin,
    compte: {
      id: `compte-${identifiant}`,
      identifiant,
      nom_complet: `${identifiant[0].toUpperCase()}${identifiant.slice(1)} Essai`,
      role,
      actif: true,
      sel_hex: sel,
      pin_hash_hex: empreintePin,
      mot_de_passe_hash_hex: "",
      premier_acces: false,
    },
  };
}

/** Logs in as the phone would (a proof over the challenge when the host hands one): the token. */
export async function connecterCollaborateur(
  origineLan: string,
  c: CollaborateurSimule,
): Promise<string> {
  const identifiant = String(c.compte.identifiant);
  const sel = (await (
    await fetch(`${origineLan}/api/wifi/salt?identifiant=${encodeURIComponent(identifiant)}`)
  ).json()) as { defi?: string };
  const corps: Record<string, string> = {
    identifiant,
    code_invite: "",
    device_label: "Téléphone / Tablette Android",
    nouveau_sel_hex: "",
    nouveau_pin_hash_hex: "",
    nouveau_mdp_hash_hex: "",
  };
  if (sel.defi) {
    const preuve = createHmac("sha256", Buffer.from(c.empreintePin, "hex")).update(sel.defi);
    Object.assign(corps, {
      defi: sel.defi,
      preuve_pin_hex: preuve.digest("hex"),
      preuve_mdp_hex: "",
    });
  } else {
    Object.assign(corps, { pin_hash_hex: c.empreintePin, mot_de_passe_hash_hex: "" });
  }
  const reponse = (await (
    await fetch(`${origineLan}/api/wifi/login`, {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify(corps),
    })
  ).json()) as { token?: string };
  if (!reponse.token) throw new Error(`connexion refusée : ${JSON.stringify(reponse)}`);
  return reponse.token;
}

export const UA_ANDROID =
  "Mozilla/5.0 (Linux; Android 14; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0 Mobile Safari/537.36";
