#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>
#include <utility>

// Writes tables of an earlier edition with the table layer: the current layout of a table
// with some columns left out, rows given by column name.
class OldDataBuilder {
public:
    explicit OldDataBuilder(const QString& folder);

    // Creates name with the layout of table kind code (as the sessions number them) for
    // company firmId, without the columns dropped.
    void create(const QString& name, int code, int firmId, const QStringList& dropped = {});
    // Appends a row and returns its key.
    int row(const QString& name, std::initializer_list<std::pair<const char*, QVariant>> values);

    void remove(const QString& name, int key);
    // A file that is no table.
    void file(const QString& name, const QByteArray& bytes);

    QString folder() const { return m_folder; }

private:
    QString m_folder;
};

// An older edition's data folder: companies 1 and 3 in the older layouts (see the source for
// what each table holds), the tables no single converter writes and a few other files.
void writeOlderEdition(const QString& folder);
// The reference folder beside a target: the catalogue, one document and its link.
void writeReference(const QString& folder);

// Rows of a table of folder in key order, the columns joined by "|"; "<missing>" without it.
QStringList tableRows(const QString& folder, const QString& table, const QStringList& columns);

// Every file of a folder (recursively) with its bytes, to find a folder exactly as it was.
QMap<QString, QByteArray> folderSnapshot(const QString& folder);
