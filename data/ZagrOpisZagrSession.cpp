/*
 * Keeps the rows that join description documents to hazards, each row holding its own key
 * Id_ZagrOpisZagr and the two keys it connects. The CatalogueRows helpers do the searching,
 * looping and deleting, while this class supplies key names, filters and the copying of fields.
 * All calls share one table and its cursor. TZagrSession puts the hazard's key into each link
 * before it calls WriteAllData.
 */
#include "data/ZagrOpisZagrSession.h"

#include "data/CatalogueRows.h"
#include "data/RiskStore.h"
#include "data/SessionRows.h"

TZagrOpisZagrSession::TZagrOpisZagrSession(bool readOnly) : TDBSession(RiskStore->CurrentDir, QString())
{
    OpenSessionTable(QStringLiteral("ZagrOpisZagr.db"), 28, 0, readOnly);
}

TZagrOpisZagrSession::TZagrOpisZagrSession(const QString& directory, const QString& aliasPrefix,
                                           const QString& fileName)
    : TDBSession(directory, aliasPrefix)
{
    OpenSessionTable(fileName, 28, 0, false);
}

// The row's own key is not set here; WriteData hands CatalogueRows a callback that puts the key
// into the link.
void TZagrOpisZagrSession::SetFields(TZagrOpisZagr* link)
{
    if (!link)
        return;
    Table->FieldByName(QStringLiteral("Id_ZagrOpis"))->SetAsInteger(link->Id_ZagrOpis);
    Table->FieldByName(QStringLiteral("Id_Zagr"))->SetAsInteger(link->Id_Zagr);
}

void TZagrOpisZagrSession::ReadFields(TZagrOpisZagr* link)
{
    if (!link)
        return;
    link->Id_ZagrOpisZagr = Table->FieldByName(QStringLiteral("Id_ZagrOpisZagr"))->AsInteger();
    link->Id_ZagrOpis = Table->FieldByName(QStringLiteral("Id_ZagrOpis"))->AsInteger();
    link->Id_Zagr = Table->FieldByName(QStringLiteral("Id_Zagr"))->AsInteger();
    // Moves on after the read, so repeated calls walk the table row by row.
    Table->Next();
}

void TZagrOpisZagrSession::GetData(TZagrOpisZagr* link)
{
    CatalogueRows::getData(this, Table, link, QStringLiteral("Id_ZagrOpisZagr"), link ? link->Id_ZagrOpisZagr : 0);
}

TZagrOpisZagr_Tab* TZagrOpisZagrSession::GetAllData(int idZagr)
{
    return CatalogueRows::getAllFiltered<TZagrOpisZagr>(this, Table,
                                                        SessionRows::equals(QStringLiteral("Id_Zagr"), idZagr));
}

void TZagrOpisZagrSession::WriteData(TZagrOpisZagr* link)
{
    if (!link)
        return;
    // An attached document decides the key: with Dokument holding 15 and Id_ZagrOpis 0, the row is
    // written with 15. The document must therefore have its key before this call.
    if (link->Dokument)
        link->Id_ZagrOpis = link->Dokument->Id_ZagrOpis;
    CatalogueRows::writeData(this, Table, link, QStringLiteral("Id_ZagrOpisZagr"), link->Id_ZagrOpisZagr,
                             [link](int id) { link->Id_ZagrOpisZagr = id; });
}

void TZagrOpisZagrSession::WriteAllData(TZagrOpisZagr_Tab* links)
{
    CatalogueRows::writeAll(this, Table, links);
}

void TZagrOpisZagrSession::DeleteData(const TZagrOpisZagr* link)
{
    const QString op = QStringLiteral("TZagrOpisZagrSession::DeleteData");
    // A null link deletes nothing, but a session that is not open is still reported.
    if (!link) {
        if (!Opened)
            Fail(op, ReasonNotOpened());
        return;
    }
    CatalogueRows::deleteFiltered(this, op,
                                  SessionRows::equals(QStringLiteral("Id_ZagrOpisZagr"), link->Id_ZagrOpisZagr));
}

void TZagrOpisZagrSession::DeleteDataByParent(int idZagr)
{
    CatalogueRows::deleteFiltered(this, QStringLiteral("TZagrOpisZagrSession::DeleteDataByParent"),
                                  SessionRows::equals(QStringLiteral("Id_Zagr"), idZagr));
}
