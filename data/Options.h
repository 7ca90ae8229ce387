#pragma once

#include <QString>

// The user's program options: 33 values kept under the program's settings key, plus the
// assessment method in use and its name, which are never stored.
class TOptions {
public:
    TOptions();

    int Method = 0;
    int Wymagania = 1;
    bool WydrukData = true;
    bool Charakterystyka = true;
    bool QRMetoda = false;
    bool QREkspo = false;
    bool QRZagNew = false;
    int QRUniversal = 0;
    bool QRFooter = true;
    bool QRTytulStan = true;
    bool QRTytulSzczegol = true;
    bool QROpisMetodyStan = true;
    bool QROpisMetodySzczegol = true;
    int ZagrShow = 0;
    bool Asystent = true;
    int Asystent_X = 100;
    int Asystent_Y = 100;
    bool AsystentBlend = true;
    int AsystentBlendValue = 185;
    int Date_Kind = 1;
    bool ImportRiskScore = true;
    bool ImportPN = true;
    bool ExportPasswordProtect = true;
    bool ExportHasloSame = true;
    int PN_Skala = 1;
    bool EdycjaEkspozycji = true;
    int ObliczanieEkspozycji = 1;
    int ArchTime = 0;
    QString ArchPath;
    bool WhatsNew = true;
    QString MethodName;
    bool SendDataWithMail = false;
    QString MailMery;
    QString MailTech;
    bool SendSystemInfo = true;

    // 0 Risk Score, any other value PN-N-18002; sets MethodName to match.
    void SetMethod(int method);
    // Reads the stored values that exist under the store's RegistryKey; others stay.
    void LoadFromRegistry();
    // Writes all 33 values, only when the key exists (the main window creates it).
    void SaveToRegistry() const;

    // The support mailbox of the defaults of MailMery and MailTech.
    static QString SupportMailbox();
};
