/*
 * Runs the DSSAT dialog modally and hands its closing code to the caller.
 */
#include "crops/dssatopener.h"

#include "crops/dssatselection.h"

int RunDssatSelection(const std::string& scenarioDir, const CMasterp& site, const std::string& databaseDir)
{
    CDssatSelection dlg(site, scenarioDir, databaseDir);
    return dlg.DoModal();
}
