#pragma once

#include "data/Zagr.h"
#include "platform/gui/FormBase.h"
#include "tests/data/DataFixture.h"
#include "tests/support/QtPrinters.h"

#include <QList>
#include <QLocale>
#include <QString>

// The window that opens the hazard windows: records every private message and answers the name
// check (WindowMessage::NameCheck) above 0 for the names it is told are used.
class OwnerForm : public FormBase {
public:
    struct Received {
        int message;
        int code;
        void* pointer;
    };

    OwnerForm() : FormBase(nullptr) { setObjectName("OwnerForm"); }

protected:
    int Perform(int message, int code, void* pointer) override
    {
        received.append({message, code, pointer});
        if (message == WindowMessage::NameCheck)
            return usedNames.contains(*proposedName(pointer)) ? 1 : 0;
        return 0;
    }

public:
    // The codes of one message in the order they came.
    QList<int> codes(int message) const
    {
        QList<int> list;
        for (const Received& r : received)
            if (r.message == message)
                list.append(r.code);
        return list;
    }

    QList<Received> received;
    QStringList usedNames;
};

// A store on a fresh program folder, Polish number notation, and an owner window.
class OwnerFormFixture : public DataFixture {
protected:
    void SetUp() override
    {
        DataFixture::SetUp();
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    }
    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        DataFixture::TearDown();
    }

    OwnerForm owner;
};
