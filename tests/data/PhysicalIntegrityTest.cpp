#include "tests/data/MaintenanceRows.h"
#include "tests/data/ReportFixture.h"

#include "data/FirmSession.h"
#include "data/PhysicalIntegrityLoss.h"
#include "data/PzpSession.h"
#include "data/ZagrSession.h"

#include "platform/system/TextFile.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>

namespace {

void overwrite(const QString& path, qint64 offset, int length)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.seek(offset);
    file.write(QByteArray(length, char(0xA5)));
}

class PhysicalIntegrityTest : public ReportFixture {
protected:
    void addCompanies(int count)
    {
        TFirmSession firms(false);
        for (int i = 0; i < count; ++i)
            addRow(firms, {{"Nazwa", QString("Firma %1").arg(i + 1)}});
    }

    // A catalogue large enough that damage in its middle leaves the definition readable.
    QString largeCatalogue()
    {
        TZagrSession catalogue(0, -1, false);
        TableTransaction transaction(*catalogue.Table);
        for (int i = 1; i <= 3000; ++i)
            addRow(catalogue,
                   {{"Nazwa", QString::number(i)}, {"Opis", QString("opis zagrożenia %1 ").arg(i).repeated(4)}});
        transaction.Commit();
        return dataFile("Zagr_0.db");
    }

    QStringList reportLines() const { return fromWindows1250(readAll(folder.file("raportF.txt"))).split("\r\n"); }

    bool check()
    {
        bool repair = true;
        return store->CheckPhysicalIntegrity(repair);
    }
};

const QString Header1 = "Raport fizycznej integralności danych";
const QString Header2 = "Data/czas utworzenia raportu: 07-03-2026  09:05:04";

TEST_F(PhysicalIntegrityTest, CompanyTableAloneIsVerifiedToo)
{
    addCompanies(2);
    EXPECT_TRUE(check());
    EXPECT_EQ(reportLines(),
              (QStringList{Header1, Header2, "", dataFile("Firma.db"), "Weryfikacja wykonana.  Nie znaleziono błędów.",
                           " ", ""}));
}

// A damaged inner page hides whole runs of companies while the table reads on: the check finds
// it, rebuilds the table, and keeps the companies left without their row beside the backup.
TEST_F(PhysicalIntegrityTest, CompanyTableThatReadsOnPastHiddenRowsIsRebuiltAndItsLossKept)
{
    {
        TFirmSession firms(false);
        TableTransaction transaction(*firms.Table);
        for (int i = 1; i <= 40; ++i)
            addRow(firms, {{"Nazwa", QString("Przedsiębiorstwo %1").arg(i)}, {"Opis", QString("opis ").repeated(100)}});
        transaction.Commit();
    }
    for (int firmId = 1; firmId <= 40; ++firmId)
        TPzpSession works(firmId, false);
    // Opening a company table for writing reads Firma.db: read the tables once more, so no
    // connection kept from that still serves Firma.db's sound pages once it is damaged.
    for (int firmId = 1; firmId <= 40; ++firmId)
        TPzpSession works(firmId, true);
    const QString path = dataFile("Firma.db");
    ASSERT_TRUE(testing_support::dropLastChildPointer(path));
    QList<int> lost;
    {
        TFirmSession firms(true);
        QSet<int> seen;
        for (firms.Table->First(); !firms.Table->Eof(); firms.Table->Next())
            seen.insert(firms.Table->FieldByName("Id_firm")->AsInteger());
        for (int firmId = 1; firmId <= 40; ++firmId)
            if (!seen.contains(firmId))
                lost.append(firmId);
    }
    ASSERT_FALSE(lost.isEmpty());

    EXPECT_TRUE(check());
    const QStringList lines = reportLines();
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines.mid(3, 2), (QStringList{path, "Weryfikacja wykonana:"}));
    EXPECT_TRUE(lines.contains("Kopia bazy sprzed przebudowy: " + path + ".bak"));
    QStringList ids;
    for (int id : lost)
        ids.append(QString::number(id));
    EXPECT_TRUE(lines.contains("Przedsiębiorstwa, których tabele zostały bez rekordu: " + ids.join(", ")));
    const QList<CompanyTableLoss> losses = companyTableLosses(store->CurrentDir);
    ASSERT_EQ(losses.size(), 1);
    EXPECT_EQ(losses[0].BackupPath, path + ".bak");
    EXPECT_EQ(losses[0].LostCompanies, lost);

    // A second check of the rebuilt table finds it whole and keeps the loss as it was.
    EXPECT_TRUE(check());
    EXPECT_EQ(reportLines().mid(3, 2), (QStringList{path, "Weryfikacja wykonana.  Nie znaleziono błędów."}));
    EXPECT_EQ(companyTableLosses(store->CurrentDir).size(), 1);
}

TEST_F(PhysicalIntegrityTest, WholeTablesAreListedInOrderWithoutFindings)
{
    addCompanies(1);
    {
        TPzpSession works(1, false);
    }
    {
        TZagrSession catalogue(0, -1, false);
    }
    EXPECT_TRUE(check());
    // The golden report names the data folder as @DATA@.
    const QByteArray golden = readAll(RISK_TEST_DATA "/raportF.txt").replace("@DATA@", store->CurrentDir.toLocal8Bit());
    EXPECT_EQ(readAll(folder.file("raportF.txt")), golden);
}

TEST_F(PhysicalIntegrityTest, DamagedRowsAreRebuiltAndTheLossIsCounted)
{
    const QString path = largeCatalogue();
    overwrite(path, 40 * 4096 + 8, 4000);
    EXPECT_TRUE(check());
    const QStringList lines = reportLines();
    ASSERT_GE(lines.size(), 8);
    EXPECT_EQ(lines[3], path);
    EXPECT_EQ(lines[4], "Weryfikacja wykonana:");
    EXPECT_TRUE(lines[5].startsWith("11\t2\t"));
    const int rebuilt = lines.indexOf("Przebudowa bazy danych pomyślnie zakończona");
    ASSERT_GT(rebuilt, 5);
    EXPECT_TRUE(lines[rebuilt + 1].startsWith("Liczba rekordów, których nie przeniesiono: "));
    EXPECT_NE(lines[rebuilt + 1], "Liczba rekordów, których nie przeniesiono: 0");
    EXPECT_EQ(lines[rebuilt + 2], "Kopia bazy sprzed przebudowy: " + path + ".bak");
    EXPECT_EQ(lines[rebuilt + 3], " ");
}

// With every backup name taken the rebuild cannot keep the damaged file, so it does not run:
// the report has its one failure line, the reason goes to the utility's box.
TEST_F(PhysicalIntegrityTest, FailedRebuildAddsItsOneLineAndShowsTheReason)
{
    const QString path = largeCatalogue();
    overwrite(path, 40 * 4096 + 8, 4000);
    for (int n = 1; n < 1000; ++n) {
        QFile backup(path + ".bak" + (n == 1 ? QString() : QString::number(n)));
        ASSERT_TRUE(backup.open(QIODevice::WriteOnly));
    }
    EXPECT_FALSE(check());
    const QStringList lines = reportLines();
    const int failed = lines.indexOf("Wystąpiły błędy w trakcie przebudowy bazy danych");
    ASSERT_GT(failed, 5);
    EXPECT_EQ(lines[4], "Weryfikacja wykonana:");
    EXPECT_TRUE(lines[failed - 1].startsWith("11\t2\t"));
    EXPECT_EQ(lines.mid(failed + 1), (QStringList{" ", ""}));
    ASSERT_EQ(sink.boxes().size(), 1);
    EXPECT_EQ(sink.boxes()[0].caption, "TUtility -- TU Error");
    EXPECT_TRUE(sink.boxes()[0].text.contains(path));
}

TEST_F(PhysicalIntegrityTest, SecondRebuildKeepsTheFirstBackup)
{
    const QString path = largeCatalogue();
    overwrite(path, 40 * 4096 + 8, 4000);
    const QByteArray firstDamage = readAll(path);
    EXPECT_TRUE(check());
    overwrite(path, 20 * 4096 + 8, 4000);
    EXPECT_TRUE(check());
    EXPECT_EQ(readAll(path + ".bak"), firstDamage);
    EXPECT_TRUE(QFile::exists(path + ".bak2"));
    EXPECT_TRUE(QFile::exists(folder.file("raportF_0504.txt")));
}

TEST_F(PhysicalIntegrityTest, TablesBeyondRepairOrUnverifiedMakeTheDataUnusable)
{
    const struct {
        const char* name;
        std::function<void(const QString&)> damage;
        QString line;
    } cases[] = {
        {"definition", [](const QString& path) { overwrite(path, 100, 3900); },
         "Weryfikacja wykonana.  Baza jest uszkodzona, nie można wykonać automatycznej przebudowy bazy."},
        {"foreign",
         [](const QString& path) {
             QFile::remove(path);
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(QByteArray(10000, 'z'));
         },
         "Weryfikacja wykonana.  Uszkodzenia bazy nie pozwalają na przeprowadzenie weryfikacji."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = largeCatalogue();
        c.damage(path);
        EXPECT_FALSE(check());
        EXPECT_EQ(reportLines().mid(3, 3), (QStringList{path, c.line, " "}));
        QFile::remove(path);
    }
}

// An unreadable company table is checked like the others; once rebuilt, its companies' tables
// are checked after it.
TEST_F(PhysicalIntegrityTest, UnreadableCompanyTableIsCheckedAndRebuilt)
{
    {
        TFirmSession firms(false);
        TableTransaction transaction(*firms.Table);
        for (int i = 1; i <= 3000; ++i)
            addRow(firms, {{"Nazwa", QString("Przedsiębiorstwo %1 ").arg(i).repeated(4)}});
        transaction.Commit();
    }
    // Which companies a rebuild keeps is the rebuild's affair: some of these stay.
    for (int firmId : {1, 1500, 3000})
        TPzpSession works(firmId, false);
    const QString firms = dataFile("Firma.db");
    const QByteArray whole = readAll(firms);
    const struct {
        const char* name;
        QByteArray damaged;
        bool usable;
        QStringList lines;
    } cases[] = {
        {"rows",
         QByteArray(whole).replace(4 * 4096 + 8, 4000, QByteArray(4000, char(0xA5))),
         true,
         {firms, "Weryfikacja wykonana:"}},
        {"foreign",
         QByteArray(10000, 'z'),
         false,
         {firms, "Weryfikacja wykonana.  Uszkodzenia bazy nie pozwalają na przeprowadzenie weryfikacji.", " "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new file, as a damaged table is met at a start, not through a connection kept open.
        QFile::remove(firms);
        writeFile(firms, c.damaged);
        EXPECT_EQ(check(), c.usable);
        const QStringList lines = reportLines();
        EXPECT_EQ(lines.mid(3, c.lines.size()), c.lines);
        EXPECT_EQ(lines.filter("/Pzp_").isEmpty(), !c.usable);
        EXPECT_EQ(lines.contains("Przebudowa bazy danych pomyślnie zakończona"), c.usable);
    }
}

// A verification that could not run to its end does not count as a sound table.
TEST_F(PhysicalIntegrityTest, TableInUseIsReportedAndTheDataNotUsable)
{
    {
        TZagrSession catalogue(0, -1, false);
    }
    TTable owner;
    owner.SetDirectory(store->CurrentDir);
    owner.SetTableName("Zagr_0.db");
    owner.SetExclusive(true);
    owner.Open();
    EXPECT_FALSE(check());
    EXPECT_EQ(
        reportLines().mid(3, 3),
        (QStringList{dataFile("Zagr_0.db"),
                     "Weryfikacja wykonana.  Nie udało się przeprowadzić pomyślnie całego procesu weryfikacji bazy.",
                     " "}));
}

} // namespace
