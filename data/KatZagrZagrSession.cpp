/*
 * Stores the links that join template hazards to categories, one row per pair of ids. Single rows
 * are addressed by their own key, while reading a list and deleting a whole group go by the
 * category's id. The CatalogueRows helpers do the work and receive filters, keys and callbacks
 * from here.
 */
#include "data/KatZagrZagrSession.h"

#include "data/CatalogueRows.h"
#include "data/RiskStore.h"
#include "data/SessionRows.h"

TKatZagrZagrSession::TKatZagrZagrSession(bool readOnly) : TDBSession(RiskStore->CurrentDir, QString())
{
    OpenSessionTable(QStringLiteral("KatZagrZagr.db"), 24, 0, readOnly);
}

TKatZagrZagrSession::TKatZagrZagrSession(const QString& directory, const QString& aliasPrefix, const QString& fileName)
    : TDBSession(directory, aliasPrefix)
{
    OpenSessionTable(fileName, 24, 0, false);
}

void TKatZagrZagrSession::SetFields(TKatZagrZagr* link)
{
    if (!link)
        return;
    // Only the two ids that form the link are written; the row's own key is left to WriteData.
    Table->FieldByName(QStringLiteral("Id_Zagr"))->SetAsInteger(link->Id_Zagr);
    Table->FieldByName(QStringLiteral("Id_KatZagr"))->SetAsInteger(link->Id_KatZagr);
}

void TKatZagrZagrSession::ReadFields(TKatZagrZagr* link)
{
    if (!link)
        return;
    link->Id_KatZagrZagr = Table->FieldByName(QStringLiteral("Id_KatZagrZagr"))->AsInteger();
    link->Id_Zagr = Table->FieldByName(QStringLiteral("Id_Zagr"))->AsInteger();
    link->Id_KatZagr = Table->FieldByName(QStringLiteral("Id_KatZagr"))->AsInteger();
    // Steps to the next row, so a loop over the table must not advance it a second time.
    Table->Next();
}

void TKatZagrZagrSession::GetData(TKatZagrZagr* link)
{
    // The key argument is evaluated before the helper can look at link, so a null link has to be
    // caught here and passes 0.
    CatalogueRows::getData(this, Table, link, QStringLiteral("Id_KatZagrZagr"), link ? link->Id_KatZagrZagr : 0);
}

TSetOfKatZagrZagr* TKatZagrZagrSession::GetAllData(int idKatZagr)
{
    return CatalogueRows::getAllFiltered<TKatZagrZagr>(this, Table,
                                                       SessionRows::equals(QStringLiteral("Id_KatZagr"), idKatZagr));
}

void TKatZagrZagrSession::WriteData(TKatZagrZagr* link)
{
    // The same null guard applies to the key. The callback does dereference link, so it may run
    // only for a real record.
    CatalogueRows::writeData(this, Table, link, QStringLiteral("Id_KatZagrZagr"), link ? link->Id_KatZagrZagr : 0,
                             [link](int id) { link->Id_KatZagrZagr = id; });
}

void TKatZagrZagrSession::WriteAllData(TSetOfKatZagrZagr* links)
{
    CatalogueRows::writeAll(this, Table, links);
}

void TKatZagrZagrSession::DeleteData(int idKatZagrZagr)
{
    CatalogueRows::deleteFiltered(this, QStringLiteral("TKatZagrZagrSession::DeleteData"),
                                  SessionRows::equals(QStringLiteral("Id_KatZagrZagr"), idKatZagrZagr));
}

void TKatZagrZagrSession::DeleteDataByKat(int idKatZagr)
{
    // Filters by category instead of by the link's own key, so one call takes all links of the
    // category. TKatZagrSession::DeleteData calls it after the category row has gone.
    CatalogueRows::deleteFiltered(this, QStringLiteral("TKatZagrZagrSession::DeleteDataByKat"),
                                  SessionRows::equals(QStringLiteral("Id_KatZagr"), idKatZagr));
}
