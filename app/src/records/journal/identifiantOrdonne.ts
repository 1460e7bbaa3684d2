// Journal entry ids that keep reading order equal to chaining order.
//
// The journal is read in `horodatage` order and, for equal timestamps, in `id`
// order (the index breaks ties by primary key). Two appends in the same
// millisecond would otherwise be ordered by two unrelated random ids, half the
// time against the chain. So when the new entry's timestamp equals the last
// entry's, its id is drawn at random among the version 4 UUIDs that sort after
// the last id. Timestamps stay the true clock readings: an entry written after
// the clock was set back still gets an earlier timestamp, sorts before the
// entry it links to, and verification reports it.
import { nouvelUuid, octetsIdentifiant } from "../../commun/aleatoire";

const FORME_UUID_V4 = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;
const BITS_ALEATOIRES = 122n;
const MAXIMUM = (1n << BITS_ALEATOIRES) - 1n;
// Step bound: keeps almost all of the space above the new id for the next one.
const PAS_MAXIMUM = 1n << 64n;

/** The 122 random bits of a v4 UUID, in an order that matches text order. */
function bitsAleatoires(uuid: string): bigint {
  const hex = uuid.replace(/-/g, "");
  const haut = BigInt(`0x${hex.slice(0, 12)}`); // 48 bits
  const milieu = BigInt(`0x${hex.slice(13, 16)}`); // 12 bits after the version digit
  const bas = BigInt(`0x${hex.slice(16)}`) & ((1n << 62n) - 1n); // 62 bits after the variant bits
  return (haut << 74n) | (milieu << 62n) | bas;
}

function uuidDepuisBits(bits: bigint): string {
  const haut = (bits >> 74n).toString(16).padStart(12, "0");
  const milieu = ((bits >> 62n) & 0xfffn).toString(16).padStart(3, "0");
  const bas = ((bits & ((1n << 62n) - 1n)) | (1n << 63n)).toString(16).padStart(16, "0");
  const hex = `${haut}4${milieu}${bas}`;
  return `${hex.slice(0, 8)}-${hex.slice(8, 12)}-${hex.slice(12, 16)}-${hex.slice(16, 20)}-${hex.slice(20)}`;
}

function entierAleatoire64(): bigint {
  const octets = octetsIdentifiant(8);
  return octets.reduce((acc, o) => (acc << 8n) | BigInt(o), 0n);
}

/** The smallest 122-bit value whose v4 UUID sorts after `texte`; undefined when none does. */
function premiersBitsApres(texte: string): bigint | undefined {
  if (FORME_UUID_V4.test(texte)) {
    const suivant = bitsAleatoires(texte) + 1n;
    return suivant <= MAXIMUM ? suivant : undefined;
  }
  // Any other text (an id written by hand): text order follows the bits, so search them.
  if (uuidDepuisBits(MAXIMUM) <= texte) return undefined;
  let bas = 0n;
  let haut = MAXIMUM;
  while (bas < haut) {
    const milieu = (bas + haut) >> 1n;
    if (uuidDepuisBits(milieu) > texte) haut = milieu;
    else bas = milieu + 1n;
  }
  return bas;
}

/**
 * A random v4 UUID that sorts after `precedent` (text order), drawn just above
 * it so that almost all of the space stays free for the entries after it.
 */
export function uuidApres(precedent: string): string {
  const bas = premiersBitsApres(precedent);
  // No v4 id sorts after it: best effort.
  if (bas === undefined) return nouvelUuid();
  const place = MAXIMUM - bas + 1n;
  const etendue = place < PAS_MAXIMUM ? place : PAS_MAXIMUM;
  return uuidDepuisBits(bas + (entierAleatoire64() % etendue));
}
