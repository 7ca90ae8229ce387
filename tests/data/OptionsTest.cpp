/*
 * Checks the options record alone and in round trips through the settings key named by the store.
 * A load replaces just the fields whose values are present, and a missing key is neither read nor
 * created, so tests that need storage create the key first. The method stands apart: SetMethod
 * keeps its number and name in step, and a load does not bring it back.
 */
#include "DataFixture.h"

#include "platform/system/Exception.h"
#include "platform/system/Settings.h"

class OptionsTest : public DataFixture {
protected:
    // Callers use the returned handle as a temporary, so it is released at the end of their
    // statement, before the options open the same key.
    std::unique_ptr<SettingsKey> createKey()
    {
        return SettingsKey::open(store->RegistryKey, SettingsKey::Mode::Create);
    }
};

TEST_F(OptionsTest, DefaultsAndMethodName)
{
    TOptions options;
    EXPECT_EQ(options.Method, 0);
    EXPECT_EQ(options.MethodName, "Risk Score");
    EXPECT_EQ(options.Wymagania, 1);
    EXPECT_TRUE(options.WydrukData);
    EXPECT_FALSE(options.QRMetoda);
    EXPECT_EQ(options.AsystentBlendValue, 185);
    EXPECT_EQ(options.Asystent_X, 100);
    EXPECT_EQ(options.PN_Skala, 1);
    EXPECT_EQ(options.ObliczanieEkspozycji, 1);
    EXPECT_EQ(options.ArchTime, 0);
    EXPECT_TRUE(options.ArchPath.isEmpty());
    EXPECT_TRUE(options.MailMery.startsWith("SMTP:"));
    EXPECT_EQ(options.MailMery, options.MailTech);
    // Two nonzero numbers show that the PN name is not tied to 1 alone; 0 brings back the first
    // name.
    for (int method : {1, 7}) {
        options.SetMethod(method);
        EXPECT_EQ(options.MethodName, "PN-N-18002");
    }
    options.SetMethod(0);
    EXPECT_EQ(options.MethodName, "Risk Score");
}

TEST_F(OptionsTest, MissingKeyLoadsNothingAndSavesNothing)
{
    TOptions options;
    // 0 differs from the default of 1, so a load that reset the record when the key is missing
    // would be noticed.
    options.PN_Skala = 0;
    options.LoadFromRegistry();
    EXPECT_EQ(options.PN_Skala, 0);
    // Saving relies on the key being there already; it must not create one.
    options.SaveToRegistry();
    EXPECT_FALSE(SettingsKey::keyExists(store->RegistryKey));
}

TEST_F(OptionsTest, OnlyPresentValuesAreRead)
{
    createKey()->writeInteger("PN_Skala", 0);
    TOptions options;
    options.LoadFromRegistry();
    // A fresh record supplies the expected values, so this test need not change when those
    // defaults do.
    const TOptions defaults;
    EXPECT_EQ(options.PN_Skala, 0);
    EXPECT_EQ(options.Wymagania, defaults.Wymagania);
    EXPECT_EQ(options.MailTech, defaults.MailTech);
    EXPECT_EQ(options.MethodName, "Risk Score");
}

TEST_F(OptionsTest, SavedRecordLoadsBackWholeButNotTheMethod)
{
    // Creates the key that the save needs and plants a value the options do not know, which must
    // survive the save.
    createKey()->writeString("Inny", "zostaje");
    TOptions saved;
    // Values should differ from the defaults, or a field left out of the save or load would go
    // unnoticed: Asystent_X is 7 against 100, AsystentBlendValue 99 against 185. A new option
    // needs a line here, a check below and a higher value count.
    saved.Wymagania = 2;
    saved.WydrukData = false;
    saved.Charakterystyka = false;
    saved.QRMetoda = true;
    saved.QREkspo = true;
    saved.QRZagNew = true;
    saved.QRUniversal = 1;
    saved.QRFooter = false;
    saved.QRTytulStan = false;
    saved.QRTytulSzczegol = false;
    saved.QROpisMetodyStan = false;
    saved.QROpisMetodySzczegol = false;
    saved.ZagrShow = 1;
    saved.Asystent = false;
    saved.Asystent_X = 7;
    saved.Asystent_Y = 8;
    saved.AsystentBlend = false;
    saved.AsystentBlendValue = 99;
    saved.Date_Kind = 0;
    saved.ImportRiskScore = false;
    saved.ImportPN = false;
    saved.ExportPasswordProtect = false;
    saved.ExportHasloSame = false;
    saved.PN_Skala = 0;
    saved.EdycjaEkspozycji = false;
    saved.ObliczanieEkspozycji = 0;
    saved.ArchTime = 30;
    saved.ArchPath = "/archiwum/zażółć";
    saved.WhatsNew = false;
    saved.SendDataWithMail = true;
    saved.MailMery = "SMTP:a@b.pl";
    saved.MailTech = "SMTP:c@d.pl";
    saved.SendSystemInfo = false;
    // Set before saving to show that the choice is not carried over: the loaded record still has
    // method 0 and "Risk Score".
    saved.SetMethod(1);
    saved.SaveToRegistry();

    TOptions loaded;
    loaded.LoadFromRegistry();
    EXPECT_EQ(loaded.Method, 0);
    EXPECT_EQ(loaded.MethodName, "Risk Score");
    EXPECT_EQ(loaded.Wymagania, 2);
    EXPECT_EQ(loaded.WydrukData, false);
    EXPECT_EQ(loaded.Charakterystyka, false);
    EXPECT_EQ(loaded.QRMetoda, true);
    EXPECT_EQ(loaded.QREkspo, true);
    EXPECT_EQ(loaded.QRZagNew, true);
    EXPECT_EQ(loaded.QRUniversal, 1);
    EXPECT_EQ(loaded.QRFooter, false);
    EXPECT_EQ(loaded.QRTytulStan, false);
    EXPECT_EQ(loaded.QRTytulSzczegol, false);
    EXPECT_EQ(loaded.QROpisMetodyStan, false);
    EXPECT_EQ(loaded.QROpisMetodySzczegol, false);
    EXPECT_EQ(loaded.ZagrShow, 1);
    EXPECT_EQ(loaded.Asystent, false);
    EXPECT_EQ(loaded.Asystent_X, 7);
    EXPECT_EQ(loaded.Asystent_Y, 8);
    EXPECT_EQ(loaded.AsystentBlend, false);
    EXPECT_EQ(loaded.AsystentBlendValue, 99);
    EXPECT_EQ(loaded.Date_Kind, 0);
    EXPECT_EQ(loaded.ImportRiskScore, false);
    EXPECT_EQ(loaded.ImportPN, false);
    EXPECT_EQ(loaded.ExportPasswordProtect, false);
    EXPECT_EQ(loaded.ExportHasloSame, false);
    EXPECT_EQ(loaded.PN_Skala, 0);
    EXPECT_EQ(loaded.EdycjaEkspozycji, false);
    EXPECT_EQ(loaded.ObliczanieEkspozycji, 0);
    EXPECT_EQ(loaded.ArchTime, 30);
    EXPECT_EQ(loaded.ArchPath, "/archiwum/zażółć");
    EXPECT_EQ(loaded.WhatsNew, false);
    EXPECT_EQ(loaded.SendDataWithMail, true);
    EXPECT_EQ(loaded.MailMery, "SMTP:a@b.pl");
    EXPECT_EQ(loaded.MailTech, "SMTP:c@d.pl");
    EXPECT_EQ(loaded.SendSystemInfo, false);

    const auto key = SettingsKey::open(store->RegistryKey, SettingsKey::Mode::ReadOnly);
    ASSERT_TRUE(key);
    // The 33 options set above plus "Inny" make 34, so the method adds no value of its own.
    EXPECT_EQ(key->valueNames().size(), 34);
    EXPECT_EQ(key->readString("Inny"), "zostaje");
}

TEST_F(OptionsTest, ValueOfAnotherTypeFailsTheLoad)
{
    // The name is right but the value is text where a number is expected. The load throws instead
    // of quietly keeping the default.
    createKey()->writeString("PN_Skala", "pięć");
    TOptions options;
    EXPECT_THROW(options.LoadFromRegistry(), Exception);
}
