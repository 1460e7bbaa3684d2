import { render } from "preact";
// The shared button look first: screens may then set sizes over it.
import "./ui/boutons.css";
import { Application } from "./Application";
import { marqueurWifiPresent } from "./lan/secondaire/detection";
import { prechargerInstantane } from "./lan/secondaire/prechargement";
import "./shell/shell.css";

// A collaborator's phone asks for the owner's data before the interface has started.
prechargerInstantane(marqueurWifiPresent(), (url, init) => fetch(url, init));

const racine = document.getElementById("root");
if (racine) render(<Application />, racine);
