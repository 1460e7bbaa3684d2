// Reads a backup file's envelope from its bytes, piece by piece, without ever
// building the file's text or a JavaScript array of its numbers: the byte arrays
// go straight into typed arrays. Indented and compact layouts read alike. Every
// check that needs no key runs here, so a foreign or damaged file is refused at
// once, before the slow key derivation:
// - one object with known members only, each at most once, nothing after it;
// - `sel`, `iv`, `donnees`: arrays of plain integers 0–255 (no sign, fraction,
//   exponent or leading zero: 256 or -1 are refused, never wrapped), exactly 16
//   and 12 bytes for the first two, at least the 16-byte tag for the data;
// - `iterations`: an integer from 1 to 10 000 000, or 0 / missing for 600 000;
// - `version`, `algorithme`, `kdf`: any single value (not checked, as written
//   by every version of the format).
import {
  ITERATIONS_MAX,
  ITERATIONS_SAUVEGARDE,
  OCTETS_IV,
  OCTETS_SEL,
  OCTETS_TAG,
  type EnveloppeSauvegarde,
} from "./enveloppe";

// Reader states.
const DEBUT = 0; // before "{"
const CLE_OU_FIN = 1; // after "{"
const CLE = 2; // after "," between members
const DANS_CLE = 3;
const DEUX_POINTS = 4;
const VALEUR = 5;
const DANS_CHAINE = 6;
const DANS_SCALAIRE = 7; // number or literal of a scalar member
const APRES_VALEUR = 8; // "," or "}"
const TABLEAU_DEBUT = 9; // after "[": a number or "]"
const TABLEAU_NOMBRE = 10;
const TABLEAU_APRES = 11; // after a number: "," or "]"
const TABLEAU_SUIVANT = 12; // after ",": a number
const FIN = 13;
const ERREUR = 14;

const MEMBRES_SCALAIRES = new Set(["version", "algorithme", "kdf", "iterations"]);
const MEMBRES_OCTETS = new Set(["sel", "iv", "donnees"]);
const LONGUEUR_MAX_JETON = 256;
const TAILLE_BLOC = 1 << 20;
const NOMBRE_JSON = /^-?(0|[1-9]\d*)(\.\d+)?([eE][+-]?\d+)?$/;

const estEspace = (b: number) => b === 0x20 || b === 0x0a || b === 0x0d || b === 0x09;
const estChiffre = (b: number) => b >= 0x30 && b <= 0x39;

/** Bytes of one array, gathered in 1 MiB blocks and joined once at the end. */
class OctetsRecus {
  private blocs: Uint8Array[] = [];
  /** The block being filled and its bytes used: `lireTableau` writes there itself while it can. */
  bloc = new Uint8Array(64);
  rempli = 0;
  longueur = 0;
  /** True once the array's "]" was read. */
  complet = false;

  ajouter(octet: number): void {
    if (this.rempli === this.bloc.length) {
      if (this.bloc.length < TAILLE_BLOC) {
        const plus = new Uint8Array(this.bloc.length * 4);
        plus.set(this.bloc);
        this.bloc = plus;
      } else {
        this.blocs.push(this.bloc);
        this.bloc = new Uint8Array(TAILLE_BLOC);
        this.rempli = 0;
      }
    }
    this.bloc[this.rempli++] = octet;
    this.longueur += 1;
  }

  /** The first `n` bytes received (fewer when fewer arrived). */
  premiers(n: number): Uint8Array {
    const premier = this.blocs[0] ?? this.bloc;
    return premier.slice(0, Math.min(n, this.blocs.length > 0 ? premier.length : this.rempli));
  }

  tout(): Uint8Array {
    const resultat = new Uint8Array(this.longueur);
    let position = 0;
    for (const bloc of this.blocs) {
      resultat.set(bloc, position);
      position += bloc.length;
    }
    resultat.set(this.bloc.subarray(0, this.rempli), position);
    return resultat;
  }
}

export class LecteurEnveloppe {
  private etat = DEBUT;
  private position = 0;
  private jeton: number[] = [];
  private echappement = false;
  private cle = "";
  private readonly vus = new Set<string>();
  private readonly scalaires = new Map<string, unknown>();
  private readonly tableaux = new Map<string, OctetsRecus>();
  private tableau: OctetsRecus | null = null;
  private limiteTableau = Infinity;
  private nombre = 0;
  private chiffres = 0;

  /** True once the bytes read so far cannot be a backup envelope. */
  get refuse(): boolean {
    return this.etat === ERREUR;
  }

  private refuser(): void {
    this.etat = ERREUR;
  }

  private finirCle(): void {
    const cle = this.decoderChaine();
    if (cle === undefined || this.vus.has(cle)) return this.refuser();
    if (!MEMBRES_SCALAIRES.has(cle) && !MEMBRES_OCTETS.has(cle)) return this.refuser();
    this.vus.add(cle);
    this.cle = cle;
    this.etat = DEUX_POINTS;
  }

  private decoderChaine(): string | undefined {
    try {
      const texte = new TextDecoder("utf-8", { fatal: true }).decode(Uint8Array.from(this.jeton));
      const valeur: unknown = JSON.parse(`"${texte}"`);
      return typeof valeur === "string" ? valeur : undefined;
    } catch {
      return undefined;
    } finally {
      this.jeton = [];
    }
  }

  private finirScalaire(): void {
    const texte = String.fromCharCode(...this.jeton);
    this.jeton = [];
    let valeur: unknown;
    if (texte === "true" || texte === "false" || texte === "null") {
      valeur = JSON.parse(texte);
    } else if (NOMBRE_JSON.test(texte)) {
      valeur = Number(texte);
    } else {
      return this.refuser();
    }
    this.poserScalaire(valeur);
  }

  private poserScalaire(valeur: unknown): void {
    if (this.cle === "iterations") {
      const n = valeur;
      if (typeof n !== "number" || !Number.isInteger(n) || n < 0 || n > ITERATIONS_MAX) {
        return this.refuser();
      }
    }
    this.scalaires.set(this.cle, valeur);
    this.etat = APRES_VALEUR;
  }

  private commencerValeur(octet: number): void {
    if (MEMBRES_OCTETS.has(this.cle)) {
      if (octet !== 0x5b) return this.refuser();
      this.tableau = new OctetsRecus();
      this.tableaux.set(this.cle, this.tableau);
      this.limiteTableau =
        this.cle === "sel" ? OCTETS_SEL : this.cle === "iv" ? OCTETS_IV : Infinity;
      this.etat = TABLEAU_DEBUT;
    } else if (octet === 0x22) {
      this.etat = DANS_CHAINE;
    } else if (octet === 0x2d || estChiffre(octet) || (octet >= 0x61 && octet <= 0x7a)) {
      this.jeton.push(octet);
      this.etat = DANS_SCALAIRE;
    } else {
      this.refuser();
    }
  }

  /**
   * The numbers of a byte array, from `i` to its closing "]" or the end of the
   * slice; returns where it stopped. Nearly the whole file goes through here, so
   * the state lives in locals while the loop runs.
   */
  private lireTableau(octets: Uint8Array, i: number): number {
    const tableau = this.tableau!;
    const limite = this.limiteTableau;
    let etat = this.etat;
    let nombre = this.nombre;
    let chiffres = this.chiffres;
    const n = octets.length;
    let fin = false;
    for (; i < n && !fin; i += 1) {
      const b = octets[i];
      if (estChiffre(b)) {
        if (etat === TABLEAU_NOMBRE) {
          // A second digit after a leading zero, or a value above 255.
          if (chiffres === 1 && nombre === 0) etat = ERREUR;
          nombre = nombre * 10 + (b - 0x30);
          chiffres += 1;
          if (nombre > 255) etat = ERREUR;
        } else if (etat === TABLEAU_APRES) {
          etat = ERREUR;
        } else {
          nombre = b - 0x30;
          chiffres = 1;
          etat = TABLEAU_NOMBRE;
        }
      } else if (b === 0x2c || b === 0x5d || estEspace(b)) {
        if (etat === TABLEAU_NOMBRE) {
          if (tableau.longueur >= limite) {
            etat = ERREUR;
          } else {
            // Straight into the current block while it has room (nearly every byte).
            if (tableau.rempli < tableau.bloc.length) {
              tableau.bloc[tableau.rempli++] = nombre;
              tableau.longueur += 1;
            } else {
              tableau.ajouter(nombre);
            }
            etat = TABLEAU_APRES;
          }
        }
        if (b === 0x2c) {
          etat = etat === TABLEAU_APRES ? TABLEAU_SUIVANT : ERREUR;
        } else if (b === 0x5d) {
          // "[]" is an empty array; "[1,]" is not JSON.
          etat = etat === TABLEAU_APRES || etat === TABLEAU_DEBUT ? APRES_VALEUR : ERREUR;
          tableau.complet = true;
          fin = true;
        }
      } else {
        etat = ERREUR;
      }
      if (etat === ERREUR) break;
    }
    this.etat = etat;
    this.nombre = nombre;
    this.chiffres = chiffres;
    return i;
  }

  /** Reads the next bytes of the file; stops at the first fault. */
  lire(octets: Uint8Array): void {
    if (this.position === 0 && octets[0] === 0xef && octets[1] === 0xbb && octets[2] === 0xbf) {
      octets = octets.subarray(3); // a byte-order mark left by a text editor
    }
    this.position += octets.length;
    let i = 0;
    const n = octets.length;
    while (i < n && this.etat !== ERREUR) {
      const b = octets[i];
      if (this.etat >= TABLEAU_DEBUT && this.etat <= TABLEAU_SUIVANT) {
        i = this.lireTableau(octets, i);
        continue;
      }
      switch (this.etat) {
        case DEBUT:
          if (b === 0x7b) this.etat = CLE_OU_FIN;
          else if (!estEspace(b)) return this.refuser();
          break;
        case CLE_OU_FIN:
        case CLE:
          if (b === 0x22) this.etat = DANS_CLE;
          else if (b === 0x7d && this.etat === CLE_OU_FIN) this.etat = FIN;
          else if (!estEspace(b)) return this.refuser();
          break;
        case DANS_CLE:
        case DANS_CHAINE:
          if (this.echappement) {
            this.echappement = false;
          } else if (b === 0x5c) {
            this.echappement = true;
          } else if (b === 0x22) {
            if (this.etat === DANS_CLE) {
              this.finirCle();
            } else {
              const valeur = this.decoderChaine();
              if (valeur === undefined) return this.refuser();
              this.poserScalaire(valeur);
            }
            break;
          } else if (b < 0x20) {
            return this.refuser();
          }
          this.jeton.push(b);
          if (this.jeton.length > LONGUEUR_MAX_JETON) return this.refuser();
          break;
        case DEUX_POINTS:
          if (b === 0x3a) this.etat = VALEUR;
          else if (!estEspace(b)) return this.refuser();
          break;
        case VALEUR:
          if (!estEspace(b)) this.commencerValeur(b);
          break;
        case DANS_SCALAIRE:
          if (b === 0x2c || b === 0x7d || estEspace(b)) {
            this.finirScalaire();
            continue; // the same byte follows the value
          }
          this.jeton.push(b);
          if (this.jeton.length > LONGUEUR_MAX_JETON) return this.refuser();
          break;
        case APRES_VALEUR:
          if (b === 0x2c) this.etat = CLE;
          else if (b === 0x7d) this.etat = FIN;
          else if (!estEspace(b)) return this.refuser();
          break;
        case FIN:
          if (!estEspace(b)) return this.refuser();
          break;
      }
      i += 1;
    }
  }

  /**
   * As soon as the bytes read so far hold them: the salt, the vector, the iteration
   * count (when the file names one) and the first `n` bytes of the ciphertext (fewer
   * when the data is shorter; never the tag). Enough to derive the key and check the
   * beginning of the content before the rest of a large file is read; null until then.
   */
  debut(n: number): (Omit<EnveloppeSauvegarde, "donnees"> & { premiers: Uint8Array }) | null {
    if (this.etat === ERREUR) return null;
    const sel = this.tableaux.get("sel");
    const iv = this.tableaux.get("iv");
    const donnees = this.tableaux.get("donnees");
    if (!sel?.complet || !iv?.complet || !donnees || !this.scalaires.has("iterations")) return null;
    if (sel.longueur !== OCTETS_SEL || iv.longueur !== OCTETS_IV) return null;
    // The tag is the last 16 bytes of the array: what arrived before them is ciphertext,
    // however much is still to come.
    const chiffre = donnees.longueur - OCTETS_TAG;
    if (chiffre <= 0 || (!donnees.complet && chiffre < n)) return null;
    const iterations = this.scalaires.get("iterations") as number;
    return {
      version: this.scalaires.get("version") as number,
      algorithme: this.scalaires.get("algorithme") as string,
      kdf: this.scalaires.get("kdf") as string,
      iterations: iterations === 0 ? ITERATIONS_SAUVEGARDE : iterations,
      sel: sel.tout(),
      iv: iv.tout(),
      premiers: donnees.premiers(Math.min(n, chiffre)),
    };
  }

  /** The envelope once the whole file was read, or null when it is not a complete, valid one. */
  terminer(): EnveloppeSauvegarde | null {
    if (this.etat !== FIN) return null;
    const sel = this.tableaux.get("sel")?.tout();
    const iv = this.tableaux.get("iv")?.tout();
    const donnees = this.tableaux.get("donnees")?.tout();
    if (sel?.length !== OCTETS_SEL || iv?.length !== OCTETS_IV) return null;
    if (!donnees || donnees.length < OCTETS_TAG) return null;
    const iterations = (this.scalaires.get("iterations") as number | undefined) ?? 0;
    return {
      version: this.scalaires.get("version") as number,
      algorithme: this.scalaires.get("algorithme") as string,
      kdf: this.scalaires.get("kdf") as string,
      iterations: iterations === 0 ? ITERATIONS_SAUVEGARDE : iterations,
      sel,
      iv,
      donnees,
    };
  }
}

/** Bytes of a file read at once. */
const TAILLE_TRANCHE = 4 * 1024 * 1024;

/** A file's bytes in slices (a large file is never read whole), the last one marked. */
export async function* tranchesSource(
  source: Blob | Uint8Array | string,
): AsyncGenerator<{ octets: Uint8Array; derniere: boolean }> {
  if (typeof source === "string") {
    yield { octets: new TextEncoder().encode(source), derniere: true };
  } else if (source instanceof Uint8Array) {
    yield { octets: source, derniere: true };
  } else {
    const lire = (debut: number) => {
      const lecture = source.slice(debut, debut + TAILLE_TRANCHE).arrayBuffer();
      lecture.catch(() => undefined); // a caller that stops early never awaits the next slice
      return lecture;
    };
    // The browser reads the next slice while the caller parses this one.
    let suivante = source.size > 0 ? lire(0) : undefined;
    for (let debut = 0; suivante; debut += TAILLE_TRANCHE) {
      const octets = new Uint8Array(await suivante);
      const fin = debut + TAILLE_TRANCHE;
      suivante = fin < source.size ? lire(fin) : undefined;
      yield { octets, derniere: !suivante };
    }
  }
}

/** Reads a whole file; null as soon as it cannot be a backup envelope. */
export async function lireEnveloppe(
  source: Blob | Uint8Array | string,
): Promise<EnveloppeSauvegarde | null> {
  const lecteur = new LecteurEnveloppe();
  for await (const { octets } of tranchesSource(source)) {
    lecteur.lire(octets);
    if (lecteur.refuse) return null;
  }
  return lecteur.terminer();
}
