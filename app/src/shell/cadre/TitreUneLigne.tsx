// A title kept on one line between two font sizes, fitted again on every resize.
import { useEffect, useRef } from "preact/hooks";
import { ajusterTexteUneLigne } from "../../modules/presentation/ajustementTexte";

export function TitreUneLigne({
  texte,
  minimum,
  maximum,
  classe = "carte-titre",
  testId,
  actif = true,
}: {
  texte: string;
  minimum: number;
  maximum: number;
  classe?: string;
  testId?: string;
  actif?: boolean;
}) {
  const titre = useRef<HTMLHeadingElement>(null);
  useEffect(() => {
    const element = titre.current;
    if (!element) return;
    if (!actif) {
      element.style.fontSize = "";
      element.style.letterSpacing = "";
      return;
    }
    const ajuster = () => ajusterTexteUneLigne(element, minimum, maximum);
    ajuster();
    window.addEventListener("resize", ajuster);
    window.addEventListener("orientationchange", ajuster);
    return () => {
      window.removeEventListener("resize", ajuster);
      window.removeEventListener("orientationchange", ajuster);
    };
  }, [texte, minimum, maximum, actif]);
  return (
    <h1 ref={titre} class={`${classe} une-ligne`} data-testid={testId}>
      {texte}
    </h1>
  );
}
