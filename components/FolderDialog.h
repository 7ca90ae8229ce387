#pragma once

#include <QString>

// The folder a browse starts from; the members without a folder on this system make Execute
// answer false at once.
enum TFolderRoot : int {
    fdRecycleBin,
    fdControlPanel,
    fdDesktop,
    fdDesktopDir,
    fdDrives,
    fdFonts,
    fdNetHood,
    fdNetwork,
    fdPersonal,
    fdPrinters,
    fdPrograms,
    fdRecent,
    fdSendTo,
    fdStartMenu,
    fdStartUp,
    fdTemplates
};

// Lets the user choose a folder in a modal folder browser kept within the root, and remembers each
// folder chosen (with LastDir on) to open the next browse on it.
class TFolderDialog {
public:
    QString Title = QStringLiteral("Wybierz folder ...");
    QString StatusText;
    QString FolderPath;
    QString Zmienna = QStringLiteral("tekst");
    TFolderRoot Root = fdDrives;
    bool LastDir = true;

    // True when a folder was chosen (FolderPath holds it); false on cancel or a root without a folder.
    bool Execute();

    // The folder standing for the root here; empty when it has none.
    static QString rootFolder(TFolderRoot root);

private:
    QString m_remembered;
};
