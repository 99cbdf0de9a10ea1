#include "crops/dssatopener.h"

#include "crops/dssatselection.h"

int RunDssatSelection(const std::string& scenarioDir)
{
    CDssatSelection dlg(scenarioDir);
    return dlg.DoModal();
}
