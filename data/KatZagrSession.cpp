/*
 * Maps hazard categories to table rows and, when a link session is present, reads, writes and
 * deletes a category's links along with it. The generic row handling sits in CatalogueRows, and
 * this class adds the column mapping and the step to the links. The category row is handled first,
 * since its id selects the links that follow.
 */
#include "data/KatZagrSession.h"

#include "data/CatalogueRows.h"
#include "data/KatZagrZagrSession.h"
#include "data/RiskStore.h"
#include "data/SessionRows.h"

TKatZagrSession::TKatZagrSession(bool readOnly) : TDBSession(RiskStore->CurrentDir, QString())
{
    OpenSessionTable(QStringLiteral("KatZagr.db"), 25, 0, readOnly);
    Links = new TKatZagrZagrSession(readOnly);
}

TKatZagrSession::TKatZagrSession(const QString& directory, const QString& aliasPrefix, const QString& fileName)
    : TDBSession(directory, aliasPrefix)
{
    // Links stays null here, so a session on a named file handles category rows alone.
    OpenSessionTable(fileName, 25, 0, false);
}

TKatZagrSession::~TKatZagrSession()
{
    delete Links;
}

void TKatZagrSession::SetFields(TKatZagr* category)
{
    if (!category)
        return;
    // The key is not set here; WriteData passes it to the helper separately and takes the
    // resulting id through its callback.
    Table->FieldByName(QStringLiteral("Nazwa"))->SetAsString(category->Nazwa);
}

void TKatZagrSession::ReadFields(TKatZagr* category)
{
    if (!category)
        return;
    category->Id_KatZagr = Table->FieldByName(QStringLiteral("Id_KatZagr"))->AsInteger();
    category->Nazwa = Table->FieldByName(QStringLiteral("Nazwa"))->AsString();
    // Leaves the table on the following row, so all columns must be read before this line.
    Table->Next();
}

void TKatZagrSession::GetData(TKatZagr* category)
{
    if (!category)
        return;
    CatalogueRows::getData(this, Table, category, QStringLiteral("Id_KatZagr"), category->Id_KatZagr);
    if (!Links)
        return;
    SessionRows::replaceList(category->Zagrozenia, [&] { return Links->GetAllData(category->Id_KatZagr); });
}

TSetOfKatZagr* TKatZagrSession::GetAllData()
{
    return CatalogueRows::getAll<TKatZagr>(this, Table);
}

void TKatZagrSession::WriteData(TKatZagr* category)
{
    if (!category)
        return;
    // The callback puts the id into the caller's record, so a category just added can be found
    // again by its key.
    CatalogueRows::writeData(this, Table, category, QStringLiteral("Id_KatZagr"), category->Id_KatZagr,
                             [category](int id) { category->Id_KatZagr = id; });
    if (Links)
        Links->WriteAllData(category->Zagrozenia);
}

void TKatZagrSession::WriteAllData(TSetOfKatZagr* categories)
{
    CatalogueRows::writeAll(this, Table, categories);
}

void TKatZagrSession::DeleteData(int idKatZagr)
{
    const QString op = QStringLiteral("TKatZagrSession::DeleteData");
    if (!Opened)
        Fail(op, ReasonNotOpened());
    if (!TableActive())
        return;
    // Checked before the category row is touched; otherwise a closed link table would be noticed
    // only after the row was gone, leaving its links without a category.
    if (Links && !Links->Opened)
        Fail(QStringLiteral("TKatZagrZagrSession::DeleteDataByKat"), ReasonNotOpened());
    SetFilterOn(SessionRows::equals(QStringLiteral("Id_KatZagr"), idKatZagr));
    // The number of deleted rows decides whether the links follow.
    const int n = SessionRows::deleteView(Table);
    // Links go only with their category: an id that named no row leaves them alone.
    if (n > 0 && Links)
        Links->DeleteDataByKat(idKatZagr);
}
