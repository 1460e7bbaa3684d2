// Seam towards the secondary-device client. Until that client is part of the build,
// every interface runs as the principal device: the answer is always "not secondary".
export interface DetectionModeSecondaire {
  estSecondaire: boolean;
  inviteParam: string;
}

export type DetecterModeSecondaire = () => Promise<DetectionModeSecondaire>;

export const toujoursAppareilPrincipal: DetecterModeSecondaire = async () => ({
  estSecondaire: false,
  inviteParam: "",
});
