import { render } from "preact";
import { Application } from "./Application";
import "./shell/shell.css";

const racine = document.getElementById("root");
if (racine) render(<Application />, racine);
