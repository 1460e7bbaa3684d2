// Last list context of each module screen, kept for the life of the window only.

export interface ContexteModule {
  recherche: string;
  filtreStatut: string;
  triColonne: string;
  triSens: "asc" | "desc";
  scrollY: number;
}

const contextes = new Map<string, ContexteModule>();

// Copies on both sides: a screen mutating its own state never edits the remembered one.
export const MemoireContexteModule = {
  ecrire(moduleId: string, contexte: ContexteModule): void {
    contextes.set(moduleId, { ...contexte });
  },
  lire(moduleId: string): ContexteModule | undefined {
    const contexte = contextes.get(moduleId);
    return contexte ? { ...contexte } : undefined;
  },
  oublierTout(): void {
    contextes.clear();
  },
};
