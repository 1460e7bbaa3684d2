import { render } from "preact";
// The shared button look first: screens may then set sizes over it.
import "./ui/boutons.css";
import { Application } from "./Application";
import "./shell/shell.css";

const racine = document.getElementById("root");
if (racine) render(<Application />, racine);
