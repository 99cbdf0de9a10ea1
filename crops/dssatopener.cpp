#include "crops/dssatopener.h"

#include "crops/dssatselection.h"

int RunDssatSelection(const std::string& scenarioDir, const CMasterp& site)
{
    CDssatSelection dlg(site, scenarioDir);
    return dlg.DoModal();
}
