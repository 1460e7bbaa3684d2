import { render } from "preact";
import { Application } from "./Application";

const racine = document.getElementById("root");
if (racine) render(<Application />, racine);
