// Shown while a PIN fingerprint is derived (600 000 rounds take a noticeable moment).
export function IndicateurProgression({ libelle }: { libelle: string }) {
  return (
    <div class="progression" role="progressbar" aria-label={libelle} aria-busy="true">
      <div class="progression-barre" />
    </div>
  );
}
