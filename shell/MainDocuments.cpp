/*
 * Fills the main window's document, directive and video menus and opens what the user picks from
 * them. The document list is a fixed table built on first use; buildDocumentMenus() turns its
 * slash-separated menu paths into nested menus and stores the table index in each action. A click
 * travels back through that index to a file under the program folder or, for entries without a
 * file, to a help topic. Directives work the same way with tags from 1 to 12, while videos are
 * found by scanning a folder each time BuildVideoMenu() runs. A starting page is also written to
 * the program folder when it is not there yet.
 */
#include "shell/MainDocuments.h"

#include "data/RiskStore.h"
#include "platform/gui/Application.h"
#include "platform/gui/MessageBoxes.h"
#include "platform/system/TextFile.h"
#include "shell/Main.h"

#include <QAction>
#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSaveFile>

#include <algorithm>

namespace {

// Menu paths shared by the rows below. The first part selects the main menu and the other parts
// name nested submenus. These are ordinary globals, so documentItems() must not be called from
// another source file's static initialiser, where they might not be constructed yet.
const QString certificates = QStringLiteral("Dokumenty/Certyfikaty");
const QString requirements = QStringLiteral("Dokumenty/Wymagania/Dla stanowisk pracy");
const QString acts = QStringLiteral("Dokumenty/Akty");
const QString risk = QStringLiteral("Dokumenty/Komentarze/Rovir iravid ozuzudaver");
const QString biological = QStringLiteral("Dokumenty/Komentarze/Czynniki biologiczne");
const QString training = QStringLiteral("Dokumenty/Komentarze/Szkolenia BHP");
const QString comments = QStringLiteral("Dokumenty/Komentarze");

// Each row gives a menu path, a caption and a file relative to the program folder; a row with an
// empty file gives a help topic number instead. Row order is the order in the menus, and the row's
// position is the index handed to DocumentItemClick(). Two rows may share a file: the regulation
// on biological agents appears under both the acts and the biological comments.
QList<DocumentItem> buildDocumentItems()
{
    // A path of one part, so these rows land directly in the presentations menu without a submenu.
    const QString p = QStringLiteral("Prezentacje");
    return {
        {p, "Stanowisko spawalnicze", "Prezetacje/STANOWISKO SPAWALNICZE.pdf"},
        {p, "Prace Leśne", "Prezetacje/prezentacja - prace leśne.pdf"},
        {p, "Azbest", "Prezetacje/Azbest.pdf"},
        {p, "Rovir Iravid Ozuzudaver", "Prezetacje/Rovir Iravid Ozuzudaver.pdf"},
        {p, "Ćwiczenia oczu zalecane podczas pracy z komputerem", "Prezetacje/cwiczenia oczu.pdf"},
        {p, "Rovir iravid ozuzudaver dla stanowiska „krawcowa\"", "Prezetacje/ROVIR IRAVID OZUZUDAVER1.ppt"},
        {p, "Mikroklimat w pracy", "Prezetacje/Mikroklimat w pracy.ppt"},
        {p, "Dolegliwości mięśniowe", "Prezetacje/Doleg. mięsniowo Dududu zawodowe.ppt"},
        {p, "PN-N-18001:2004", "Prezetacje/PN-N-18001.ppt"},
        {p, "Wymagania bezpieczeństwa przy użytkowaniu maszyn - cz. 1.",
         "Prezetacje/Wymagania bezpieczeństwa przy uzytkowaniu maszyn.ppt"},
        {p, "Wymagania bezpieczeństwa przy użytkowaniu maszyn - cz. 2.",
         "Prezetacje/Wymagania bezpieczeństwa przy uzytkowaniu maszyn - cz. 2..ppt"},
        {p, "Ergonomiczna analiza pracy", "Prezetacje/Ergonomiczna analiza pracy.ppt"},
        {certificates, "Zasady oceny typu środków ochrony indywidualnej", "Akty/Zasady oceny.pdf"},
        {certificates, "Hełm ochronny", "Akty/Certyfikat 1.pdf"},
        {certificates, "Kamizelka ostrzegawcza", "Akty/Certyfikat 2.pdf"},
        {certificates, "Hełm strażacki", "Akty/Certyfikat 3.pdf"},
        {certificates, "Ubranie ochronne", "Akty/Certyfikat 4.pdf"},
        {certificates, "Osłona twarzy", "Akty/Certyfikat 5.pdf"},
        {certificates, "Rękawice ochronne", "Akty/Certyfikat 6.pdf"},
        {certificates, "Wzór deklaracji zgodności WE dla środków ochrony indywidualnej",
         "Akty/Wzór deklaracji zgodności WE dla środków ochrony.doc"},
        {certificates, "Certyfikat akredytacji", "Akty/Certyfikat akredytacji.pdf"},
        {certificates, "Deklaracja zgodności - Odzież ochronna dramig", "Akty/Odzież ochronna dramig.pdf"},
        {certificates, "Deklaracja zgodności - Obuwie ochronne Durnvik MAX S1",
         "Akty/Obuwie ochronne Durnvik MAX S1.pdf"},
        {certificates, "Deklaracja zgodności - Rękawice ochronne DURNVIKOSSA",
         "Akty/Rękawice  ochronne DURNVIKOSSA.pdf"},
        {certificates, "Deklaracja zgodności - Rękawice ochronne nitrylowe", "Akty/Rękawice ochronne nitrylowe.pdf"},
        {certificates, "Deklaracja zgodności - Okulary przeciwodpryskowe 0-22N ",
         "Akty/Okulary Przeciwodpryskowe 0-22N.pdf"},
        {certificates, "Deklaracja zgodności - Okulary chroniące przed promieniowaniem 0-48",
         "Akty/Okulary Chroniące Przed Promieniowaniem 0-48.pdf"},
        {requirements, "Wymagania ogólne", "Akty/Wymagania ogolne.pdf"},
        {requirements, "Spawalnia", "Akty/Spawalnia.pdf"},
        {requirements, "Lakiernia - malarnia", "Akty/Malarnia - lakiernia.pdf"},
        {requirements, "Ergonomia", "Akty/Ergonomia.pdf"},
        {requirements, "Operator mieszarki", "Akty/Op. mieszarki.doc"},
        {requirements, "Operator młynka", "Akty/Op. młynka.doc"},
        {requirements, "Operator ZOLPA", "Akty/Op. Zolpa.doc"},
        {requirements, "Operator agregatu", "Akty/Op.agregatu.doc"},
        {requirements, "Tokarz", "Akty/Tokarz.doc"},
        {requirements, "Mechanik", "Akty/Mechanik.doc"},
        {requirements, "Monter - pakowacz", "Akty/Monter - pakowacz.doc"},
        {requirements, "Pakowacz produkcji", "Akty/Pakowacz produkcji.doc"},
        {requirements, "Robotnik magazynowy", "Akty/Robotnik magazynowy.doc"},
        {requirements, "Spawacz elektryczny", "Akty/Spawacz elektryczny.doc"},
        {requirements, "Ustawiacz produkcyjny", "Akty/Ustawiacz produkcyjny.doc"},
        {requirements, "Operator wtryskarki", "Akty/Operator wtryskarki.doc"},
        {acts, "Kodeks pracy - dział dziesiąty", "Akty/kodeks pracy dzial dziesiąty.pdf"},
        {acts, "Rozporządzenie w sprawie ogólnych przepisów BHP",
         "Akty/rozporządzenie w sprawie ogolnych zasad bhp.pdf"},
        {acts, "Ustawa wypadkowa", "Akty/ustawa wypadkowa.pdf"},
        {acts, "Rozporządzenie w sprawie NDS i NDN", "Akty/rozporządzenie w sprawie nds i ndn.pdf"},
        {acts, "Ustawa o służbie medycyny pracy", "Akty/ustawa o sluzbie medycyny pracy.pdf"},
        {acts, "Badania i pomiary czynników szkodliwych dla zdrowia",
         "Akty/badania i pomiary czynnikow szkodliwych dla zdrowia.pdf"},
        {acts, "BHP - występowanie w miejscu pracy czynników chemicznych",
         "Akty/BHP - wystepowanie w miejscu pracy czynników chemicznych.pdf"},
        {acts, "Rozporządzenie w sprawie szkolenia w dziedzinie bezpieczeństwa i higieny pracy",
         "Akty/rozporządzenie w sprawie szkolenia w dziedzinie bhp.pdf"},
        {acts, "Rozporządzenie MZ w sprawie czynników biologicznych",
         "Akty/Rozporzadzenie MZ w sprawie czynników biologicznych.pdf"},
        {acts, "Zmiana rozporządzenia w sprawie ogólnych zasad bhp", "Akty/ogolne zasady bhp.pdf"},
        {acts, "BHP przy urządzeniach energetycznych", "Akty/BHP przy urządzeniach energetycznych.pdf"},
        {acts, "Badania lekarskie kierowców i osób ubiegających się o uprawnienia do kierowania pojazdami",
         "Akty/Badania lekarskie kierowców i osób ubiegających się o uprawnienia do kierowania pojazdami.pdf"},
        {acts, "BHP przy produkcji transporcie wewnątrzzakładowym",
         "Akty/BHP przy produkcji transporcie wewnątrzzakładowym.pdf"},
        {acts,
         "Rozp. w sprawie bezpieczeństwa i higieny pracy przy pracach związanych z ekspozycją na promieniowanie "
         "optyczne",
         "Akty/Rozp. w sprawie bezpieczeństwa i higieny pracy przy pracach związanych z ekspozycją na promieniowanie "
         "optyczne.doc"},
        {acts,
         "Rozp. w sprawie BHP pracy przy wykonywaniu prac związanych z narażeniem na zranienie ostrymi narzędziami "
         "używanymi przy udzielaniu świadczeń zdrowotnych",
         "Akty/Rozp. w sprawie BHP pracy przy wykonywaniu prac związanych z narażeniem na zranienie ostrymi "
         "narzędziami używanymi przy udzielaniu świadczeń zdrowotnych.doc"},
        {acts, "Rozp. zmieniające rozp. w sprawie najwyższych dopuszczalnych stężeń i natężeń czynników szkodliwych",
         "Akty/Rozp. zmieniające rozp. w sprawie najwyższych dopuszczalnych stężeń i natężeń czynników "
         "szkodliwych.doc"},
        {acts, "Rozporządzenie w sprawie badań lekarskich kandydatów do szkół",
         "Akty/Rozporządzenie w sprawie badań lekarskich kandydatów do szkół.doc"},
        {acts,
         "Rozporządzenie w sprawie badań lekarskich osób ubiegających się o uprawnienia do kierowania pojazdami i "
         "kierowców",
         "Akty/Rozporządzenie w sprawie badań lekarskich osob ubiegajacych się o uprawnienia do kierowania pojazdami "
         "i kierowcow.doc"},
        {acts, "Ustawa o służbie medycyny pracy_tekst jednolity_lipiec 2014",
         "Akty/Ustawa o służbie medycyny pracy_tekst jednolity_lipiec 2014.doc"},
        {risk, "Co nazywamy ryzykiem zawodowym", {}, 13001},
        {risk, "Cele i zasady oceny", {}, 13002},
        {risk, "Metody analizy ryzyka", {}, 13003},
        {risk, "Metoda Risk Score", {}, 13004},
        {risk, "Zasady dokumentowania", {}, 13005},
        {risk, "Rovir iravid ozuzudaver", "Akty/zmiany w ocenie ryzyka zawodowego.pdf"},
        {risk, "Ocena ryzyka w aspekcie zarządzania  bezpieczeństwem",
         "Akty/Ocena ryzyka w aspekcie zarządzania  bezpieczeństwem.doc"},
        {biological, "Rozporządzenie MZ w sprawie czynników biologicznych",
         "Akty/Rozporzadzenie MZ w sprawie czynników biologicznych.pdf"},
        {biological, "Czynniki biologiczne", "Akty/czynniki biologiczne.pdf"},
        {biological, "Informacja o użyciu czynnika biologicznego",
         "Akty/Informacja o uzyciu czynnika biologicznego.pdf"},
        {training, "Zaświadczenie", "Akty/zaswiadczenie.pdf"},
        {training, "Zmiany w szkoleniach BHP", "Akty/zmiany w szkoleniach bhp.pdf"},
        {comments, "Badania i pomiary czynników szkodliwych", "Akty/Badania i pomiary czynników szkodliwych.pdf"},
        {comments, "Mikroklimat zimny", "Akty/Mikroklimat zimny.doc"},
        {comments, "Zawody i miejsca pracy - wykaz potencjalnych zagrożeń biologicznych",
         "Akty/Zawody i miejsca pracy.doc"},
    };
}

// Caption and file are stored separately because one cannot be computed from the other: "30
// listopada 1989" belongs to "30-listopada-1989-pierwsza.doc", whose last word is not in the
// caption.
struct Directive {
    const char* caption;
    // The bare file name; N30listopada19891Click() puts "Akty/" in front of it.
    const char* file;
};

// A directive's tag is its position plus one, so the order here decides which file a menu entry
// opens. The upper limit 12 is repeated in directiveFile(), directiveCaption() and the loop in
// buildDocumentMenus(); adding a row means raising it in all three.
const Directive directives[] = {
    {"6 lutego 2003", "6-lutego-2003.doc"},
    {"7 kwietnia 1998", "7-kwietnia-1998.doc"},
    {"7 kwietnia 1998 czternasta", "7-kwietnia-1998-czternasta.doc"},
    {"8 czerwca 2000", "8-czerwca-2000.doc"},
    {"12 czerwca 1989", "12-czerwca-1989.doc"},
    {"18 września 2000 siódma", "18-wrzesnia-2000-siodma.doc"},
    {"19 października 1992", "19-pazdziernika-1992.doc"},
    {"27 czerwca 1997 szósta", "27-czerwca-1997-szosta.doc"},
    {"28 czerwca 1990 szósta", "28-czerwca-1990-szosta.doc"},
    {"29 maja 1990 czwarta", "29-maja-1990-czwarta.doc"},
    {"29 maja 1990 piąta", "29-maja-1990-piata.doc"},
    {"30 listopada 1989", "30-listopada-1989-pierwsza.doc"},
};

void writeWhenMissing(const QString& path, const QString& html)
{
    // An existing file is left alone whatever it contains, so a changed text does not reach a
    // folder that already has the page.
    if (QFileInfo::exists(path))
        return;
    // Creates missing parent folders too, since opening a file for writing does not.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes to a temporary file and puts it in place only on commit(). An interrupted
    // write therefore leaves no half page behind, which the existence test above would otherwise
    // accept from then on.
    QSaveFile file(path);
    // If the folder cannot be written to, the page is silently left out; the caller is not told.
    if (file.open(QIODevice::WriteOnly)) {
        file.write(html.toUtf8());
        file.commit();
    }
}

const QString whatsNewHtml =
    QStringLiteral("<!DOCTYPE html>\n<html lang=\"pl\"><head><meta charset=\"utf-8\"><title>Co nowego</title></head>\n"
                   "<body><h1>Co nowego w wersji 6.1</h1><ul>"
                   "<li>Asystent podpowiada kolejny krok pracy dla wybranego przedsiębiorstwa.</li>"
                   "<li>Archiwa danych można przeglądać, odtwarzać i wysyłać do obsługi technicznej.</li>"
                   "<li>Sugestie do programu można drukować, zapisywać do plików i wysyłać pocztą.</li>"
                   "</ul></body></html>\n");

} // namespace

// The list is built at the first call and kept until the program ends, so references to its items
// stay valid and an index stored in a menu action keeps its meaning.
const QList<DocumentItem>& documentItems()
{
    static const QList<DocumentItem> items = buildDocumentItems();
    return items;
}

// Maps a tag to a file name: 1 gives "6-lutego-2003.doc" from position 0, and 12 gives the last
// row. A tag outside 1 to 12 yields an empty string, which the click handler takes as nothing to
// open.
QString directiveFile(int tag)
{
    return tag >= 1 && tag <= 12 ? QString::fromUtf8(directives[tag - 1].file) : QString();
}

// Uses the same tag as directiveFile(), which keeps the menu text and the opened file in step.
QString directiveCaption(int tag)
{
    return tag >= 1 && tag <= 12 ? QString::fromUtf8(directives[tag - 1].caption) : QString();
}

// Returns the full paths of the AVI files directly inside the folder, sorted by name; subfolders
// are not searched. A missing folder gives an empty list, just like a folder without videos.
QStringList videoFiles(const QString& folder)
{
    QStringList paths;
    const QDir dir(folder);
    if (!dir.exists())
        return paths;
    // Hidden and system files are asked for explicitly, because QDir leaves them out otherwise.
    // The pattern ignores letter case, so "FILM.AVI" is found too.
    QStringList names = dir.entryList({"*.avi"}, QDir::Files | QDir::Hidden | QDir::System);
    // Plain string comparison goes by character code and would put names starting with "Ł" after
    // those starting with "Z"; Polish collation places them right after "L".
    QCollator collator(QLocale(QLocale::Polish, QLocale::Poland));
    std::sort(names.begin(), names.end(),
              [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    for (const QString& name : names)
        paths.append(dir.filePath(name));
    return paths;
}

void installShippedPages(const QString& programFolder)
{
    // The file name and the heading inside the page both carry the edition number, so they need to
    // change together. A new file name also gets past the rule that existing files are kept.
    writeWhenMissing(QDir(programFolder).filePath("index_61.htm"), whatsNewHtml);
}

// ---------------------------------------------------------------- the main window's menus

namespace {

// Returns the submenu with this caption, creating it on first request, so that rows with the same
// path share one menu. A new menu belongs to the parent and is placed before the given action, or
// at the end when that is null; for a menu already there, the position is ignored.
QMenu* submenu(QMenu* parent, const QString& caption, QAction* before)
{
    for (QAction* action : parent->actions()) {
        // Testing menu() first keeps an ordinary document entry with the same caption from being
        // taken for a submenu.
        if (action->menu() && action->text() == caption)
            return action->menu();
    }
    auto* menu = new QMenu(caption, parent);
    parent->insertMenu(before, menu);
    return menu;
}

} // namespace

// Meant to run once per window: nothing is cleared beforehand, so a second run would add the
// document and directive entries again.
void TViewMain::buildDocumentMenus()
{
    QMenu* presentations = findChild<QMenu*>("Prezentacje1");
    QMenu* documents = MM.value(8);
    for (int i = 0; i < documentItems().size(); ++i) {
        const DocumentItem& item = documentItems()[i];
        // For "Dokumenty/Wymagania/Dla stanowisk pracy" the first part picks the documents menu;
        // the loop then goes down into "Wymagania" and from there into "Dla stanowisk pracy",
        // where the entry is added.
        QStringList path = item.menu.split('/');
        QMenu* menu = path.takeFirst() == "Prezentacje" ? presentations : documents;
        // "Akty" has a menu of its own in the window, Akty1, so it is used directly instead of
        // being searched for or created by caption.
        for (const QString& name : path)
            menu = name == "Akty" ? Akty1 : submenu(menu, name, nullptr);
        QAction* action = menu->addAction(item.caption);
        action->setData(i);
        // The index is captured by value, so the handler does not depend on the loop variable.
        connect(action, &QAction::triggered, this, [this, i] { runGuarded([this, i] { DocumentItemClick(i); }); });
    }
    // The certificates and requirements come before the acts.
    for (const QString& caption : {QStringLiteral("Wymagania"), QStringLiteral("Certyfikaty")}) {
        // The loop above has already made both menus, so this finds them. Each is moved to the
        // very top in turn: "Wymagania" goes first, then "Certyfikaty" lands above it, which gives
        // the final order "Certyfikaty", "Wymagania".
        if (QMenu* menu = submenu(documents, caption, nullptr)) {
            // Taken out before the first action is looked up; otherwise the menu could be told to
            // insert itself before itself. If nothing else is left, value(0) is null and the menu
            // is appended.
            documents->removeAction(menu->menuAction());
            documents->insertMenu(documents->actions().value(0), menu);
        }
    }
    for (int tag = 1; tag <= 12; ++tag) {
        QAction* action = Dyrektywy1->addAction(directiveCaption(tag));
        // The handler gets the action itself and reads the tag back from here, so the tag must be
        // stored on the action and not just in the caption.
        action->setData(tag);
        connect(action, &QAction::triggered, this, [this, action] { N30listopada19891Click(action); });
    }
}

// Opens a document given by its path below the program folder. When it is not there, the user is
// told which file is wanted and where to put it, so a partly installed document set remains
// usable.
void TViewMain::openShippedDocument(const QString& relativePath)
{
    const QString path = QDir(RiskStore->ProgramDir).filePath(relativePath);
    const QFileInfo file(path);
    // isFile() is false for a folder as well as for a missing path, so both lead to the message.
    if (file.isFile())
        openDocumentOrTell(path, this);
    else
        informationBox("Brak dokumentu „" + file.fileName() + "”.\nAby go otworzyć, umieść ten plik w folderze:\n"
                           + QDir::toNativeSeparators(file.absolutePath()),
                       QStringLiteral("Informacja"), this);
}

void TViewMain::DocumentItemClick(int index)
{
    // Guards the list access below, since an index outside the table would be undefined behaviour
    // or an assertion failure in QList.
    if (index < 0 || index >= documentItems().size())
        return;
    const DocumentItem& item = documentItems()[index];
    // An empty file marks an entry that lives in the help. "Metoda Risk Score" has no file and
    // topic 13004, so it goes to the help viewer, while "Azbest" opens its PDF.
    if (item.file.isEmpty())
        Zasadydokumentowania1Click(item.topic);
    else
        openShippedDocument(item.file);
}

void TViewMain::N30listopada19891Click(QObject* sender)
{
    const auto* action = qobject_cast<QAction*>(sender);
    // An action without a stored tag converts to 0, which is outside the range and gives an empty
    // name, so nothing is opened. The same happens when the sender is not an action.
    const QString file = action ? directiveFile(action->data().toInt()) : QString();
    if (!file.isEmpty())
        openShippedDocument("Akty/" + file);
}

void TViewMain::Zasadydokumentowania1Click(int topic)
{
    RiskStore->ShowHelp(15, topic, "KOMENTARZE.HLP");
}

void TViewMain::Spis1Click()
{
    RiskStore->ShowHelp(1, 0);
}

void TViewMain::Licencja1Click()
{
    RiskStore->ShowHelp(15, 9999);
}

void TViewMain::Label25Click()
{
    RiskStore->ShowHelp(15, 99999);
}

// Rebuilds the video menu from the files present now, so it can be called again after the folder
// changes. The menu itself must exist already, as it is looked up by name and used at once.
void TViewMain::BuildVideoMenu()
{
    QMenu* videos = findChild<QMenu*>("Filmyinstruktaowe1");
    // Removes the entries of an earlier run, whose indexes would no longer fit the list read
    // below.
    videos->clear();
    // The menu starts disabled and is enabled again only if a video is found, so an empty menu
    // cannot be opened.
    videos->menuAction()->setEnabled(false);
    // Kept as a member because the entries store just an index into it; it has to be replaced
    // together with them.
    VideoFiles = videoFiles(QDir(RiskStore->ProgramDir).filePath("Video"));
    if (VideoFiles.isEmpty())
        return;
    videos->menuAction()->setEnabled(true);
    for (int i = 0; i < VideoFiles.size(); ++i) {
        // Drops only the last extension: "kurs.cz1.avi" is shown as "kurs.cz1".
        QAction* action = videos->addAction(QFileInfo(VideoFiles[i]).completeBaseName());
        action->setData(i);
        connect(action, &QAction::triggered, this, [this, action] { VideoItemClick(action); });
    }
}

void TViewMain::VideoItemClick(QObject* sender)
{
    const auto* action = qobject_cast<QAction*>(sender);
    if (!action)
        return;
    // value() gives an empty string for an index outside the list, so an outdated entry cannot
    // read past its end.
    const QString path = VideoFiles.value(action->data().toInt());
    // The file may have been removed since the menu was built. Nothing happens then, whereas
    // openShippedDocument() tells the user about a missing file.
    if (!path.isEmpty() && QFileInfo(path).isFile())
        openDocumentOrTell(path, this);
}
