// Re-tests the layout on every resize and orientation change.
import { useEffect, useState } from "preact/hooks";
import { mesurerFenetre, type MesuresFenetre } from "./disposition";

export function useMesuresFenetre(): MesuresFenetre {
  const [mesures, setMesures] = useState(mesurerFenetre);
  useEffect(() => {
    const actualiser = () => setMesures(mesurerFenetre());
    window.addEventListener("resize", actualiser);
    window.addEventListener("orientationchange", actualiser);
    return () => {
      window.removeEventListener("resize", actualiser);
      window.removeEventListener("orientationchange", actualiser);
    };
  }, []);
  return mesures;
}
