// Generates one company through the data sessions into a program folder (BENCH_DATA unless
// --folder names one, the program folder when neither does) and prints how long
// it took; the bulk tables are written in one transaction each, as an import would. The later
// benchmarks and the integrity checks run on what it makes.
//
//   make_company [--folder=DIR] [--places=300] [--depth=4] [--works=200] [--profiles=150]
//                [--profile-works=5] [--work-places=3] [--hazards=20] [--action-every=10]
//                [--actions=2] [--employees=500] [--registers=1] [--mixed-groups=0] [--pn-values=0]
//                [--action-links=0] [--inherited-every=0]

#include "platform/system/Exception.h"
#include "tests/support/make_company/CompanyGenerator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>
#include <map>

namespace {

// Adds the target folder to the generator's sizes. BENCH_DATA is read when the object is
// constructed, so a later --folder replaces it; if neither is given the folder stays empty.
struct Sizes : CompanySizes {
    QString folder = qEnvironmentVariable("BENCH_DATA");
};

// Reads options of the form --name=value into sizes. Returns false for an unknown name, a missing
// equals sign, or a value that is not a whole number of at least 0. Options read before the bad
// one stay applied, so sizes is of use only after true. A repeated option keeps its last value.
bool parse(const QStringList& arguments, Sizes& sizes)
{
    // The pointers lead into the caller's object, so storing a number through the map sets the
    // matching field directly.
    const std::map<QString, int*> numbers = {{"places", &sizes.places},
                                             {"depth", &sizes.depth},
                                             {"works", &sizes.works},
                                             {"profiles", &sizes.profiles},
                                             {"profile-works", &sizes.profileWorks},
                                             {"work-places", &sizes.workPlaces},
                                             {"hazards", &sizes.hazards},
                                             {"action-every", &sizes.actionEvery},
                                             {"actions", &sizes.actions},
                                             {"employees", &sizes.employees},
                                             {"registers", &sizes.registers},
                                             {"mixed-groups", &sizes.mixedGroups},
                                             {"pn-values", &sizes.pnValues},
                                             {"action-links", &sizes.actionLinks},
                                             {"inherited-every", &sizes.inheritedEvery}};
    for (const QString& argument : arguments.mid(1)) {
        const int equals = argument.indexOf('=');
        if (!argument.startsWith("--") || equals < 0)
            return false;
        // For "--places=500" the equals sign is at index 8, so six characters from index 2 give
        // "places" and the rest gives "500". Only the first equals sign splits, so a folder path
        // may contain others.
        const QString name = argument.mid(2, equals - 2);
        const QString value = argument.mid(equals + 1);
        // Handled before the number conversion, which would refuse a path.
        if (name == "folder") {
            sizes.folder = value;
            continue;
        }
        const auto found = numbers.find(name);
        bool ok = false;
        const int number = value.toInt(&ok);
        if (found == numbers.end() || !ok || number < 0)
            return false;
        *found->second = number;
    }
    // Places and works are divisors in addProfiles, and the search for the branching needs a depth
    // of at least 1. No profiles is allowed: employees then get profile id 0 and no hazards are
    // made.
    return sizes.depth >= 1 && sizes.places >= 1 && sizes.works >= 1 && sizes.profiles >= 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Sizes sizes;
    if (!parse(app.arguments(), sizes)) {
        std::fprintf(stderr,
                     "użycie: make_company [--folder=DIR] [--places=N] [--depth=N] "
                     "[--works=N] [--profiles=N] [--profile-works=N] [--work-places=N] "
                     "[--hazards=N] [--action-every=N] [--actions=N] [--employees=N] [--registers=N] "
                     "[--mixed-groups=0|1] [--pn-values=0|1] [--action-links=N] [--inherited-every=N]\n");
        // Exit code 2 means wrong arguments, 1 means the generator threw an Exception, and 0 means
        // success.
        return 2;
    }
    try {
        QElapsedTimer timer;
        timer.start();
        // The same object serves twice: its folder is passed separately, and the sizes go in
        // through a reference to the base class.
        const GeneratedCompany made = generateCompany(sizes.folder, sizes);
        std::printf("make_company: company %d in %s: %lld places, %lld works, %lld profiles, "
                    "%lld work-and-place pairs, %d hazards, %d employees, %d register entries: %.2f s\n",
                    made.firmId, qPrintable(made.dataDir), made.places, made.works, made.profiles, made.pairs,
                    made.hazards, made.employees, made.registers, timer.elapsed() / 1000.0);
    } catch (const Exception& e) {
        std::fprintf(stderr, "make_company: %s\n", qPrintable(e.Message()));
        return 1;
    }
    return 0;
}
