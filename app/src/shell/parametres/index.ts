export * from "./pays";
export * from "./structure";
