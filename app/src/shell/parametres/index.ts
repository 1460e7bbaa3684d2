export * from "./pays";
export * from "./structure";
export * from "./operationsStructure";
