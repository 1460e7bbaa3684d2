// Splitting CSV text into records and cells. A double quote opens a quoted
// part wherever it stands in a cell; inside it, two quotes give one quote and
// the separator and line breaks are ordinary characters, so a quoted value
// holding a line break stays in one record. Every cell is trimmed.

export interface EnregistrementLu {
  /** Line of the file (from 1) where the record starts. */
  ligne: number;
  cellules: string[];
}

interface Lecture {
  cellules: string[];
  /** Position just after the record's line end (or the text length). */
  suite: number;
  /** Line breaks read, the record's own end included. */
  sauts: number;
  /** The text ended inside a quoted part. */
  guillemetOuvert: boolean;
}

/** Reads the record that starts at `debut`: up to the first line feed outside quotes. */
function lireEnregistrement(texte: string, debut: number, separateur: string): Lecture {
  const finLigne = texte.indexOf("\n", debut);
  const fin = finLigne < 0 ? texte.length : finLigne;
  const ligne = texte.slice(debut, fin);
  // Most lines hold no quote: a plain split is much faster than the character walk.
  if (!ligne.includes('"')) {
    return {
      cellules: ligne.split(separateur).map((c) => c.trim()),
      suite: fin + 1,
      sauts: finLigne < 0 ? 0 : 1,
      guillemetOuvert: false,
    };
  }
  const cellules: string[] = [];
  let cellule = "";
  let entreGuillemets = false;
  let sauts = 0;
  let i = debut;
  for (; i < texte.length; i += 1) {
    const c = texte[i];
    if (entreGuillemets) {
      if (c === '"') {
        if (texte[i + 1] === '"') {
          cellule += '"';
          i += 1;
        } else entreGuillemets = false;
      } else {
        if (c === "\n") sauts += 1;
        cellule += c;
      }
    } else if (c === '"') entreGuillemets = true;
    else if (c === separateur) {
      cellules.push(cellule.trim());
      cellule = "";
    } else if (c === "\n") {
      sauts += 1;
      break;
    } else cellule += c;
  }
  // A CR before the line feed is white space: trimming removes it.
  cellules.push(cellule.trim());
  return { cellules, suite: i + 1, sauts, guillemetOuvert: entreGuillemets };
}

/** Cells of one line; an empty line gives one empty cell. */
export function decouperLigneCsv(ligne: string, separateur: string): string[] {
  return lireEnregistrement(ligne, 0, separateur).cellules;
}

/** ";" when the line holds a semicolon, "," otherwise. */
export function choisirSeparateur(premiereLigne: string): string {
  return premiereLigne.includes(";") ? ";" : ",";
}

const estVide = (cellules: readonly string[]) => cellules.every((c) => c === "");

/**
 * Reads the records of a CSV text one at a time, skipping those whose cells are
 * all empty. A leading byte-order mark is ignored; the separator is chosen from
 * the first line that is not blank.
 */
export class LecteurCsv {
  readonly separateur: string;
  private position = 0;
  private ligne = 1;
  /** Line where a quoted part was opened and never closed, once met. */
  guillemetNonFerme: number | undefined;

  constructor(private readonly texte: string) {
    if (texte.charCodeAt(0) === 0xfeff) this.position = 1;
    const premiere = /[^\s]/.exec(texte.slice(this.position));
    const debut = premiere ? this.position + premiere.index : texte.length;
    const fin = texte.indexOf("\n", debut);
    this.separateur = choisirSeparateur(texte.slice(debut, fin < 0 ? texte.length : fin));
  }

  /** The next record that holds something, or undefined at the end of the text. */
  suivant(): EnregistrementLu | undefined {
    while (this.position < this.texte.length) {
      const lu = lireEnregistrement(this.texte, this.position, this.separateur);
      const ligne = this.ligne;
      this.position = lu.suite;
      this.ligne += lu.sauts;
      if (lu.guillemetOuvert) {
        this.guillemetNonFerme = ligne;
        this.position = this.texte.length;
        return undefined;
      }
      if (!estVide(lu.cellules)) return { ligne, cellules: lu.cellules };
    }
    return undefined;
  }

  /** Share of the text read, from 0 to 1 (for progress). */
  avancement(): number {
    return this.texte.length === 0 ? 1 : Math.min(1, this.position / this.texte.length);
  }
}
