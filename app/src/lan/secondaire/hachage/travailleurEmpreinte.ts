// Worker running the long key derivations of a phone's log-in, so that the page keeps
// answering while they run.
import { hexToBytes, bytesToHex } from "@noble/hashes/utils";
import { pbkdf2Sha256Specialise } from "./pbkdf2Specialise";

interface Demande {
  secret: string;
  selHex: string;
  iterations: number;
}

self.onmessage = (evenement: MessageEvent<Demande>) => {
  const { secret, selHex, iterations } = evenement.data;
  try {
    const octets = pbkdf2Sha256Specialise(
      new TextEncoder().encode(secret),
      hexToBytes(selHex),
      iterations,
    );
    self.postMessage({ empreinte: bytesToHex(octets) });
  } catch (erreur) {
    self.postMessage({ erreur: String(erreur) });
  }
};
