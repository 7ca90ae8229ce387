/*
 * Lets the user pick a folder beneath a chosen root. The root is first turned into an existing
 * folder, the browser opens on it or on the remembered folder, and any step outside the root is
 * sent back to it. An accepted choice is stored and, if wanted, remembered for the next browse.
 */
#include "components/FolderDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString standardFolder(QStandardPaths::StandardLocation location, const QString& below = QString())
{
    const QString folder = QStandardPaths::writableLocation(location);
    // An unknown location stays empty; adding the tail would make it a path directly under "/".
    return folder.isEmpty() ? folder : folder + below;
}

// The user's templates folder as the desktop names it, else ~/Templates.
QString templatesFolder()
{
    const QString named = qEnvironmentVariable("XDG_TEMPLATES_DIR");
    return named.isEmpty() ? QDir::homePath() + QStringLiteral("/Templates") : named;
}

bool within(const QString& folder, const QString& root)
{
    const QString clean = QDir::cleanPath(folder);
    // The added slash keeps /home/ab from counting as inside /home/a. The root "/" needs its own
    // test, as it would otherwise become "//".
    return root == QStringLiteral("/") || clean == root || clean.startsWith(root + QLatin1Char('/'));
}

} // namespace

QString TFolderDialog::rootFolder(TFolderRoot root)
{
    QString folder;
    switch (root) {
    case fdDrives: folder = QStringLiteral("/"); break;
    case fdDesktop:
    case fdDesktopDir: folder = standardFolder(QStandardPaths::DesktopLocation); break;
    case fdPersonal: folder = standardFolder(QStandardPaths::DocumentsLocation); break;
    case fdPrograms:
    case fdStartMenu: folder = standardFolder(QStandardPaths::ApplicationsLocation); break;
    case fdFonts: folder = standardFolder(QStandardPaths::FontsLocation); break;
    case fdTemplates: folder = templatesFolder(); break;
    case fdStartUp: folder = standardFolder(QStandardPaths::GenericConfigLocation, QStringLiteral("/autostart")); break;
    default: return {};
    }
    // A folder that does not exist counts as none, so Execute answers false without a dialog.
    return QFileInfo(folder).isDir() ? QDir::cleanPath(folder) : QString();
}

bool TFolderDialog::Execute()
{
    const QString root = rootFolder(Root);
    if (root.isEmpty())
        return false;
    // The remembered folder may have been deleted, or lie outside a root changed since the last
    // browse; the root is opened then.
    const QString start =
        !m_remembered.isEmpty() && within(m_remembered, root) && QFileInfo(m_remembered).isDir() ? m_remembered : root;
    QFileDialog dialog(nullptr, Title, start);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setWindowModality(Qt::ApplicationModal);
    QObject::connect(&dialog, &QFileDialog::directoryEntered, &dialog, [&dialog, root](const QString& folder) {
        if (!within(folder, root))
            dialog.setDirectory(root);
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    FolderPath = QDir::cleanPath(dialog.selectedFiles().first());
    if (LastDir)
        m_remembered = FolderPath;
    return true;
}
