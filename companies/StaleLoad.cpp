/*
 * Stops a command whose ids came from a data set that has since been replaced. refuseStaleLoad
 * compares the load recorded by the window with the one in use and, on a mismatch, shows the text
 * refusalText holds for that window; the caller must then give up the command.
 */
#include "companies/StaleLoad.h"

#include "data/RiskStore.h"
#include "platform/gui/MessageBoxes.h"

#include <QString>

namespace {

QString refusalText(StaleLoadWindow kind)
{
    switch (kind) {
    case StaleLoadWindow::CompanyChoice:
        return "Lista przedsiębiorstw pochodzi z innego zbioru danych niż ten, na którym teraz pracujesz.\n"
               "Zamknij to okno i wybierz przedsiębiorstwo ponownie.";
    case StaleLoadWindow::CompanyEditor:
        return "Dane przedsiębiorstwa pochodzą z innego zbioru danych niż ten, na którym teraz pracujesz.\n"
               "Zamknij to okno bez zapisu i otwórz je ponownie.";
    case StaleLoadWindow::ExportWizard:
        return "Przedsiębiorstwo do eksportu pochodzi z innego zbioru danych niż ten, na którym teraz pracujesz.\n"
               "Zamknij to okno i wybierz przedsiębiorstwo ponownie.";
    case StaleLoadWindow::ImportWizard:
        return "Kreator importu otwarto dla innego zbioru danych niż ten, na którym teraz pracujesz.\n"
               "Zamknij to okno i otwórz kreator ponownie.";
    }
    return {};
}

} // namespace

bool refuseStaleLoad(const DataSetLoad& load, StaleLoadWindow kind, QWidget* window)
{
    // A load with an empty folder is let through without asking RiskStore, so a window that has no
    // load to compare is not refused.
    if (load.folder.isEmpty() || RiskStore->IsCurrentLoad(load))
        return false;
    messageBox(refusalText(kind), "Informacja", MsgButtons::Ok, MsgIcon::Information, window);
    return true;
}
