/*
 * Finds a help page on disk and opens it with the desktop. The book picks the folder and the
 * context number the page, both looked up ignoring letter case. An empty path means "not found"
 * and is handed on until showHelp turns it into an error text.
 */
#include "platform/system/Help.h"

#include "platform/system/Desktop.h"
#include "platform/system/Paths.h"

#include <QFileInfo>

namespace {

QString bookName(const QString& book)
{
    return QFileInfo(toNativeSeparators(book)).completeBaseName();
}

QString bookFolder(const QString& book)
{
    if (book.isEmpty())
        return helpFolder();
    const QString name = bookName(book);
    // A missing book stays empty instead of falling back to the main folder, where the same number
    // would open another topic.
    const QString found = findFileIgnoringCase(helpFolder(), name);
    return found.isEmpty() ? QString() : joinPath(helpFolder(), found);
}

QString pageName(int context)
{
    return context == 0 ? QStringLiteral("index.html") : QString::number(context) + ".html";
}

} // namespace

QString helpFolder()
{
    // The shipped pages come first; a program folder's own help serves where none are shipped.
    for (const QString& folder : {shippedFolder(), programFolder()}) {
        const QString found = folder.isEmpty() ? QString() : findFileIgnoringCase(folder, "help");
        // A plain file named help does not count, and the search goes on to the next folder.
        if (!found.isEmpty() && QFileInfo(joinPath(folder, found)).isDir())
            return joinPath(folder, found);
    }
    return joinPath(programFolder(), QStringLiteral("help"));
}

QString helpPagePath(const QString& book, int context)
{
    const QString folder = bookFolder(book);
    if (folder.isEmpty())
        return {};
    const QString found = findFileIgnoringCase(folder, pageName(context));
    return found.isEmpty() ? QString() : joinPath(folder, found);
}

bool showHelp(const QString& book, int context, QString* error)
{
    const QString page = helpPagePath(book, context);
    if (page.isEmpty()) {
        if (error) {
            // Built from the name asked for, since bookFolder gives no path for a missing book.
            const QString folder = book.isEmpty() ? helpFolder() : joinPath(helpFolder(), bookName(book));
            *error = "Brak strony pomocy " + joinPath(folder, pageName(context));
        }
        return false;
    }
    return openDocument(page, error);
}
