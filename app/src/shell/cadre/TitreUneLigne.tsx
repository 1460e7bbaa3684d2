// A title kept on one line between two font sizes, fitted again on every resize.
import { useEffect, useRef } from "preact/hooks";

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
    const ajuster = () => ajusterTitre(element, minimum, maximum);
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

// Shrinks the font from the maximum towards the minimum until the text fits its box.
function ajusterTitre(element: HTMLElement, minimum: number, maximum: number): void {
  let taille = maximum;
  element.style.fontSize = `${taille}px`;
  element.style.letterSpacing = "";
  if (element.clientWidth < 40) return;
  for (
    let pas = 0;
    pas < 60 && element.scrollWidth > element.clientWidth + 0.5 && taille > minimum;
    pas++
  ) {
    taille = Math.max(minimum, taille - 0.4);
    element.style.fontSize = `${taille}px`;
  }
}
