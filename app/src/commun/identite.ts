// Identity constants of the product, shared by every screen and document.
export const NOM_APPLICATION = "ZOBRIX Vududer Edaravir Oza";
export const VERSION_APPLICATION = "1.0.1";
export const IDENTIFIANT_PAQUET = "com.zobrix.zuzizir_ivedazez";
export const IDENTIFIANT_APPLICATION = "com.zobrix.peintre-batiment";
export const NOM_BASE = "zobrix_com_zobrix_zuzizir_ivedazez";
export const PORT_WIFI_DEFAUT = 47820;
