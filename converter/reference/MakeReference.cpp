// Writes the reference folder shipped beside the programs (data_61_org): the template hazards,
// the hazard description documents and their links that a conversion brings into old data.
// Usage: make_reference <folder>
#include "data/RiskStore.h"
#include "data/ZagrOpisSession.h"
#include "data/ZagrOpisZagrSession.h"
#include "data/ZagrSession.h"
#include "data/Zagr.h"
#include "platform/word/RtfWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>

#include <cstdio>

namespace {

// One document to write together with its link. The strings are UTF-8, and file is a path relative
// to the reference folder, with forward slashes.
struct Document {
    // Must equal an entry of kHazards to the letter: it is the key into hazardIds, and a name not
    // found there would link the document to id 0.
    const char* hazard;
    int kind;
    const char* title;
    const char* file;
    const char* text;
};

const Document kDocuments[] = {
    {"Hałas", 1, "Hałas - opis zagrożenia", "Opisy/Halas.rtf",
     "Hałas to każdy niepożądany dźwięk, który może być uciążliwy lub szkodliwy dla zdrowia. "
     "Długotrwałe narażenie prowadzi do trwałego ubytku słuchu."},
    {"Drgania mechaniczne", 1, "Drgania mechaniczne - opis zagrożenia", "Opisy/Drgania.rtf",
     "Drgania przenoszone przez kończyny górne lub całe ciało, powodujące zmiany w układzie kostnym, "
     "nerwowym i naczyniowym."},
    {"Porażenie prądem elektrycznym", 1, "Porażenie prądem - opis zagrożenia", "Opisy/Porazenie.rtf",
     "Przepływ prądu przez ciało człowieka przy dotyku części czynnych lub części, które znalazły się pod napięciem."},
    {"Upadek z wysokości", 1, "Upadek z wysokości - opis zagrożenia", "Opisy/Upadek.rtf",
     "Upadek z poziomu wyższego na niższy podczas prac na wysokości, z drabin, rusztowań i podestów."},
    {"Substancje chemiczne - Aceton", 2, "Aceton - karta charakterystyki", "Karty/Aceton.rtf",
     "Ciecz i pary wysoce łatwopalne. Działa drażniąco na oczy. Może wywoływać uczucie senności lub zawroty głowy."},
    {"Substancje chemiczne - Wodorotlenek sodu", 2, "Wodorotlenek sodu - karta charakterystyki", "Karty/Wodorotlenek_sodu.rtf",
     "Powoduje poważne oparzenia skóry oraz uszkodzenia oczu. Może powodować korozję metali."},
};

// Holds each hazard that kDocuments names. The others, such as "Niedostateczne oświetlenie", are
// written as hazards without a document link.
const char* const kHazards[] = {"Hałas", "Drgania mechaniczne", "Porażenie prądem elektrycznym", "Upadek z wysokości",
                                "Upadek na tym samym poziomie", "Uderzenie o nieruchome przedmioty",
                                "Przeciążenie układu mięśniowo-szkieletowego", "Niedostateczne oświetlenie",
                                "Substancje chemiczne - Aceton", "Substancje chemiczne - Wodorotlenek sodu"};

bool writeDocument(const QString& folder, const Document& document)
{
    QTextDocument text;
    text.setPlainText(QString::fromUtf8(document.title) + "\n\n" + QString::fromUtf8(document.text));
    const QString path = folder + "/" + QString::fromUtf8(document.file);
    // Opening a file for writing does not create its directories, so "Opisy" or "Karty" has to be
    // made first.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(writeRtf(text)) > 0;
}

int writeReference(const QString& folder)
{
    // Starts from an empty folder: whatever it held before is deleted, so repeated runs do not
    // pile up rows or leave old documents behind.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QTemporaryDir program;
    TRiskStore store(program.path());
    // The store gets a temporary program folder, while CurrentDir directs the tables to the
    // output. Both must be set up before the first session, and the store is declared ahead of the
    // sessions so that it outlives them.
    store.CurrentDir = folder;
    QHash<QString, int> hazardIds;
    {
        TZagrSession hazards(0, -1, false);
        if (!hazards.Opened)
            return 1;
        for (const char* name : kHazards) {
            TZagr zagr;
            zagr.Nazwa = QString::fromUtf8(name);
            zagr.Id_gzagr = zagr.Id_pzp = zagr.Id_mop = -1;
            zagr.DaneRS = new TRiskScore();
            zagr.DanePN = new TPolskaNorma();
            hazards.AddZagrPlain(zagr);
            // Read after AddZagrPlain, which has to have put the new row's id into the record; the
            // document links below depend on these ids.
            hazardIds.insert(zagr.Nazwa, zagr.Id_zagr);
        }
    }
    TZagrOpisSession documents(false);
    TZagrOpisZagrSession links(false);
    if (!documents.Opened || !links.Opened)
        return 1;
    for (const Document& document : kDocuments) {
        if (!writeDocument(folder, document))
            return 1;
        TZagrOpis record;
        record.Kind = document.kind;
        record.Nazwa = QString::fromUtf8(document.title);
        // The table keeps the path with backslashes, although the file was written with forward
        // slashes: "Opisy/Halas.rtf" is stored as "Opisy\Halas.rtf".
        record.FileName = QString::fromUtf8(document.file).replace('/', '\\');
        // Has to come before the link is built, because the record receives its Id_ZagrOpis in
        // this call.
        documents.WriteData(&record);
        TZagrOpisZagr link;
        link.Id_ZagrOpis = record.Id_ZagrOpis;
        link.Id_Zagr = hazardIds.value(QString::fromUtf8(document.hazard));
        links.WriteData(&link);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // Exit codes tell the cases apart: 2 for a wrong number of arguments, 1 when a table does not
    // open or a document cannot be written, 0 otherwise.
    if (argc != 2) {
        std::fprintf(stderr, "użycie: make_reference <folder>\n");
        return 2;
    }
    const int result = writeReference(QString::fromLocal8Bit(argv[1]));
    if (result != 0)
        std::fprintf(stderr, "make_reference: nie można zapisać folderu %s\n", argv[1]);
    return result;
}
