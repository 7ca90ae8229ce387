#pragma once

#include "data/NazwaOpis.h"
#include "data/ProfSession.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/GuiTesting.h"

#include <QDir>
#include <QFile>

// The main window on a chosen company, with helpers that write its tables through the sessions.
class RegistersFixture : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        showMain();
        firm = addFirm(QStringLiteral("Zakład Łódź"));
        main->CurrentFirmId = firm;
    }

    int addProfile(const QString& name, const QString& opis = QString())
    {
        TProfSession profiles(firm, false);
        TNazwaOpis profile;
        profile.Nazwa = name;
        profile.Opis = opis;
        profiles.SetNazwaOpis(profile);
        return profile.Id;
    }

    QString dataFile(const QString& name) const { return store->CurrentDir + "/" + name; }

    // Puts a folder where the table file was, so no session opens it any more.
    void breakTable(const QString& name)
    {
        QFile::remove(dataFile(name));
        QDir().mkpath(dataFile(name));
    }

    int firm = 0;
};
