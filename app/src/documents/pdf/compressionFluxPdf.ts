// Compression of a PDF's streams by the platform's own deflate. The generator
// compresses each page in script (its bundled zlib port), about a sixth of the
// time of a long list; the browser's native deflate (CompressionStream, same
// default level) does it several times faster, but only asynchronously, which the
// generator cannot wait for. So the document is made uncompressed and its streams
// compressed afterwards here: each stream without a filter gets "/Filter
// /FlateDecode" after its length, as the generator writes it, and the cross-reference
// table is written again. The inflated streams are those of the generator's own file.

const LATIN1 = new TextDecoder("latin1");
const FIN_FLUX = "\nendstream\nendobj\n";
const DEBUT_FLUX = "\nstream\n";
/** Room for the dictionary of any stream object (the largest is an image's, a few lines). */
const TETE_MAX = 4096;

/** True when the platform offers the native deflate (recent browsers, WebView2, WebKitGTK, node). */
export function compressionNativeDisponible(): boolean {
  return typeof CompressionStream === "function";
}

/** Native deflate with the zlib header and checksum, as FlateDecode expects. */
async function deflater(octets: Uint8Array): Promise<Uint8Array> {
  const flux = new CompressionStream("deflate");
  const ecrivain = flux.writable.getWriter();
  // A failure reaches the reader below; these promises must not be left rejected.
  ecrivain.write(octets as Uint8Array<ArrayBuffer>).catch(() => {});
  ecrivain.close().catch(() => {});
  const lecteur = flux.readable.getReader();
  const morceaux: Uint8Array[] = [];
  let longueur = 0;
  for (;;) {
    const { done, value } = await lecteur.read();
    if (done) break;
    morceaux.push(value);
    longueur += value.length;
  }
  return joindreOctets(morceaux, longueur);
}

/** The pieces one after the other in one array (the piece itself when there is one). */
export function joindreOctets(
  morceaux: Uint8Array[],
  longueur = morceaux.reduce((somme, m) => somme + m.length, 0),
): Uint8Array {
  if (morceaux.length === 1) return morceaux[0];
  const octets = new Uint8Array(longueur);
  let position = 0;
  for (const morceau of morceaux) {
    octets.set(morceau, position);
    position += morceau.length;
  }
  return octets;
}

const texte = (octets: Uint8Array, debut: number, fin: number) =>
  LATIN1.decode(octets.subarray(debut, fin));
const octetsTexte = (valeur: string) => Uint8Array.from(valeur, (c) => c.charCodeAt(0));

class FormeInattendue extends Error {
  constructor(raison: string) {
    super(`PDF de forme inattendue : ${raison}`);
  }
}

/** Offsets of the objects 1..n from the cross-reference table at the end of the file. */
function lireReferences(pdf: Uint8Array): { positionXref: number; positions: number[] } {
  const fin = texte(pdf, Math.max(0, pdf.length - 64), pdf.length);
  const depart = /startxref\n(\d+)\n%%EOF\n$/.exec(fin);
  if (!depart) throw new FormeInattendue("fin de fichier");
  const positionXref = Number(depart[1]);
  const entete = /^xref\n0 (\d+)\n0000000000 65535 f \n/.exec(
    texte(pdf, positionXref, positionXref + 64),
  );
  if (!entete) throw new FormeInattendue("table des références");
  const nombre = Number(entete[1]) - 1;
  const debutEntrees = positionXref + entete[0].length;
  const entrees = texte(pdf, debutEntrees, debutEntrees + nombre * 20);
  const positions: number[] = [];
  for (let i = 0; i < nombre; i += 1) {
    const entree = /^(\d{10}) 00000 n \n$/.exec(entrees.slice(i * 20, i * 20 + 20));
    const position = entree ? Number(entree[1]) : NaN;
    if (!(position > 0 && position < positionXref))
      throw new FormeInattendue(`référence de l'objet ${i + 1}`);
    positions.push(position);
  }
  return { positionXref, positions };
}

/** One object of the file, as copied or rewritten. */
interface Objet {
  numero: number;
  debut: number;
  fin: number;
}

/**
 * The same PDF with every stream that has no filter deflated. Rejects when the file does
 * not have the generator's plain layout (then nothing can be said about its offsets).
 */
export async function compresserFluxPdf(pdf: Uint8Array): Promise<Uint8Array> {
  const { positionXref, positions } = lireReferences(pdf);
  const objets: Objet[] = positions
    .map((debut, i) => ({ numero: i + 1, debut, fin: 0 }))
    .sort((a, b) => a.debut - b.debut);
  objets.forEach((objet, i) => {
    objet.fin = i + 1 < objets.length ? objets[i + 1].debut : positionXref;
  });

  const morceaux: Uint8Array[] = [pdf.subarray(0, objets.length ? objets[0].debut : positionXref)];
  let position = morceaux[0].length;
  const nouvellesPositions = new Array<number>(positions.length);
  const ajouter = (morceau: Uint8Array) => {
    morceaux.push(morceau);
    position += morceau.length;
  };

  for (const objet of objets) {
    const { numero, debut, fin } = objet;
    nouvellesPositions[numero - 1] = position;
    const tete = texte(pdf, debut, Math.min(fin, debut + TETE_MAX));
    if (!tete.startsWith(`${numero} 0 obj\n`) || texte(pdf, fin - 7, fin) !== "endobj\n")
      throw new FormeInattendue(`objet ${numero}`);
    const finDictionnaire = tete.indexOf(DEBUT_FLUX);
    if (finDictionnaire < 0) {
      if (texte(pdf, fin - FIN_FLUX.length, fin) === FIN_FLUX)
        throw new FormeInattendue(`flux de l'objet ${numero}`);
      ajouter(pdf.subarray(debut, fin));
      continue;
    }
    const dictionnaire = tete.slice(0, finDictionnaire);
    const debutDonnees = debut + finDictionnaire + DEBUT_FLUX.length;
    const finDonnees = fin - FIN_FLUX.length;
    const ligneLongueur = /\n\/Length (\d+)\n/.exec(dictionnaire);
    if (
      texte(pdf, finDonnees, fin) !== FIN_FLUX ||
      !ligneLongueur ||
      Number(ligneLongueur[1]) !== finDonnees - debutDonnees
    )
      throw new FormeInattendue(`longueur du flux de l'objet ${numero}`);
    if (dictionnaire.includes("/Filter")) {
      ajouter(pdf.subarray(debut, fin));
      continue;
    }
    const compresse = await deflater(pdf.subarray(debutDonnees, finDonnees));
    const apresLongueur = ligneLongueur.index + ligneLongueur[0].length;
    ajouter(
      octetsTexte(
        `${dictionnaire.slice(0, ligneLongueur.index)}\n/Length ${compresse.length}\n/Filter /FlateDecode\n` +
          `${dictionnaire.slice(apresLongueur)}${DEBUT_FLUX}`,
      ),
    );
    ajouter(compresse);
    ajouter(octetsTexte(FIN_FLUX));
  }

  // The table again with the new offsets; the trailer is kept, the last offset is new.
  const debutEntrees = positionXref + `xref\n0 ${positions.length + 1}\n`.length + 20;
  const finEntrees = debutEntrees + positions.length * 20;
  const queue = texte(pdf, finEntrees, pdf.length);
  const finTrailer = queue.lastIndexOf("startxref\n");
  const nouvelleXref = position;
  ajouter(pdf.subarray(positionXref, debutEntrees));
  ajouter(
    octetsTexte(
      nouvellesPositions.map((p) => `${String(p).padStart(10, "0")} 00000 n \n`).join(""),
    ),
  );
  ajouter(octetsTexte(`${queue.slice(0, finTrailer)}startxref\n${nouvelleXref}\n%%EOF\n`));
  return joindreOctets(morceaux, position);
}
