/*
 * Fills a small action catalogue through the same sessions the program uses, and reads it back for
 * comparison. Each helper opens its own session and lets it end on return, so a readback sees the
 * stored tables and not the state of a window. Sessions are opened with false where the helpers
 * write and with true where they read.
 */
#pragma once

#include "data/Dor.h"
#include "data/DorKatSession.h"
#include "data/DorSession.h"
#include "data/KatDor.h"
#include "tests/hazards/OwnerForm.h"

#include <QApplication>
#include <QFile>

// The shared action catalogue of the catalogue window tests: two categories, actions in each
// and one without a category.
class CatalogueFixture : public OwnerFormFixture {
protected:
    // The categories come first, because their ids are needed by the actions that belong to them.
    // The last action uses 0, which stands for no category.
    void SetUp() override
    {
        OwnerFormFixture::SetUp();
        technical = addCategory("Środki techniczne");
        organisational = addCategory("Organizacyjne");
        addAction("Osłony ruchomych części maszyn", technical);
        addAction("Wentylacja miejscowa", technical);
        addAction("Szkolenie stanowiskowe", organisational);
        addAction("Żółte oznakowanie przejść", 0);
    }

    // The write puts the new id into the object passed to it, and that id is returned.
    static int addCategory(const QString& name)
    {
        TKatDor category;
        category.Nazwa = name;
        TDorKatSession session(false);
        session.WriteKatDor(category);
        return category.Id_katDor;
    }

    static int addAction(const QString& name, int category)
    {
        TDor dor;
        dor.Opis = name;
        dor.Opis_2 = "Opis: " + name;
        dor.Id_katDor = category;
        TDorSession session(false);
        session.WriteDor(dor);
        return dor.Id_dor;
    }

    // Every action of Dor_0 as "name/category".
    static QStringList storedActions()
    {
        QStringList rows;
        TDorSession session(true);
        // The count is taken once, and nothing here moves the table: the loop relies on GetDor
        // stepping to the next record.
        for (int i = session.Table->RecordCount(); i > 0; --i) {
            TDor dor;
            session.GetDor(dor);
            rows << QString("%1/%2").arg(dor.Opis).arg(dor.Id_katDor);
        }
        return rows;
    }

    static QStringList storedCategories()
    {
        QStringList rows;
        TDorKatSession session(true);
        for (int i = session.Table->RecordCount(); i > 0; --i) {
            TKatDor category;
            session.GetKatDor(category);
            rows << category.Nazwa;
        }
        return rows;
    }

    // Makes the table unreadable, as a damaged file would be.
    void damage(const QString& table) const
    {
        // Truncating drops the old content before the text is written. A failed open ends only
        // this helper, not the test that called it.
        QFile file(dataFile(table));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("uszkodzona tabela");
    }

    template <class Window>
    static Window* openWindow()
    {
        // Hidden windows are skipped, since a closed one can still be listed until it is deleted.
        // If none matches, the test is marked as failed but goes on, so the caller must check for
        // null before using the result.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<Window*>(w); window && window->isVisible())
                return window;
        ADD_FAILURE() << "the window is not open";
        return nullptr;
    }

    int technical = 0;
    int organisational = 0;
};
