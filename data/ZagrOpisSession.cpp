/*
 * Reads, writes and deletes the documents that describe hazards, one table row per document. The
 * row handling is left to the CatalogueRows helpers, while this class supplies the key field and
 * the mapping between a row and a TZagrOpis.
 */
#include "data/ZagrOpisSession.h"

#include "data/CatalogueRows.h"
#include "data/RiskStore.h"
#include "data/SessionRows.h"

TZagrOpisSession::TZagrOpisSession(bool readOnly) : TDBSession(RiskStore->CurrentDir, QString())
{
    OpenSessionTable(QStringLiteral("ZagrOpis.db"), 27, 0, readOnly);
}

TZagrOpisSession::TZagrOpisSession(const QString& directory, const QString& aliasPrefix, const QString& fileName)
    : TDBSession(directory, aliasPrefix)
{
    OpenSessionTable(fileName, 27, 0, false);
}

void TZagrOpisSession::SetFields(TZagrOpis* document)
{
    if (!document)
        return;
    // The key Id_ZagrOpis is not set here; only the editable values are.
    Table->FieldByName(QStringLiteral("Kind"))->SetAsInteger(document->Kind);
    Table->FieldByName(QStringLiteral("Nazwa"))->SetAsString(document->Nazwa);
    Table->FieldByName(QStringLiteral("FileName"))->SetAsString(document->FileName);
}

void TZagrOpisSession::ReadFields(TZagrOpis* document)
{
    if (!document)
        return;
    document->Id_ZagrOpis = Table->FieldByName(QStringLiteral("Id_ZagrOpis"))->AsInteger();
    document->Kind = Table->FieldByName(QStringLiteral("Kind"))->AsInteger();
    document->Nazwa = Table->FieldByName(QStringLiteral("Nazwa"))->AsString();
    document->FileName = Table->FieldByName(QStringLiteral("FileName"))->AsString();
    // Reading moves the cursor on, so repeated calls walk the table and the row just read is no
    // longer current.
    Table->Next();
}

void TZagrOpisSession::GetData(TZagrOpis* document)
{
    // The key is worked out before the helper is entered, so a null document has to be tested
    // here; it passes 0.
    CatalogueRows::getData(this, Table, document, QStringLiteral("Id_ZagrOpis"), document ? document->Id_ZagrOpis : 0);
}

TZagrOpis_Tab* TZagrOpisSession::GetAllData()
{
    return CatalogueRows::getAll<TZagrOpis>(this, Table);
}

void TZagrOpisSession::WriteData(TZagrOpis* document)
{
    // The callback lets the helper put an id into the caller's document, which must therefore
    // outlive the call.
    CatalogueRows::writeData(this, Table, document, QStringLiteral("Id_ZagrOpis"), document ? document->Id_ZagrOpis : 0,
                             [document](int id) { document->Id_ZagrOpis = id; });
}

void TZagrOpisSession::DeleteData(const TZagrOpis* document)
{
    const QString op = QStringLiteral("TZagrOpisSession::DeleteData");
    // A null document deletes nothing, but a session that is not open is still reported.
    if (!document) {
        if (!Opened)
            Fail(op, ReasonNotOpened());
        return;
    }
    CatalogueRows::deleteFiltered(this, op, SessionRows::equals(QStringLiteral("Id_ZagrOpis"), document->Id_ZagrOpis));
}
