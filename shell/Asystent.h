#pragma once

#include "data/Tablica.h"
#include "platform/system/FileStamp.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QObject;
class TDrawGridEx;
class TTable;

// One step of the assistant: a main-window command, whether it has been done for the company
// and how often it was started.
struct TAsystentData {
    QString Name;
    QString Key;
    int CountLaunch = 0;
    double LastLaunch = 0;
    QString TestSQL;
    QString TableFile;
    bool Done = false;
    // The main window's command (its menu item) the step starts.
    QString ActionName;
    std::function<void(QObject* sender)> Command;
    // Whether the step works on the chosen company (all but choosing and importing one).
    bool NeedsCompany = false;
};

using TAsystentData_Tab = TTablica<TAsystentData>;

// The 19 steps for one company, their done-tests, hints and use counts kept in
// Asystent_<id>.dat of the data folder in use.
class TAsystent_Tab {
public:
    TAsystent_Tab();
    ~TAsystent_Tab();
    TAsystent_Tab(const TAsystent_Tab&) = delete;
    TAsystent_Tab& operator=(const TAsystent_Tab&) = delete;

    static constexpr int StepCount = 19;

    // Rebuilds the steps for the company and reads its counts; the counts of the company loaded
    // before are saved first, into the folder they came from. Nothing for an id below 1.
    void Load(const int& firmId);
    void Save(const int& firmId);
    // Runs the done-tests and fills the list: the steps to do after the next one, then those done.
    // A test whose table cannot be read counts as not done.
    void FillGrid(TDrawGridEx* grid);
    // Only the done-tests of FillGrid.
    void RunTests();
    TAsystentData* GetNextStep() const;
    QString GetHint(const TAsystentData* step) const;
    QString GetFrequencyText(const TAsystentData* step) const;
    QString GetLastLaunchText(const TAsystentData* step) const;
    // As GetLastLaunchText at the given moment (a day number).
    QString LastLaunchText(const TAsystentData* step, double now) const;

    TAsystentData* Step(int index) const;
    // The order of the list rows, as step indexes.
    QList<int> ListOrder() const;
    int LoadedFirmId() const { return m_firmId; }

    static QString CountFile(const QString& folder, int firmId);

private:
    // What a refresh reads, kept while nothing it came from changed.
    struct Stamp {
        FileStamp folder, counts;
        bool countsFound = false;
        // Both taken long enough after the last change that equal times mean nothing changed.
        bool unchangedSince(const Stamp& earlier) const;
    };
    // A step's table kept open between tests, with the file and the data set it was opened on.
    struct Probe {
        std::unique_ptr<TTable> table;
        QString path;
        quint64 loadNumber = 0, device = 0, inode = 0;
    };
    static Stamp stampOf(const QString& folder, int firmId);
    bool loadStillCurrent(int firmId, const QString& folder) const;
    bool tableHasRow(int index, quint64 device, quint64 inode);
    void saveTo(const QString& folder, int firmId) const;
    bool countsChanged() const;

    std::unique_ptr<TAsystentData_Tab> m_table;
    // The steps a list was last filled from, kept after a load replaced them until the list is
    // filled again, so its cells never point at freed steps.
    std::unique_ptr<TAsystentData_Tab> m_listed;
    bool m_tableListed = false;
    int m_firmId = 0;
    QString m_folder;
    quint64 m_loadNumber = 0;
    Stamp m_stamp;
    std::vector<Probe> m_probes;
    // The counts as read, so a reload writes only what was started since.
    QList<std::pair<int, double>> m_loadedCounts;
};
