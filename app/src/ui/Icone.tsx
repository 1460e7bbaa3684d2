// Small monochrome icons drawn in the text colour, so that both themes read well. This
// table is the only copy of their traces (no icon file is shipped).
const TRACES: Record<string, string> = {
  document: "M6 2h9l5 5v15H6z M15 2v5h5 M9 12h8 M9 16h8",
  inventaire: "M3 7l9-4 9 4v10l-9 4-9-4z M3 7l9 4 9-4 M12 11v10",
  banque: "M3 9l9-5 9 5 M5 10v7 M10 10v7 M14 10v7 M19 10v7 M3 20h18",
  accueil: "M3 11l9-7 9 7 M6 9v11h12V9",
  equipe:
    "M9 11a3 3 0 100-6 3 3 0 000 6z M3 20c0-4 3-6 6-6s6 2 6 6 M16 11a3 3 0 100-6 M18 14c2 1 3 3 3 6",
  journal: "M12 3l8 3v6c0 5-3.5 8-8 9-4.5-1-8-4-8-9V6z M9 12l2 2 4-4",
  formation: "M2 9l10-5 10 5-10 5z M6 11v5c3 2 9 2 12 0v-5",
  aide: "M12 21a9 9 0 100-18 9 9 0 000 18z M9.5 9a2.5 2.5 0 114 2c-1 .7-1.5 1.2-1.5 2.5 M12 17h.01",
  apropos: "M12 21a9 9 0 100-18 9 9 0 000 18z M12 11v6 M12 7h.01",
  parametres:
    "M12 15a3 3 0 100-6 3 3 0 000 6z M19 12l2-1-1-3-2 .3-1.3-1.3.3-2-3-1-1 2h-2l-1-2-3 1 .3 2L5 7.3 3 7 2 10l2 1v2l-2 1 1 3 2-.3 1.3 1.3-.3 2 3 1 1-2h2l1 2 3-1-.3-2 1.3-1.3 2 .3 1-3-2-1z",
  verrou: "M6 11h12v10H6z M8 11V7a4 4 0 018 0v4",
  menu: "M4 6h16 M4 12h16 M4 18h16",
  plus: "M5 12h.01 M12 12h.01 M19 12h.01",
  retour: "M15 5l-7 7 7 7",
  theme: "M21 13A9 9 0 1111 3a7 7 0 0010 10z",
};

export function Icone({ nom, taille = 20 }: { nom: string; taille?: number }) {
  return (
    <svg
      class="icone"
      width={taille}
      height={taille}
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      stroke-width="1.8"
      stroke-linecap="round"
      stroke-linejoin="round"
      aria-hidden="true"
    >
      <path d={TRACES[nom] ?? TRACES.document} />
    </svg>
  );
}

/** The application's mark: a paint roller in the brand blue and gold. */
export function LogoApplication({ taille = 28 }: { taille?: number }) {
  return (
    <svg
      width={taille}
      height={taille}
      viewBox="0 0 32 32"
      aria-hidden="true"
      class="logo-application"
    >
      <rect x="2" y="2" width="28" height="28" rx="7" fill="#1D3F91" />
      <rect x="7" y="8" width="16" height="6" rx="2" fill="#E8A808" />
      <path
        d="M23 11h3v6h-10v4"
        fill="none"
        stroke="#FFFFFF"
        stroke-width="2"
        stroke-linejoin="round"
      />
      <rect x="14" y="21" width="4" height="7" rx="1" fill="#FFFFFF" />
    </svg>
  );
}
