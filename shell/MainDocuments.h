#pragma once

#include <QList>
#include <QString>

// One document item of the menus: the menu it sits in ("Prezentacje", "Dokumenty/Certyfikaty"...),
// its caption and either the file beside the program or a topic of the commentary help.
struct DocumentItem {
    QString menu;
    QString caption;
    QString file;  // relative to the program folder, "Akty/..." or "Prezetacje/..."
    int topic = 0; // a "KOMENTARZE.HLP" topic when file is empty
};

// Every document item in menu order.
const QList<DocumentItem>& documentItems();
// The file names of "Dyrektywy" by tag 1 to 12; empty outside.
QString directiveFile(int tag);
QString directiveCaption(int tag);

// The "*.avi" files (letter case ignored) of folder, sorted by name, full paths.
QStringList videoFiles(const QString& folder);

// Writes the what's-new page into the program folder where it is missing.
void installShippedPages(const QString& programFolder);
