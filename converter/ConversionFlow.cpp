// What happens when the user presses OK: the copy, the checks, the converters and the swap.
#include "converter/NewRaportStruktury.h"
#include "converter/NewTable.h"
#include "converter/StorePair.h"
#include "converter/Unit1.h"
#include "data/DBSession.h"
#include "data/DataSetSwap.h"
#include "data/Dor.h"
#include "data/FirmSession.h"
#include "data/Nds.h"
#include "data/PasswordVerifier.h"
#include "data/RiskStore.h"
#include "data/Zagr.h"
#include "platform/db/TableStaging.h"
#include "platform/system/Exception.h"
#include "platform/system/MessageSink.h"
#include "platform/system/Paths.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

const QString kDamaged = QStringLiteral("Bazy danych są uszkodzone, nie można wykonać konwersji.");
const QString kPartSuffix = QStringLiteral(".part");

const char* const kCopiedTexts[] = {"Nazwa", "Ulica", "Nr_domu", "Nr_lokalu", "Kod",        "City", "Tel",
                                    "Fax",   "Nip",   "Email",   "Www",       "Uzytkownik", "Imie", "Nazwisko"};

QString stamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss-zzz"));
}

void pause(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Deletes the lock files of the old engine; false when one stays.
bool deleteMatching(const QString& folder, const QString& pattern)
{
    QDir dir(folder);
    bool ok = true;
    for (const QString& name : dir.entryList({pattern}, QDir::Files | QDir::Hidden))
        ok = dir.remove(name) && ok;
    return ok;
}

// A kept folder whose files are the very files of the target was linked, not copied, by a
// run cut short before its swap: it is no backup, and edits of the data would change it.
bool linksToTarget(const QString& kept, const QString& target)
{
    for (const QFileInfo& file : QDir(kept).entryInfoList(QDir::Files | QDir::Hidden)) {
        std::error_code error;
        const std::filesystem::path own = QFile::encodeName(target + '/' + file.fileName()).constData();
        if (std::filesystem::equivalent(QFile::encodeName(file.filePath()).constData(), own, error))
            return true;
    }
    return false;
}

void removeLinkedKeptFolders(const QString& target)
{
    const QFileInfo info(target);
    const QDir parent = info.absoluteDir();
    static const QRegularExpression stamped(QStringLiteral("^_\\d{8}-\\d{6}-\\d{3}$"));
    for (const QString& name :
         parent.entryList({info.fileName() + QStringLiteral("_*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString kept = parent.filePath(name);
        if (stamped.match(name.mid(info.fileName().size())).hasMatch() && linksToTarget(kept, target))
            QDir(kept).removeRecursively();
    }
}

} // namespace

QString TKonwersja::WorkFolder()
{
    return RiskStore->ProgramDir + QStringLiteral("/tmp_") + QString::number(RiskStore->DataVersion);
}

void TKonwersja::RemoveLeftovers()
{
    QDir work(WorkFolder());
    for (const QString& name : work.entryList({QStringLiteral("*") + kPartSuffix}, QDir::Dirs | QDir::NoDotAndDotDot))
        QDir(work.filePath(name)).removeRecursively();
}

QString TKonwersja::FindOldFolder(QString& lastTried) const
{
    const QString program = RiskStore->ProgramDir;
    QStringList candidates;
    for (int version = RiskStore->DataVersion - 1; version >= 11; --version)
        candidates << QStringLiteral("data_%1").arg(version);
    candidates << QStringLiteral("data");
    for (const QString& name : candidates) {
        lastTried = program + '/' + name;
        const QString found = findFileIgnoringCase(program, name);
        if (!found.isEmpty() && QFileInfo(program + '/' + found).isDir())
            return program + '/' + found;
    }
    return QString();
}

void TKonwersja::Status(const QString& text)
{
    if (!m_view)
        return;
    m_view->SetStatus(text);
    m_view->Repaint();
}

void TKonwersja::Step()
{
    if (m_position < m_maximum)
        ++m_position;
    if (m_view)
        m_view->SetProgress(m_position, m_maximum);
}

void TKonwersja::SetBar(int position, int maximum)
{
    m_position = position;
    m_maximum = maximum;
    if (m_view)
        m_view->SetProgress(m_position, m_maximum);
}

bool TKonwersja::PrepareCopy(const QStringList& arguments)
{
    RemoveLeftovers();
    m_copyFolder = WorkFolder() + '/' + stamp() + kPartSuffix;
    const bool made = QDir().mkpath(m_copyFolder);
    if (arguments.isEmpty()) {
        QString lastTried;
        const QString old = FindOldFolder(lastTried);
        if (old.isEmpty()) {
            ReportError(QStringLiteral("Nie udało się wykonać konwersji ze względu na brak katalogu źródłowego."),
                        QStringLiteral("Błąd: Ścieżka ") + lastTried + QStringLiteral(" nie istnieje."));
            return false;
        }
        SourceDir = m_copyFolder;
        if (made && CopyWholeFolder(old, SourceDir))
            return true;
        ReportError(QStringLiteral("Nie udało się wykonać konwersji ze względu na brak plików."),
                    QStringLiteral("Błąd: Nie można odszukać plików."));
        return false;
    }
    TargetDir = arguments.join(' ');
    if (!QFileInfo(TargetDir).isDir()) {
        ReportError(QStringLiteral("Nie udało się wykonać konwersji ze względu na brak katalogu źródłowego."),
                    QStringLiteral("Błąd: Ścieżka ") + TargetDir + QStringLiteral(" nie istnieje."));
        return false;
    }
    SourceDir = m_copyFolder;
    if (made && MoveOldTables())
        return true;
    ReportError(QStringLiteral("Nie udało się wykonać konwersji ze względu na brak plików."),
                QStringLiteral("Błąd: Nie można odszukać plików."));
    return false;
}

bool TKonwersja::CheckOldData()
{
    for (const char* pattern : {"*.val", "*.lck"}) {
        if (!deleteMatching(SourceDir, QString::fromLatin1(pattern))) {
            ReportError(QStringLiteral("Nie udało się wykonać konwersji ze względu na brak praw dostępu do plików."),
                        QStringLiteral("Błąd: Nie można usunąć plików ") + QString::fromLatin1(pattern));
            return false;
        }
    }
    if (findFileIgnoringCase(SourceDir, QStringLiteral("Firma.DB")).isEmpty()) {
        CloseAction = 2;
        m_ended = true;
        return false;
    }
    StorePair pair(QStringLiteral("RiskScore0"), SourceDir);
    bool repair = true;
    if (!RiskStore->CheckPhysicalIntegrity(repair)) {
        showMessage(QStringLiteral("Pliki baz danych są fizycznie uszkodzone, nie można wykonać konwersji.\n"
                                   "Dokładniejsze informacje na temat błędów znajdują się w pliku raportF.txt"),
                    QStringLiteral("Błąd"), MsgButtons::Ok, MsgIcon::Error);
        CloseAction = 2;
        m_ended = true;
        return false;
    }
    return RunLogicalCheck();
}

bool TKonwersja::RunLogicalCheck()
{
    SetBar(0, 100);
    Status(QStringLiteral("Sprawdzenie integralności danych"));
    RiskStore->ProgressTotal = 0;
    QString failure;
    {
        TNewRaportStruktury worker(IntegrityCheck);
        while (!worker.Done.load()) {
            // A box the check shows from its thread waits for this one; deliver it, but
            // nothing else of the window's events.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
            const int total = RiskStore->ProgressTotal.load();
            if (total > 0 && CheckTotal == 0) {
                CheckTotal = total;
                m_maximum = CheckTotal * 1000;
            }
            Step();
            if (m_view)
                m_view->Repaint();
            pause(50);
        }
        failure = worker.Failure;
    }
    SetBar(m_maximum, m_maximum);
    pause(50);
    SetBar(0, m_maximum);
    if (failure.isEmpty())
        return true;
    Fail(failure);
    return false;
}

void TKonwersja::Fail(const QString& line)
{
    ReportError(kDamaged, line);
}

void TKonwersja::CopyCompany(TTable& from, TTable& to, QString& name)
{
    const auto text = [&from](const char* column) {
        TField* field = from.FindField(QString::fromLatin1(column));
        return field ? field->AsString() : QString();
    };
    name = text("Nazwa");
    to.Append();
    for (const char* column : kCopiedTexts)
        to.FieldByName(QString::fromLatin1(column))->SetAsString(text(column));
    try {
        to.FieldByName(QStringLiteral("Opis"))->SetAsString(text("Opis"));
    } catch (const std::exception&) {
        ReportError(QString(), QStringLiteral("Pole opis dla firmy: '") + name + QStringLiteral("' jest uszkodzone."));
        to.FieldByName(QStringLiteral("Opis"))->SetAsString(QStringLiteral("?"));
    }
    // An earlier edition kept the password itself.
    const QString password = text("Haslo");
    to.FieldByName(QStringLiteral("Haslo"))
        ->SetAsString(password.isEmpty() || PasswordVerifier::isVerifier(password) ? password
                                                                                   : PasswordVerifier::make(password));
    TField* branch = from.FindField(QStringLiteral("Branza"));
    to.FieldByName(QStringLiteral("Branza"))->SetAsInteger(branch ? branch->AsInteger() : 0);
    TField* level = from.FindField(QStringLiteral("Poziom"));
    to.FieldByName(QStringLiteral("Poziom"))->SetAsFloat(level ? level->AsFloat() : 0.0);
    TField* version = from.FindField(QStringLiteral("Wersja"));
    m_lowestVersion = std::min(m_lowestVersion, version ? version->AsInteger() : 0);
    to.FieldByName(QStringLiteral("Wersja"))->SetAsInteger(RiskStore->ProgramNumber);
    // Marked in the staged table, so the swap brings the mark with the converted data.
    to.FieldByName(QStringLiteral("Konwersja"))->SetAsInteger(1);
    to.Post();
}

void TKonwersja::ConvertCompany(int oldId, int newId, const QString& name)
{
    Status(QStringLiteral("Konwersja danych - Miejsca i obszary ") + name);
    MopKonwert(oldId, newId);
    Status(QStringLiteral("Konwersja danych - Prace i zadania w ") + name);
    PzpKonwert(oldId, newId);
    NeutralKonwert(oldId, newId);
    Status(QStringLiteral("Konwersja danych - Profile pracy w ") + name);
    ProfKonwert(oldId, newId);
    PzpProfKonwert(oldId, newId);
    Step();
    MopPzpProfKonwert(oldId, newId);
    Step();
    Status(QStringLiteral("Konwersja danych - Zagrożenia w ") + name);
    ZagrKonwert(oldId, newId);
    Step();
    if (!findFileIgnoringCase(SourceDir, CompanyTable(QStringLiteral("Pracownik"), oldId)).isEmpty()) {
        Status(QStringLiteral("Konwersja danych - Pracownicy w ") + name);
        PracownikKonwert(oldId, newId);
    }
    Status(QStringLiteral("Konwersja danych - Wykonanych ocen ryzyka w ") + name);
    OcenaKonwert(oldId, newId);
    Step();
    Status(QStringLiteral("Konwersja danych - Działania korygujące w ") + name);
    DzKorKonwert(oldId, newId);
    NeutralDzkorKonwert();
    Step();
    Status(QStringLiteral("Konwersja danych - Zadania w ") + name);
    ZadaniaKonwert(oldId, newId);
    Step();
    Status(QStringLiteral("Konwersja danych - Rejestr ocen w ") + name);
    RejestrKonwert(oldId, newId);
    Step();
    Status(QStringLiteral("Konwersja danych - Opisy profili w ") + name);
    ProfOpisKonwert(oldId, newId);
    AsystentKonwert(oldId, newId);
    Step();
}

void TKonwersja::ConvertCatalogues(TFirmSession& oldFirms)
{
    if (!findFileIgnoringCase(SourceDir, QStringLiteral("Dor_0.DB")).isEmpty()) {
        Status(QStringLiteral("Konwersja danych - konwersja DOR-ów"));
        ReadDorCatalogue(&oldFirms);
    }
    if (!findFileIgnoringCase(SourceDir, QStringLiteral("Zagr_0.DB")).isEmpty()) {
        Status(QStringLiteral("Konwersja danych - Zagrożeń wzorcowych"));
        ReadHazardCatalogue(&oldFirms);
        Zagr0Konwert();
    }
    if (!findFileIgnoringCase(SourceDir, QStringLiteral("Pzp_0.DB")).isEmpty()) {
        Status(QStringLiteral("Konwersja danych - Wzorcowe prace i zadania pracowników"));
        int none = 0;
        int alsoNone = 0;
        PzpKonwert(none, alsoNone);
    }
    Status(QStringLiteral("Konwersja danych - Opisy zagrożeń i karty charakterystyk"));
    ZagrOpisKonwert();
    KatZagrKonwert();
    SugestKonwert();
}

void TKonwersja::ConvertProper()
{
    ReadOnlyFolderGuard readOnly(SourceDir);
    DorList = std::make_unique<CatalogueList<TDor>>();
    HazardCatalogue = std::make_unique<CatalogueList<TZagr>>();
    for (auto* map : {&CatalogueHazardMap, &ProfileMap, &ProfileWorkMap, &PlaceMap, &WorkMap, &HazardMap, &EmployeeMap})
        *map = std::make_unique<TIdMap>();
    std::unique_ptr<TFirmSession> newFirms;
    {
        StorePair pair(QStringLiteral("RiskScore1"), StagingDir);
        newFirms = std::make_unique<TFirmSession>(false);
    }
    std::unique_ptr<TFirmSession> oldFirms;
    if (newFirms->Opened) {
        StorePair pair(QStringLiteral("RiskScore0"), SourceDir);
        oldFirms = std::make_unique<TFirmSession>(true);
    }
    if (!newFirms->Opened || !oldFirms->Opened)
        throw PlainError(QStringLiteral("Błąd: Brak dostępu do bazy Firma"));
    ConvertCatalogues(*oldFirms);
    TTable& from = *oldFirms->Table;
    TTable& to = *newFirms->Table;
    const int companies = from.RecordCount();
    if (companies > 0)
        SetBar(m_position, 7 * companies + 20);
    from.First();
    for (int i = 0; i < companies; ++i, from.Next()) {
        for (auto* map : {&ProfileMap, &ProfileWorkMap, &PlaceMap, &WorkMap, &HazardMap, &EmployeeMap})
            (*map)->clear();
        QString name;
        CopyCompany(from, to, name);
        Step();
        int oldId = from.FieldByName(QStringLiteral("Id_firm"))->AsInteger();
        int newId = to.FieldByName(QStringLiteral("Id_firm"))->AsInteger();
        ConvertCompany(oldId, newId, name);
    }
    TableWritten(to.TableName());
    // The limit values the converted hazards name go into the folder with them.
    StageLimitValues();
    SetBar(m_maximum, m_maximum);
}

bool TKonwersja::SwapIn()
{
    if (ArgCount > 0)
        CarryOtherFiles();
    // The previous set is kept only once the swap has put it aside: a copy made before could
    // share its files with the data still in use.
    removeLinkedKeptFolders(TargetDir);
    const QString kept = QFileInfo(TargetDir).isDir() ? TargetDir + '_' + stamp() : QString();
    QString reason;
    if (!m_staging->Sync(&reason)) {
        Fail(reason);
        return false;
    }
    // The rows the conversion dropped are on record before the converted data are in use.
    WriteErrorList();
    if (OnSwap)
        OnSwap(false);
    if (!m_swap->commit(&reason, kept)) {
        Fail(reason);
        return false;
    }
    if (OnSwap)
        OnSwap(true);
    m_staging.reset();
    SaveLimitsBeside();
    return true;
}

void TKonwersja::SaveLimitsBeside()
{
    // A list of another folder gets the limits added there; the converted folder's own list
    // came with the swap.
    if (!RiskStore->NdsList || RiskStore->NdsList->Count == 0 || LimitsLiveInTarget())
        return;
    const QString file = RiskStore->NdsList->FileName;
    // A program folder without data of its own has no list to add to; a folder made for it
    // would stand for data and keep the starter set out.
    if (!QFileInfo(QFileInfo(file).absolutePath()).isDir()) {
        ReportError(QString(),
                    QStringLiteral("Błąd: Nie zapisano wartości NDS w pliku ") + file
                        + QStringLiteral(", folder danych programu nie istnieje"));
        return;
    }
    try {
        RiskStore->NdsList->SaveToFile();
    } catch (...) {
        // The converted data are in place by now: the run is no failure for it.
        ReportError(QString(), currentExceptionText());
    }
}

bool TKonwersja::LimitsLiveInTarget() const
{
    return QDir::cleanPath(QFileInfo(RiskStore->NdsList->FileName).absolutePath())
        == QDir::cleanPath(QFileInfo(TargetDir).absoluteFilePath());
}

void TKonwersja::StageLimitValues()
{
    if (!RiskStore->NdsList || !LimitsLiveInTarget())
        return;
    TSetNds& limits = *RiskStore->NdsList;
    const auto restore = qScopeGuard([&limits, own = limits.FileName] { limits.FileName = own; });
    limits.FileName = joinPath(StagingDir, QStringLiteral("NDS.txt"));
    limits.SaveToFile();
}

void TKonwersja::Discard()
{
    m_staging.reset();
    m_swap.reset();
    if (!m_copyFolder.isEmpty())
        QDir(m_copyFolder).removeRecursively();
    // The limits the run added go with it: the file keeps what it had.
    if (RiskStore->NdsList)
        RiskStore->NdsList->LoadFromFile();
}

QString TKonwersja::FinalText(int lowestVersion)
{
    if (lowestVersion < 1900)
        return QStringLiteral("Skonwertowane dane przygotowano we wcześniejszej wersji programu,\n"
                              "która nie zawierała nowych opisów zagrożeń, kart charakterystyk, nowych działań "
                              "ograniczających ryzyko oraz ich kategorii.\n"
                              "Aby uzupełnić te dane należy zaimportować przykładowe przedsiębiorstwo.\n"
                              "W tym celu należy wybrać z menu 'Przedsiębiorstwo\\Import przedsiębiorstwa'.");
    return QStringLiteral("Skonwertowane dane przygotowano we wcześniejszej wersji programu,\n"
                          "która nie zawierała przykładowych przedsiębiorstw, nowych opisów zagrożeń i kart "
                          "charakterystyk.\n"
                          "Aby je zaimportować należy wybrać z menu 'Przedsiębiorstwo\\Import przedsiębiorstwa'.");
}

bool TKonwersja::OKClick(const QStringList& arguments)
{
    if (m_view)
        m_view->ShowStatusStrip();
    ArgCount = int(arguments.size());
    bool swapped = false;
    // Every way out of the run ends it with its error list written, an unforeseen failure too.
    try {
        swapped = ConvertAndSwap(arguments);
    } catch (...) {
        Fail(currentExceptionText());
    }
    if (!swapped)
        Discard();
    try {
        WriteErrorList();
    } catch (...) {
        showMessage(currentExceptionText(), QStringLiteral("Błąd"), MsgButtons::Ok, MsgIcon::Error);
    }
    if (swapped) {
        QDir().rename(m_copyFolder, m_copyFolder.chopped(kPartSuffix.size()));
        showMessage(FinalText(m_lowestVersion), QStringLiteral("Informacja..."), MsgButtons::Ok, MsgIcon::Information);
        pause(100);
    }
    Finish();
    return swapped;
}

bool TKonwersja::ConvertAndSwap(const QStringList& arguments)
{
    if (!PrepareCopy(arguments) || !CheckOldData())
        return false;
    m_swap = std::make_unique<DataSetSwap>(TargetDir);
    QString reason;
    if (!m_swap->ready(&reason)) {
        Fail(reason);
        return false;
    }
    StagingDir = m_swap->stagingFolder();
    m_staging = std::make_unique<TableStagingFolder>(StagingDir);
    Status(QStringLiteral("Konwersja danych"));
    m_lowestVersion = 9999;
    ConvertProper();
    return !m_ended && SwapIn();
}

void TKonwersja::Finish()
{
    CloseAction = 2;
    m_ended = true;
    if (m_view)
        m_view->Close();
}
