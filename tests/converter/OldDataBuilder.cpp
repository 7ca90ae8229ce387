#include "tests/converter/OldDataBuilder.h"

#include "data/DBSession.h"
#include "platform/db/Table.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

OldDataBuilder::OldDataBuilder(const QString& folder)
    : m_folder(folder)
{
    QDir().mkpath(folder);
}

void OldDataBuilder::create(const QString& name, int code, int firmId, const QStringList& dropped)
{
    QTemporaryDir scratch;
    QList<TFieldDef> fields;
    {
        TDBSession session(scratch.path(), QString());
        session.Table->SetTableName(name);
        session.CreateDB(code, firmId);
        session.Table->Open();
        fields = session.Table->StoredFieldDefs();
    }
    QList<TFieldDef> kept;
    for (const TFieldDef& field : fields) {
        if (!dropped.contains(field.Name))
            kept << field;
    }
    TTable table;
    table.SetDirectory(m_folder);
    table.SetTableName(name);
    table.FieldDefs = kept;
    table.CreateTable();
}

int OldDataBuilder::row(const QString& name, std::initializer_list<std::pair<const char*, QVariant>> values)
{
    TTable table;
    table.SetDirectory(m_folder);
    table.SetTableName(name);
    table.Open();
    table.Append();
    for (const auto& [column, value] : values) {
        TField* field = table.FieldByName(column);
        switch (value.typeId()) {
        case QMetaType::Int: field->SetAsInteger(value.toInt()); break;
        case QMetaType::Double: field->SetAsFloat(value.toDouble()); break;
        case QMetaType::Bool: field->SetAsBoolean(value.toBool()); break;
        default: field->SetAsString(value.toString()); break;
        }
    }
    table.Post();
    const int key = table.Fields(0)->AsInteger();
    table.Close();
    return key;
}

QMap<QString, QByteArray> folderSnapshot(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        files.insert(QDir(folder).relativeFilePath(path), file.readAll());
    }
    return files;
}
