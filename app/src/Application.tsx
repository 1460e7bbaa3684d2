import { RacineApplication } from "./shell/RacineApplication";

// The whole interface hangs from the shell's root.
export function Application() {
  return <RacineApplication />;
}
