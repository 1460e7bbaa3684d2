export * from "./invitation";
export * from "./stockageInvitations";
