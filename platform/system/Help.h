#pragma once

#include <QString>

// Help in place of the Windows help viewers: the program's help is a folder of pages, help/ of
// the shipped folder (else of the program folder), opened with the desktop's browser. The contents page is
// index.html, a topic with a context number n is n.html. Another help file of the old
// system ("KOMENTARZE.HLP") is the sub-folder of that name without extension (help/KOMENTARZE/).
// Page names are found ignoring letter case.

QString helpFolder();

// The page for book (empty for the program's own help) at context (0 for the contents);
// empty when there is no such page.
QString helpPagePath(const QString& book, int context);

// Opens the page; false with the reason (naming the missing page) in error.
bool showHelp(const QString& book, int context, QString* error = nullptr);
