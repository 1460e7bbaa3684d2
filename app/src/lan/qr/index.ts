export { encoderQr, type SymboleQr } from "./encodeurQr";
export { MESSAGE_QR_TROP_LONG, qrCodeSvg } from "./svgQr";
export { OCTETS_MAX } from "./versionsQr";
