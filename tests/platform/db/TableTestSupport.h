/*
 * Gives table tests a temporary folder and short ways to make, fill and read back a table in it.
 * create() builds on table(): it takes the closed handle that table() returns, sets the field
 * definitions, then creates, protects and opens the table. Calling table() alone gives a second
 * handle on a file that already exists.
 */
#pragma once

#include "platform/db/Table.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>

#include <memory>

// A small table of people in a fresh folder, shared by the table layer's tests.
struct TableFolder {
    testing_support::TempProgramFolder folder;

    static QList<TFieldDef> personDefs()
    {
        // The key is autoincrementing, so add() leaves it unset and the table numbers the row on
        // Post.
        return {{"Id_osoba", ftAutoInc, 0, true}, {"Nazwa", ftString, 10, false}, {"Id_mop", ftInteger, 0, false},
                {"Waga", ftFloat, 0, false},      {"Opis", ftMemo, 0, false},     {"Aktywny", ftBoolean, 0, false}};
    }

    std::unique_ptr<TTable> table(const QString& name = "Osoba_1.db", bool readOnly = false) const
    {
        auto t = std::make_unique<TTable>();
        t->SetDirectory(folder.path());
        t->SetTableName(name);
        t->SetReadOnly(readOnly);
        return t;
    }

    std::unique_ptr<TTable> create(const QString& name = "Osoba_1.db", QList<TFieldDef> defs = personDefs()) const
    {
        auto t = table(name);
        t->FieldDefs = defs;
        t->CreateTable();
        t->ProtectTable();
        t->Open();
        return t;
    }

    // A file in the table's place that is no table at all.
    void writeForeign(const QString& name) const
    {
        QFile file(folder.file(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray(8192, 'x'));
    }

    static void add(TTable& t, const QString& nazwa, int mop)
    {
        t.Append();
        t.FieldByName("Nazwa")->SetAsString(nazwa);
        t.FieldByName("Id_mop")->SetAsInteger(mop);
        t.Post();
    }

    static QStringList names(TTable& t)
    {
        QStringList out;
        // Walks the table's own cursor, so the caller's current row is lost and the table stands
        // at its end afterwards.
        for (t.First(); !t.Eof(); t.Next())
            out << t.FieldByName("Nazwa")->AsString();
        return out;
    }
};
