// Encrypted backup and restore (AES-256-GCM under a PBKDF2 key): the pure sealing
// and file functions, the export and restore operations, and the settings actions.
export { ActionsSauvegarde, messageRestauration } from "./ActionsSauvegarde";
export type { ProprietesActionsSauvegarde } from "./ActionsSauvegarde";
export { deriverCleSauvegarde } from "./chiffrement";
export type { CleSauvegarde, MoteurSauvegarde } from "./chiffrement";
export type { ContenuSauvegarde } from "./contenu";
export type { EnveloppeSauvegarde } from "./enveloppe";
export { chiffrerSauvegarde, dechiffrerSauvegarde } from "./sauvegarde";
export { exporterSauvegarde, restaurerSauvegarde } from "./operations";
