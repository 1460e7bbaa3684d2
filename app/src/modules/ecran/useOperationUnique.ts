// One write at a time on the module screen: a second click during a save or delete is
// ignored, and the screen never stays busy, even when the operation throws.
import { useCallback, useRef, useState } from "preact/hooks";

export interface OperationUnique {
  enCours: boolean;
  /** True while an operation runs (read at once: two clicks in the same frame). */
  occupee: () => boolean;
  /**
   * Runs `travail` unless another operation runs (then undefined). A throw gives `siErreur`:
   * the screen shows a result, never an unhandled failure.
   */
  executer: <T>(travail: () => Promise<T>, siErreur: T) => Promise<T | undefined>;
}

export function useOperationUnique(): OperationUnique {
  const enCoursImmediat = useRef(false);
  const [enCours, setEnCours] = useState(false);
  const occupee = useCallback(() => enCoursImmediat.current, []);
  const executer = useCallback(async <T>(travail: () => Promise<T>, siErreur: T) => {
    if (enCoursImmediat.current) return undefined;
    enCoursImmediat.current = true;
    setEnCours(true);
    try {
      return await travail();
    } catch {
      return siErreur;
    } finally {
      enCoursImmediat.current = false;
      setEnCours(false);
    }
  }, []);
  return { enCours, occupee, executer };
}
