/*
 * Stores a firm's assessments and keeps their captions, held in a second table, in step with them.
 * The caption session is made only when the assessment table opens, so Labels can be null. Writing
 * puts the assessment first, because the captions need its key; deleting removes the captions
 * first, so none are left pointing at a deleted assessment. Reading and writing go on without a
 * caption session, but the deletes insist on it.
 */
#include "data/OcenaSession.h"

#include "data/Ocena.h"
#include "data/OcenaLabelSession.h"
#include "data/RiskStore.h"
#include "data/SessionRows.h"
#include "platform/system/Exception.h"

using SessionRows::locateFromFirst;

namespace {

const QString KeyColumn = QStringLiteral("Id_oceny");

} // namespace

TOcenaSession::TOcenaSession(int firmId) : TDBSession(RiskStore->CurrentDir, QString()), FirmId(firmId)
{
    if (OpenSessionTable(QStringLiteral("Ocena_%1.db").arg(firmId), 13, 0, false))
        Labels = new TOcenaLabelSession(firmId, false);
}

TOcenaSession::~TOcenaSession()
{
    delete Labels;
    Labels = nullptr;
}

void TOcenaSession::CheckCascade(const QString& operation) const
{
    SessionRows::requireOpened(Labels, operation);
}

void TOcenaSession::SetColumns(const TOcena& assessment)
{
    // The key is not among these columns; WriteOcena reads it back after an append.
    Table->FieldByName(QStringLiteral("Id_profil"))->SetAsInteger(assessment.Id_profil);
    Table->FieldByName(QStringLiteral("Data"))->SetAsFloat(assessment.Data);
    Table->FieldByName(QStringLiteral("Opis"))->SetAsString(assessment.Opis);
    Table->FieldByName(QStringLiteral("Wydzial"))->SetAsString(assessment.Wydzial);
    Table->FieldByName(QStringLiteral("Hala"))->SetAsString(assessment.Hala);
    Table->FieldByName(QStringLiteral("Maszyna"))->SetAsString(assessment.Maszyna);
    Table->FieldByName(QStringLiteral("DataOd"))->SetAsFloat(assessment.DataOd);
    Table->FieldByName(QStringLiteral("DataDo"))->SetAsFloat(assessment.DataDo);
}

void TOcenaSession::ReadColumns(TOcena& assessment)
{
    // Replaces the caller's key with that of the row read. Unlike ReadFields of the caption
    // session, this does not step to the next row.
    assessment.Id_oceny = Table->FieldByName(KeyColumn)->AsInteger();
    assessment.Id_profil = Table->FieldByName(QStringLiteral("Id_profil"))->AsInteger();
    assessment.Data = Table->FieldByName(QStringLiteral("Data"))->AsFloat();
    assessment.Opis = Table->FieldByName(QStringLiteral("Opis"))->AsString();
    assessment.Wydzial = Table->FieldByName(QStringLiteral("Wydzial"))->AsString();
    assessment.Hala = Table->FieldByName(QStringLiteral("Hala"))->AsString();
    assessment.Maszyna = Table->FieldByName(QStringLiteral("Maszyna"))->AsString();
    assessment.DataOd = Table->FieldByName(QStringLiteral("DataOd"))->AsFloat();
    assessment.DataDo = Table->FieldByName(QStringLiteral("DataDo"))->AsFloat();
}

bool TOcenaSession::WriteOcena(TOcena& assessment)
{
    CheckOpened(QStringLiteral("WriteOcena"));
    if (!TableActive())
        return false;
    try {
        // An id of 0 or below marks a new assessment. It takes the key of the posted row, so
        // writing the same object again updates that row.
        if (assessment.Id_oceny <= 0) {
            Table->Append();
            SetColumns(assessment);
            Table->Post();
            assessment.Id_oceny = Table->FieldByName(KeyColumn)->AsInteger();
        } else {
            // A row that is gone is not rewritten; saying so keeps the register window from
            // taking the entry for stored.
            if (!locateFromFirst(Table, KeyColumn, assessment.Id_oceny))
                return false;
            Table->Edit();
            SetColumns(assessment);
            Table->Post();
        }
    } catch (const Exception&) {
        // A failure between Append or Edit and Post leaves an unfinished change on the table,
        // which has to be dropped before the session is used further.
        SessionRows::cancelPending(Table);
        return false;
    }
    if (Labels) {
        // For a new assessment the id is known only now, after Post. Each early return above comes
        // before this point, so no captions are written for an assessment that was not stored.
        assessment.Labels.Id_oceny = assessment.Id_oceny;
        Labels->WriteData(assessment.Labels);
    }
    return true;
}

bool TOcenaSession::GetOcena(TOcena& assessment)
{
    CheckOpened(QStringLiteral("GetOcena"));
    if (!TableActive())
        return false;
    const bool result = SessionRows::readAtKey(Table, KeyColumn, assessment.Id_oceny,
                                               [&] { return SessionRows::succeeds([&] { ReadColumns(assessment); }); });
    if (Labels) {
        // Uses the id held after the read, since ReadColumns may have just set it from the row.
        assessment.Labels.Id_oceny = assessment.Id_oceny;
        Labels->GetData(assessment.Labels);
    }
    return result;
}

void TOcenaSession::DeleteOcena(const TOcena& assessment)
{
    const QString op = QStringLiteral("DeleteOcena");
    SessionRows::requireKeyAndTable(*this, op, assessment.Id_oceny, QStringLiteral("usuwania"));
    if (!locateFromFirst(Table, KeyColumn, assessment.Id_oceny))
        return;
    // Checked before the first deletion, so a caption table that is not open stops the operation
    // while the assessment and its captions are both still there.
    CheckCascade(QStringLiteral("TOcenaLabelSession::DeleteOcenaFromParent"));
    Labels->DeleteOcenaFromParent(assessment.Id_oceny);
    Table->Delete();
}

void TOcenaSession::DeleteOcenaFromProfil(int idProfil)
{
    const QString op = QStringLiteral("DeleteOcenaFromProfil");
    SessionRows::requireKeyAndTable(*this, op, idProfil, QStringLiteral("usuwania"));
    CheckCascade(QStringLiteral("TOcenaLabelSession::DeleteOcenaFromParent"));
    SetFilterOn(SessionRows::equals(QStringLiteral("Id_profil"), idProfil));
    // The number of rows is taken once, before the loop, because each deletion lowers RecordCount:
    // comparing i with the live count would stop after two of four rows.
    const int n = Table->RecordCount();
    Table->First();
    for (int i = 0; i < n; ++i) {
        Labels->DeleteOcenaFromParent(Table->FieldByName(KeyColumn)->AsInteger());
        // The row after the deleted one becomes the current one, so there is no Next here; adding
        // one would pass over every second assessment. The captions go first because their id is
        // read from the row about to vanish.
        Table->Delete();
    }
}
