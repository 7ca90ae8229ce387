#include "shell/Asystent.h"

#include "components/DrawGridEx.h"
#include "data/RiskStore.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileStamp.h"
#include "platform/system/Paths.h"
#include "platform/system/Settings.h"
#include "shell/Main.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>

namespace {

struct StepDefinition {
    const char* name;
    const char* table; // with %1 for the company id; empty for a step without a test
    const char* action;
};

const StepDefinition steps[TAsystent_Tab::StepCount] = {
    {"Dodanie lub wybór przedsiębiorstwa", "Firma.DB", "WyborFirmy"},
    {"Miejsca i obszary przedsiębiorstwa", "Mop_%1.DB", "MiejscaObszary"},
    {"Prace i zadania pracowników", "Pzp_%1.DB", "PraceIZadania"},
    {"Konkretne zagrożenia dla prac w obszarach", "Zagr_%1.DB", "WystapieniaZagrozen"},
    {"Profile pracy", "MopPzpProf_%1.DB", "ProfilePracy"},
    {"Karty pomiarów", "Rejestr_%1.DB", "Kartypomiarw1"},
    {"Szacowanie ryzyka dla profilu pracy", "", "SzacowanieRyzyka"},
    {"Rejestr niezgodności i działań korygujących", "Dzkor_%1.DB", "Rejestr"},
    {"Lista zagrożeń wzorcowych", "", "ZZZagroeniawzorcowe1"},
    {"Lista prac i zadań pracowników", "", "Praceizadaniapracownik1"},
    {"Lista kategorii działań ograniczających ryzyko", "", "Kategoriedziaaograniczajacychryzyko1"},
    {"Lista działań ograniczających ryzyko", "", "DORDziaaniaograniczajceryzyko1"},
    {"Lista wykonanych ocen ryzyka", "", "Wykonaneocenyryzyka1"},
    {"Zagrożenia w profilach", "", "Zagroeniawprofilach1"},
    {"Opisy zagrożeń", "", "Opisyzagroeikartycharakterystyk1"},
    {"Karty charakterystyk", "", "Kartycharakterystyk1"},
    {"Eksport przedsiębiorstwa", "", "Eksportprzedsibiorstwa1"},
    {"Import przedsiębiorstwa", "", "Importprzedsibiorstwa1"},
    {"Opcje programu", "", "Opcjeprogramu1"},
};

// The table's file in the data folder, found ignoring letter case; the folder's listing is
// kept until its entries change, so a refresh lists it no more.
QString tableFile(const QDir& folder, const QString& name)
{
    const QString found = findFileIgnoringCase(folder.path(), name);
    return folder.filePath(found.isEmpty() ? name : found);
}

// Day numbers are written with a point; a comma of an older file reads as well.
double readDayNumber(const IniFile& file, const QString& section)
{
    QString text = file.readString(section, "LastLaunch", QString()).trimmed();
    text.replace(',', '.');
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

} // namespace

TAsystent_Tab::TAsystent_Tab() = default;
TAsystent_Tab::~TAsystent_Tab() = default;

bool TAsystent_Tab::Stamp::unchangedSince(const Stamp& earlier) const
{
    // A counts file made since changes the folder's entries, so two missing ones are alike.
    return folder.trusted() && folder == earlier.folder && countsFound == earlier.countsFound
        && (!countsFound || (counts.trusted() && counts == earlier.counts));
}

TAsystent_Tab::Stamp TAsystent_Tab::stampOf(const QString& folder, int firmId)
{
    const QString countFile = CountFile(folder, firmId);
    return {fileStamp(folder), fileStamp(countFile), QFileInfo::exists(countFile)};
}

bool TAsystent_Tab::loadStillCurrent(int firmId, const QString& folder) const
{
    // The entries of the folder (tables made, renamed, replaced) and the counts file decide
    // what a load reads; a switch or restore of the data set renews the load number.
    return m_table && firmId == m_firmId && folder == m_folder && m_loadNumber == RiskStore->LoadNumber
        && !countsChanged() && stampOf(folder, firmId).unchangedSince(m_stamp);
}

QString TAsystent_Tab::CountFile(const QString& folder, int firmId)
{
    return QDir(folder).filePath("Asystent_" + QString::number(firmId) + ".dat");
}

TAsystentData* TAsystent_Tab::Step(int index) const
{
    return m_table ? m_table->Get(index) : nullptr;
}

void TAsystent_Tab::Load(const int& firmId)
{
    if (firmId < 1)
        return;
    // Uses started since the last load would be lost with the table: they go to their file first.
    if (m_table && m_firmId > 0 && countsChanged())
        saveTo(m_folder, m_firmId);
    const QString folder = RiskStore->CurrentDir;
    if (loadStillCurrent(firmId, folder))
        return;
    const Stamp stamp = stampOf(folder, firmId);
    // The new steps are made whole before the old ones go, so nothing half-made is ever in use.
    auto table = std::make_unique<TAsystentData_Tab>(StepCount);
    const IniFile counts(CountFile(folder, firmId));
    const QDir dir(folder);
    QList<std::pair<int, double>> loadedCounts;
    for (int i = 0; i < StepCount; ++i) {
        TAsystentData* step = table->Get(i);
        step->Name = QString::fromUtf8(steps[i].name);
        step->Key = "Quest_" + QString::number(i);
        QString tested = QString::fromLatin1(steps[i].table);
        // Company-wide tables carry no id to put in.
        if (tested.contains("%1"))
            tested = tested.arg(firmId);
        if (!tested.isEmpty()) {
            step->TestSQL = "Select * from " + tested;
            step->TableFile = tableFile(dir, tested);
        }
        step->ActionName = QString::fromLatin1(steps[i].action);
        step->NeedsCompany = i != 0 && i != 17;
        step->Command = [name = step->ActionName](QObject*) {
            if (ViewMain) {
                if (QAction* action = ViewMain->findChild<QAction*>(name))
                    action->trigger();
            }
        };
        step->CountLaunch = counts.readInteger(step->Key, "CountLaunch", 0);
        step->LastLaunch = readDayNumber(counts, step->Key);
        loadedCounts.append({step->CountLaunch, step->LastLaunch});
    }
    // A list filled from the old steps points at them until it is filled again: they stay till then.
    if (m_tableListed)
        m_listed = std::move(m_table);
    m_table = std::move(table);
    m_tableListed = false;
    m_firmId = firmId;
    m_folder = folder;
    m_loadNumber = RiskStore->LoadNumber;
    m_stamp = stamp;
    m_probes.resize(StepCount);
    m_loadedCounts = loadedCounts;
}

bool TAsystent_Tab::countsChanged() const
{
    for (int i = 0; i < m_table->Count && i < m_loadedCounts.size(); ++i) {
        if (m_loadedCounts[i] != std::pair{m_table->Get(i)->CountLaunch, m_table->Get(i)->LastLaunch})
            return true;
    }
    return false;
}

void TAsystent_Tab::saveTo(const QString& folder, int firmId) const
{
    if (!m_table || !RiskStore->Options)
        return;
    IniFile counts(CountFile(folder, firmId));
    for (int i = 0; i < m_table->Count; ++i) {
        const TAsystentData* step = m_table->Get(i);
        counts.writeInteger(step->Key, "CountLaunch", step->CountLaunch);
        counts.writeString(step->Key, "LastLaunch", QString::number(step->LastLaunch, 'g', 17));
    }
    counts.updateFile();
}

void TAsystent_Tab::Save(const int& firmId)
{
    if (firmId < 1)
        return;
    saveTo(firmId == m_firmId ? m_folder : RiskStore->CurrentDir, firmId);
}

void TAsystent_Tab::RunTests()
{
    if (!m_table)
        return;
    for (int i = 0; i < m_table->Count; ++i) {
        TAsystentData* step = m_table->Get(i);
        step->Done = false;
        struct stat info {};
        if (step->TestSQL.isEmpty() || ::stat(QFile::encodeName(step->TableFile).constData(), &info) != 0
            || !S_ISREG(info.st_mode)) {
            m_probes[size_t(i)].table.reset();
            continue;
        }
        // A table that cannot be read is a step not done: one bad table leaves the others tested.
        try {
            step->Done = tableHasRow(i, quint64(info.st_dev), quint64(info.st_ino));
        } catch (...) {
            m_probes[size_t(i)].table.reset();
            step->Done = false;
        }
    }
}

bool TAsystent_Tab::tableHasRow(int index, quint64 device, quint64 inode)
{
    // The table stays open between tests; each first row is read anew, so another program's
    // change shows, and a file replaced since is opened again.
    Probe& probe = m_probes[size_t(index)];
    const QString& path = m_table->Get(index)->TableFile;
    if (!probe.table || probe.path != path || probe.loadNumber != m_loadNumber || probe.device != device
        || probe.inode != inode) {
        probe.table.reset();
        const QFileInfo file(path);
        auto table = std::make_unique<TTable>();
        table->SetDirectory(file.absolutePath());
        table->SetTableName(file.fileName());
        table->SetReadOnly(true);
        table->Open();
        probe = {std::move(table), path, m_loadNumber, device, inode};
    }
    probe.table->First();
    return !probe.table->Eof();
}

QList<int> TAsystent_Tab::ListOrder() const
{
    QList<int> order;
    if (!m_table)
        return order;
    const TAsystentData* next = GetNextStep();
    for (int i = 0; i < m_table->Count; ++i) {
        if (!m_table->Get(i)->Done && m_table->Get(i) != next)
            order.append(i);
    }
    for (int i = 0; i < m_table->Count; ++i) {
        if (m_table->Get(i)->Done)
            order.append(i);
    }
    return order;
}

void TAsystent_Tab::FillGrid(TDrawGridEx* grid)
{
    if (!grid || !m_table)
        return;
    RunTests();
    const QList<int> order = ListOrder();
    if (order.isEmpty()) {
        grid->FSetRowCount(1);
    } else {
        grid->FSetRowCount(int(order.size()));
        for (int row = 0; row < order.size(); ++row) {
            TAsystentData* step = m_table->Get(order[row]);
            TCell* cell = grid->FGetCell(0, row);
            cell->FSetText(step->Name);
            cell->Data = step;
        }
    }
    // No cell points at the steps of an earlier load any more.
    m_listed.reset();
    m_tableListed = true;
}

TAsystentData* TAsystent_Tab::GetNextStep() const
{
    if (!m_table)
        return nullptr;
    for (int i = 0; i < m_table->Count; ++i) {
        if (!m_table->Get(i)->Done)
            return m_table->Get(i);
    }
    return nullptr;
}

QString TAsystent_Tab::GetHint(const TAsystentData* step) const
{
    if (!step)
        return {};
    return "'" + step->Name + "'" + "\nCzęstość używania: " + GetFrequencyText(step) + "\nOstatnie uruchomienie: "
        + GetLastLaunchText(step) + (step->Done ? "\nKrok wykonany" : "\nKrok niewykonany");
}

QString TAsystent_Tab::GetFrequencyText(const TAsystentData* step) const
{
    if (!step || !m_table)
        return {};
    double most = 0;
    for (int i = 0; i < m_table->Count; ++i)
        most = std::max(most, double(m_table->Get(i)->CountLaunch));
    if (most == 0)
        most = 1;
    const double percent = step->CountLaunch / most * 100;
    if (percent < 20)
        return "bardzo rzadko";
    if (percent < 40)
        return "rzadko";
    if (percent < 60)
        return "od czasu do czasu";
    if (percent < 80)
        return "często";
    return "bardzo często";
}

QString TAsystent_Tab::GetLastLaunchText(const TAsystentData* step) const
{
    return LastLaunchText(step, currentDateTimeValue());
}

QString TAsystent_Tab::LastLaunchText(const TAsystentData* step, double now) const
{
    if (!step)
        return {};
    if (step->CountLaunch == 0)
        return "brak";
    const double days = std::fabs(step->LastLaunch - now);
    if (const auto years = qint64(days / 365.25); years != 0)
        return years == 1 ? QString("rok temu") : QString::number(years) + " lat temu";
    if (const auto months = qint64(days / 30.4375); months != 0) {
        if (months == 3)
            return "w poprzednim kwartale";
        if (months == 6)
            return "pół roku temu";
        return QString::number(months) + " m-sc temu";
    }
    if (const auto weeks = qint64(days / 7); weeks != 0)
        return weeks == 1 ? QString("w poprzednim tygodniu") : QString::number(weeks) + " tygodnie temu";
    switch (qint64(days)) {
    case 0: return "dziś";
    case 1: return "wczoraj";
    case 2: return "przedwczoraj";
    default: return "w tym tygodniu";
    }
}
