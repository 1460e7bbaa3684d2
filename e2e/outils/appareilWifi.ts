// A collaborator's device speaking the LAN protocol from Node, for the end-to-end tests:
// always on 127.0.0.1 (never the address the server advertises on the network).
import { createHmac, pbkdf2Sync, randomBytes } from "node:crypto";
import { createServer } from "node:net";

/** A TCP port free on loopback right now. */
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

/** PBKDF2-HMAC-SHA-256, 600 000 rounds, salt given in hex: the account fingerprints. */
export function empreinte(secret: string, selHex: string): string {
  return pbkdf2Sync(secret, Buffer.from(selHex, "hex"), 600_000, 32, "sha256").toString("hex");
}

export interface ReponseWifi {
  statut: number;
  corps: Record<string, unknown>;
}

export class AppareilWifi {
  jeton = "";
  constructor(readonly port: number) {}

  async requete(chemin: string, corps?: unknown): Promise<ReponseWifi> {
    const reponse = await fetch(`http://127.0.0.1:${this.port}${chemin}`, {
      method: corps === undefined ? "GET" : "POST",
      headers: {
        "Content-Type": "application/json",
        ...(this.jeton ? { Authorization: `Bearer ${this.jeton}` } : {}),
      },
      body: corps === undefined ? undefined : JSON.stringify(corps),
    });
    return { statut: reponse.status, corps: (await reponse.json()) as Record<string, unknown> };
  }

  /**
   * Log-in with the PIN and password; a first access sets `nouveauPin`/`nouveauMdp`.
   * Speaks the challenge form when the salt route hands a challenge (`defi`).
   */
  async connecter(o: {
    identifiant: string;
    pin: string;
    motDePasse: string;
    nouveauPin?: string;
    nouveauMdp?: string;
    libelle: string;
    codeInvite?: string;
  }): Promise<ReponseWifi> {
    const sel = await this.requete(
      `/api/wifi/salt?identifiant=${encodeURIComponent(o.identifiant)}`,
    );
    if (sel.statut !== 200) return sel;
    const selHex = String(sel.corps.sel_hex);
    const pinHash = empreinte(o.pin, selHex);
    const mdpHash = sel.corps.a_mot_de_passe ? empreinte(o.motDePasse, selHex) : "";
    const nouveauSel = o.nouveauPin ? randomBytes(16).toString("hex") : "";
    const corps: Record<string, unknown> = {
      identifiant: o.identifiant,
      code_invite: o.codeInvite ?? "",
      nouveau_sel_hex: nouveauSel,
      nouveau_pin_hash_hex: o.nouveauPin ? empreinte(o.nouveauPin, nouveauSel) : "",
      nouveau_mdp_hash_hex: o.nouveauMdp ? empreinte(o.nouveauMdp, nouveauSel) : "",
      device_label: o.libelle,
    };
    if (typeof sel.corps.defi === "string") {
      const preuve = (cle: string) =>
        cle
          ? createHmac("sha256", Buffer.from(cle, "hex"))
              .update(sel.corps.defi as string)
              .digest("hex")
          : "";
      corps.defi = sel.corps.defi;
      corps.preuve_pin_hex = preuve(pinHash);
      corps.preuve_mdp_hex = preuve(mdpHash);
    } else {
      corps.pin_hash_hex = pinHash;
      corps.mot_de_passe_hash_hex = mdpHash;
    }
    const reponse = await this.requete("/api/wifi/login", corps);
    if (reponse.statut === 200) this.jeton = String(reponse.corps.token);
    return reponse;
  }
}
