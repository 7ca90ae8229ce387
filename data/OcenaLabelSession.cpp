/*
 * Stores the captions of assessments in the firm's table, each row tied to its assessment by
 * Id_oceny. Writing goes by the caption row's own key, while reading and deleting go by the
 * assessment's id.
 */
#include "data/OcenaLabelSession.h"

#include "data/CatalogueRows.h"
#include "data/Ocena.h"
#include "data/RiskStore.h"
#include "data/SessionRows.h"

TOcenaLabelSession::TOcenaLabelSession(int firmId, bool readOnly)
    : TDBSession(RiskStore->CurrentDir, QString()), FirmId(firmId)
{
    OpenSessionTable(QStringLiteral("OcenaLabel_%1.db").arg(firmId), 29, 0, readOnly);
}

void TOcenaLabelSession::SetFields(const TOcenaLabel& label)
{
    // The row's own key is left out: the table supplies it, and WriteData reads it back.
    Table->FieldByName(QStringLiteral("Id_oceny"))->SetAsInteger(label.Id_oceny);
    Table->FieldByName(QStringLiteral("Wydzial"))->SetAsString(label.Wydzial);
    Table->FieldByName(QStringLiteral("Hala"))->SetAsString(label.Hala);
    Table->FieldByName(QStringLiteral("Maszyna"))->SetAsString(label.Maszyna);
}

void TOcenaLabelSession::ReadFields(TOcenaLabel& label)
{
    label.Id_OcenaLabel = Table->FieldByName(QStringLiteral("Id_OcenaLabel"))->AsInteger();
    label.Id_oceny = Table->FieldByName(QStringLiteral("Id_oceny"))->AsInteger();
    label.Wydzial = Table->FieldByName(QStringLiteral("Wydzial"))->AsString();
    label.Hala = Table->FieldByName(QStringLiteral("Hala"))->AsString();
    label.Maszyna = Table->FieldByName(QStringLiteral("Maszyna"))->AsString();
    // Steps on after reading, so repeated GetData calls, each with a label whose Id_oceny is 0,
    // walk through the rows.
    Table->Next();
}

bool TOcenaLabelSession::WriteData(TOcenaLabel& label)
{
    if (label.Id_OcenaLabel > 0) {
        if (SessionRows::locateFromFirst(Table, QStringLiteral("Id_OcenaLabel"), label.Id_OcenaLabel)) {
            Table->Edit();
            SetFields(label);
            Table->Post();
        }
        return true;
    }
    // A key of 0 or below means the captions have no row yet. The key read back after Post makes
    // the next write of the same label an update instead of a second row.
    Table->Append();
    SetFields(label);
    Table->Post();
    label.Id_OcenaLabel = Table->FieldByName(QStringLiteral("Id_OcenaLabel"))->AsInteger();
    return true;
}

bool TOcenaLabelSession::GetData(TOcenaLabel& label)
{
    // Leaving before ReadFields keeps the texts the label already holds, such as the default
    // "Hala:".
    if (label.Id_oceny > 0 && !SessionRows::locateFromFirst(Table, QStringLiteral("Id_oceny"), label.Id_oceny))
        return true;
    ReadFields(label);
    return true;
}

void TOcenaLabelSession::DeleteOcenaFromParent(int idOceny)
{
    CatalogueRows::deleteFiltered(this, QStringLiteral("TOcenaLabelSession::DeleteOcenaFromParent"),
                                  SessionRows::equals(QStringLiteral("Id_oceny"), idOceny));
}
