#pragma once

#include <QString>

#include <memory>

class QTemporaryDir;

// Proportions of a generated company.
struct CompanySizes {
    int places = 300;
    int depth = 4;
    int works = 200;
    int profiles = 150;
    int profileWorks = 5;
    int workPlaces = 3;
    int hazards = 20;
    int actionEvery = 10;
    int actions = 2;
    int employees = 500;
    // Measurement register entries per profile, each with one employment record of four years
    // and two cards of four measurements.
    int registers = 1;
    // Off by default: hazards in all three global-risk groups with three consequence scores,
    // PN-N-18002 values (every other one against a limit value), links to that many catalogue
    // actions per hazard, and an inherited copy after every that many hazards.
    int mixedGroups = 0;
    int pnValues = 0;
    int actionLinks = 0;
    int inheritedEvery = 0;
};

struct GeneratedCompany {
    int firmId = 0;
    QString dataDir;
    long long places = 0;
    long long works = 0;
    long long profiles = 0;
    long long pairs = 0;
    int hazards = 0;
    int employees = 0;
    int registers = 0;
};

// Makes one company through the data sessions in folder's data_61 (the program folder when
// folder is empty); the bulk tables are written in one transaction each, as an import would.
// Throws Exception when a table cannot be opened.
GeneratedCompany generateCompany(const QString& folder, const CompanySizes& sizes);

// Adds perProfile measurement register entries to each profile of the company in the current
// store, for a company made before the generator wrote them; returns how many it added.
int addMeasurementRegister(int firmId, int perProfile);

// The program folder of the large generated company a benchmark runs on: the folder named by
// BENCH_DATA, made there unless it already holds the company, or a temporary one made for the run.
class BenchCompany {
public:
    BenchCompany();
    ~BenchCompany();

    const QString& folder() const { return m_folder; }
    int firmId() const { return 1; }

private:
    std::unique_ptr<QTemporaryDir> m_temporary;
    QString m_folder;
};
