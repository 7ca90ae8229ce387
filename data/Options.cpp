/*
 * Carries the user's program options between the object and named values of one settings key. A
 * new object starts from the presets of its members and constructor; loading then replaces those
 * for which a stored value is found, and saving writes the whole set back. Both directions use the
 * same name and type for a value, so an option that is added or renamed has to change in the load
 * and the save alike. The assessment method takes no part in this and is set through SetMethod.
 */
#include "data/Options.h"

#include "data/RiskStore.h"
#include "platform/system/Settings.h"

namespace {

// The path is worked out at each call, so a load made before the store exists uses the fixed path,
// while a later save follows the store's own key.
QString registryKey()
{
    return RiskStore ? RiskStore->RegistryKey : QString("Software\\QUELTOR\\ORBEX_Doruza\\ver_61");
}

// Existence is tested, not the value, so a stored 0 counts: Wymagania, preset to 1, becomes 0, but
// stays 1 when nothing is stored under its name.
void readInt(const SettingsKey& key, const char* name, int& member)
{
    if (key.valueExists(name))
        member = key.readInteger(name);
}

void readBool(const SettingsKey& key, const char* name, bool& member)
{
    if (key.valueExists(name))
        member = key.readBool(name);
}

void readText(const SettingsKey& key, const char* name, QString& member)
{
    if (key.valueExists(name))
        member = key.readString(name);
}

} // namespace

// The support mailbox is a deployment setting, given to the build (RISK_SUPPORT_MAILBOX).
QString TOptions::SupportMailbox()
{
    // QStringLiteral needs a literal at compile time, so the macro has to expand to a quoted
    // string.
    return QStringLiteral(RISK_SUPPORT_MAILBOX);
}

TOptions::TOptions() : MailMery("SMTP:" + SupportMailbox()), MailTech("SMTP:" + SupportMailbox())
{
    // MethodName has no preset of its own and would stay empty without this call.
    SetMethod(0);
}

// Method and its name change together here; assigning Method directly would leave the previous
// name in place.
void TOptions::SetMethod(int method)
{
    Method = method;
    MethodName = method != 0 ? "PN-N-18002" : "Risk Score";
}

void TOptions::LoadFromRegistry()
{
    const std::unique_ptr<SettingsKey> key = SettingsKey::open(registryKey(), SettingsKey::Mode::ReadOnly);
    // Without a key the object stays as it is; values changed since construction are not put back
    // to their presets.
    if (!key)
        return;
    const SettingsKey& k = *key;
    readInt(k, "Wymagania", Wymagania);
    readBool(k, "WydrukData", WydrukData);
    readBool(k, "QRMetoda", QRMetoda);
    readBool(k, "QREkspo", QREkspo);
    readBool(k, "QRZagNew", QRZagNew);
    readBool(k, "Charakterystyka", Charakterystyka);
    readBool(k, "EdycjaEkspozycji", EdycjaEkspozycji);
    readInt(k, "ObliczanieEkspozycji", ObliczanieEkspozycji);
    readInt(k, "PN_Skala", PN_Skala);
    readText(k, "ArchPath", ArchPath);
    readInt(k, "ArchTime", ArchTime);
    readBool(k, "ImportRiskScore", ImportRiskScore);
    readBool(k, "ImportPN", ImportPN);
    readBool(k, "ExportPasswordProtect", ExportPasswordProtect);
    readBool(k, "ExportHasloSame", ExportHasloSame);
    readBool(k, "SendDataWithMail", SendDataWithMail);
    readBool(k, "SendSystemInfo", SendSystemInfo);
    readText(k, "MailMery", MailMery);
    readText(k, "MailTech", MailTech);
    readInt(k, "QRUniversal", QRUniversal);
    readBool(k, "QRFooter", QRFooter);
    readBool(k, "QRTytulStan", QRTytulStan);
    readBool(k, "QRTytulSzczegol", QRTytulSzczegol);
    readBool(k, "QROpisMetodyStan", QROpisMetodyStan);
    readBool(k, "QROpisMetodySzczegol", QROpisMetodySzczegol);
    readBool(k, "WhatsNew", WhatsNew);
    readInt(k, "Date_Kind", Date_Kind);
    readInt(k, "ZagrShow", ZagrShow);
    readBool(k, "Asystent", Asystent);
    readInt(k, "Asystent_X", Asystent_X);
    readInt(k, "Asystent_Y", Asystent_Y);
    readInt(k, "AsystentBlendValue", AsystentBlendValue);
    readBool(k, "AsystentBlend", AsystentBlend);
}

void TOptions::SaveToRegistry() const
{
    const std::unique_ptr<SettingsKey> key = SettingsKey::open(registryKey(), SettingsKey::Mode::Existing);
    // No key is created here, so without one the options last only as long as this object.
    if (!key)
        return;
    SettingsKey& k = *key;
    k.writeInteger("Wymagania", Wymagania);
    k.writeBool("WydrukData", WydrukData);
    k.writeBool("Charakterystyka", Charakterystyka);
    k.writeBool("QRMetoda", QRMetoda);
    k.writeBool("QREkspo", QREkspo);
    k.writeBool("QRZagNew", QRZagNew);
    k.writeInteger("QRUniversal", QRUniversal);
    k.writeBool("QRFooter", QRFooter);
    k.writeBool("QRTytulStan", QRTytulStan);
    k.writeBool("QRTytulSzczegol", QRTytulSzczegol);
    k.writeBool("QROpisMetodyStan", QROpisMetodyStan);
    k.writeBool("QROpisMetodySzczegol", QROpisMetodySzczegol);
    k.writeBool("EdycjaEkspozycji", EdycjaEkspozycji);
    k.writeInteger("ObliczanieEkspozycji", ObliczanieEkspozycji);
    k.writeInteger("ZagrShow", ZagrShow);
    k.writeBool("Asystent", Asystent);
    k.writeInteger("Asystent_X", Asystent_X);
    k.writeInteger("Asystent_Y", Asystent_Y);
    k.writeBool("AsystentBlend", AsystentBlend);
    k.writeInteger("AsystentBlendValue", AsystentBlendValue);
    k.writeInteger("PN_Skala", PN_Skala);
    k.writeString("ArchPath", ArchPath);
    k.writeInteger("ArchTime", ArchTime);
    k.writeBool("ImportRiskScore", ImportRiskScore);
    k.writeBool("ImportPN", ImportPN);
    k.writeBool("ExportPasswordProtect", ExportPasswordProtect);
    k.writeBool("ExportHasloSame", ExportHasloSame);
    k.writeBool("SendDataWithMail", SendDataWithMail);
    k.writeBool("SendSystemInfo", SendSystemInfo);
    k.writeString("MailMery", MailMery);
    k.writeString("MailTech", MailTech);
    k.writeBool("WhatsNew", WhatsNew);
    k.writeInteger("Date_Kind", Date_Kind);
}
