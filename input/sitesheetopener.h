#ifndef INPUT_SITESHEETOPENER_H
#define INPUT_SITESHEETOPENER_H

// The scenario window's "Site Description" command around its sheet: loads
// the site, initial-state and management stores of the scenario folder,
// puts the window's description into the scenario settings (at most 99
// characters: a longer text is cut), sets g_nHorizons from nhor, runs the
// sheet and, only when it ends with OK, takes the description back. OK
// saves the three stores together (all or nothing) before the sheet
// closes: a save that fails is told and keeps the sheet open, so the user
// can free space and press OK again. Cancel saves nothing and puts the records back
// as they were loaded, so memory and files agree. Returns the sheet's
// result (IDOK, IDCANCEL).

#include <string>

int RunSiteDescriptionSheet(const std::string& scenarioFolder, std::string& description);

// The "Residue State" and "Initial State" commands around their sheets
// ("Residue Condition", "Initial System State"): load the site and
// initial-state stores, set g_nHorizons, run the sheet and save the two
// stores together on OK, as above (Cancel restores the records). Return the sheet's result.
int RunResidueConditionSheet(const std::string& scenarioFolder);
int RunInitialStateSheet(const std::string& scenarioFolder);

#endif
