#include "companies/StaleLoad.h"

#include "data/RiskStore.h"
#include "platform/gui/MessageBoxes.h"

bool refuseStaleLoad(const DataSetLoad& load, const QString& text, QWidget* window)
{
    if (load.folder.isEmpty() || RiskStore->IsCurrentLoad(load))
        return false;
    messageBox(text, "Informacja", MsgButtons::Ok, MsgIcon::Information, window);
    return true;
}
